/*
 * Routes dialogs through one Responder: the free functions fill in a request and the current
 * responder answers it. QtResponder is the fallback that shows real Qt dialogs, and setResponder
 * can put another in its place. A cancelled dialog of the fallback comes back as nullopt for text
 * and colour, and as an empty string for files and printers. For message and input boxes an empty
 * title is replaced by ProgramTitle before the responder sees it.
 */
#include "Dialogs.h"
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {
namespace {

// The platform's filter text is "Label|pattern|Label|pattern"; Qt wants "Label (pattern);;...".
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Walks the parts in pairs: "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All
    // (*.*)". A last label without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A label that already has a parenthesis is used unchanged, and Qt then takes the patterns
        // from the label itself.
        out << (label.contains(QLatin1Char('(')) ? label : label + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    // A filter with no "|" makes no pair and is handed to Qt as it is.
    if (out.isEmpty() && !filter.isEmpty()) out << filter;
    return out.join(QStringLiteral(";;"));
}

class QtResponder final : public Responder {
public:
    // QPointer turns null when the widget is destroyed, so a later dialog opens without a parent
    // and not on a dangling one.
    QPointer<QWidget> parent;

    Answer message(const MessageRequest& r) override {
        QMessageBox box(parent);
        box.setWindowTitle(r.title);
        box.setText(r.prompt);
        switch (r.icon()) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { QMessageBox::StandardButton qt; Answer a; };
        std::vector<B> set;
        switch (r.buttons()) {
        case vbOKCancel: set = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbAbortRetryIgnore: set = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}}; break;
        case vbYesNoCancel: set = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbYesNo: set = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
        case vbRetryCancel: set = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
        default: set = {{QMessageBox::Ok, vbOK}}; break;
        }
        QMessageBox::StandardButtons all;
        for (const auto& b : set) all |= b.qt;
        box.setStandardButtons(all);
        // The default button is picked by its place in set, counted from 1: 2 with vbYesNo gives
        // index 1, the No button. A 0 would wrap to a huge size_t and fail the range check,
        // leaving the choice to Qt.
        const size_t def = size_t(r.defaultButton() - 1);
        if (def < set.size()) box.setDefaultButton(set[def].qt);
        const auto clicked = QMessageBox::StandardButton(box.exec());
        for (const auto& b : set)
            if (b.qt == clicked) return b.a;
        // Closing the box answers with its cancelling button.
        return set.size() == 1 ? set[0].a : (r.buttons() == vbYesNo ? vbNo : vbCancel);
    }

    std::optional<QString> input(const InputRequest& r) override {
        bool ok = false;
        QString text = QInputDialog::getText(parent, r.title, r.prompt, QLineEdit::Normal, r.defaultText, &ok);
        if (!ok) return std::nullopt;
        return text;
    }

    QString file(const FileRequest& r) override {
        return r.save ? QFileDialog::getSaveFileName(parent, r.title, r.initialName, qtFilter(r.filter), nullptr,
                                                     r.confirmOverwrite ? QFileDialog::Options()
                                                                        : QFileDialog::DontConfirmOverwrite)
                      : QFileDialog::getOpenFileName(parent, r.title, r.initialName, qtFilter(r.filter));
    }

    std::optional<QColor> color(const QColor& initial) override {
        QColor c = QColorDialog::getColor(initial, parent);
        if (!c.isValid()) return std::nullopt;
        return c;
    }

    QString printer(const QStringList& printers, const QString& current) override {
        bool ok = false;
        // indexOf gives -1 for a printer not in the list; raising it to 0 preselects the first
        // entry.
        const int idx = std::max<qsizetype>(0, printers.indexOf(current));
        QString p = QInputDialog::getItem(parent, ProgramTitle, QStringLiteral("Printer:"), printers, int(idx), false, &ok);
        return ok ? p : QString();
    }
};

QtResponder& qtResponder() {
    static QtResponder r;
    return r;
}
Responder* g_responder = nullptr;

} // namespace

// The pointer is not owned: whoever installs a responder keeps it alive until it is replaced, and
// null brings the Qt dialogs back.
void setResponder(Responder* r) { g_responder = r; }
Responder* responder() { return g_responder ? g_responder : &qtResponder(); }
void setDialogParent(QWidget* parent) { qtResponder().parent = parent; }

Answer MsgBox(const QString& prompt, int flags, const QString& title) {
    MessageRequest r{prompt, flags, title.isEmpty() ? ProgramTitle : title};
    return responder()->message(r);
}

std::optional<QString> InputBoxOrCancel(const QString& prompt, const QString& title, const QString& defaultText) {
    return responder()->input({prompt, title.isEmpty() ? ProgramTitle : title, defaultText});
}

// Cancelling and confirming an empty text look the same here; InputBoxOrCancel tells them apart.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return InputBoxOrCancel(prompt, title, defaultText).value_or(QString());
}

QString OpenFileName(const QString& title, const QString& filter, const QString& initialName) {
    return responder()->file({false, title, filter, initialName});
}

QString SaveFileName(const QString& title, const QString& filter, const QString& initialName) {
    return responder()->file({true, title, filter, initialName});
}

QString SaveFileNameAskingMyself(const QString& title, const QString& filter, const QString& initialName) {
    // The last false turns off the dialog's overwrite question, so the name of an existing file
    // can come back unasked and the caller has to check for it.
    return responder()->file({true, title, filter, initialName, false});
}

std::optional<QColor> ChooseColor(const QColor& initial) { return responder()->color(initial); }

QString ChoosePrinter(const QStringList& printers, const QString& current) {
    return responder()->printer(printers, current);
}

} // namespace ui
