#include "DetailsForm.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace details {

void ReadOnlyLook(QWidget* box) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    box->setPalette(pal);
}

int MultiLineHeight(const QPlainTextEdit* box, int lines) {
    return lines * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() + int(2 * box->document()->documentMargin()) + 2;
}

QGroupBox* Frame(const QString& caption, const QString& name, QFormLayout*& form) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(name);
    form = new QFormLayout(g);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    return g;
}

QLineEdit* LineBox(QFormLayout* form, const QString& label, const QString& name) {
    auto* b = new QLineEdit;
    b->setObjectName(name);
    b->setReadOnly(true);
    ReadOnlyLook(b);
    // a value wider than the box (the server's version) is read whole in its tip
    QObject::connect(b, &QLineEdit::textChanged, b, [b](const QString& text) {
        b->setCursorPosition(0);
        b->setToolTip(b->fontMetrics().horizontalAdvance(text) > b->width() - 8 ? text.left(4000) : QString());
    });
    form->addRow(label, b);
    return b;
}

QPlainTextEdit* TextBox(QFormLayout* form, const QString& label, const QString& name) {
    auto* b = new QPlainTextEdit;
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    b->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // never squeezed to a strip by the one-line rows around it: four lines at the least
    b->setMinimumHeight(MultiLineHeight(b, 4));
    ReadOnlyLook(b);
    form->addRow(label, b);
    return b;
}

} // namespace details
