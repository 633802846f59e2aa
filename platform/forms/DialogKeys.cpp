#include "DialogKeys.h"
#include "Forms.h"
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace forms {
namespace {

// Keys reach the window only when the focused input left them (a multi-line box keeps its
// Enter, an open list keeps its Escape).
class DialogKeyFilter : public QObject {
public:
    DialogKeyFilter(QWidget* window, QPushButton* button) : QObject(window), m_window(window), m_button(button) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_window || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier) return false;
        if (k->key() == Qt::Key_Escape) {
            // closed after the key's delivery, so nothing runs on a deleted window
            QTimer::singleShot(0, m_window, [w = m_window] { if (w) Unload(w); });
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_button && m_button->isVisible() &&
            m_button->isEnabled()) {
            m_button->click();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QPushButton> m_button;
};

} // namespace

void SetDialogKeys(QWidget* window, QPushButton* defaultButton) {
    if (defaultButton) {
        defaultButton->setDefault(true);
        defaultButton->setAutoDefault(false);
    }
    window->installEventFilter(new DialogKeyFilter(window, defaultButton));
    MarkDialog(window);
}

} // namespace forms
