#include "DetailsForm.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

namespace details {

void ReadOnlyLook(QWidget* box) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    box->setPalette(pal);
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
    QObject::connect(b, &QLineEdit::textChanged, b, [b] { b->setCursorPosition(0); });
    form->addRow(label, b);
    return b;
}

QPlainTextEdit* TextBox(QFormLayout* form, const QString& label, const QString& name) {
    auto* b = new QPlainTextEdit;
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    b->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ReadOnlyLook(b);
    form->addRow(label, b);
    return b;
}

} // namespace details
