/*
 * Builds the read-only rows of a details frame, from a single line with a tip to a box that grows
 * with its text. Each row function creates its box, names it, gives it the button-face look and
 * hands it to the form layout, which takes over its parenting. The growing box wraps its text in a
 * layout of its own to count lines, and MultiLineHeight turns that count into pixels, as it does
 * for the minimum height of the scrolling box.
 */
#include "DetailsForm.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace details {

void ReadOnlyLook(QWidget* box) {
    QPalette pal = box->palette();
    // Base is the background role of text boxes; only this widget's copy of the palette changes.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    box->setPalette(pal);
}

int MultiLineHeight(const QPlainTextEdit* box, int lines) {
    // With a line spacing of 16, a frame of 1 and a document margin of 4, four lines need 64 + 2 +
    // 8 + 2 = 76 pixels.
    return lines * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() + int(2 * box->document()->documentMargin()) + 2;
}

QGroupBox* Frame(const QString& caption, const QString& name, QFormLayout*& form) {
    // Created without a parent: the caller must place it in a layout or own it. Whatever `form`
    // pointed to before is overwritten.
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
        // Setting text leaves the cursor at its end, which would scroll a long value to its tail.
        b->setCursorPosition(0);
        // Measured against the width at the time the text changes; a value that fits clears the
        // tip of the one before.
        b->setToolTip(b->fontMetrics().horizontalAdvance(text) > b->width() - 8 ? text.left(4000) : QString());
    });
    form->addRow(label, b);
    return b;
}

namespace {
class FittingBox : public QPlainTextEdit {
public:
    explicit FittingBox(QWidget* parent) : QPlainTextEdit(parent) {
        setReadOnly(true);
        setTabChangesFocus(true);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // With no scroll bars the full width is left to the text, as heightForWidth assumes.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Without this flag the layout would not ask heightForWidth at all.
        p.setHeightForWidth(true);
        setSizePolicy(p);
        // A new text may wrap to another number of lines, so the layout must drop the height it
        // remembers.
        connect(this, &QPlainTextEdit::textChanged, this, &QWidget::updateGeometry);
    }
    bool hasHeightForWidth() const override { return true; }
    // the lines the text wraps to at `width`, laid out as the box lays them out
    int heightForWidth(int width) const override {
        const qreal room = width - 2 * frameWidth() - 2 * document()->documentMargin() - 2;
        QTextOption option;
        option.setWrapMode(wordWrapMode());
        int lines = 0;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            // A separate layout, so that trying out a width does not disturb the text on screen.
            // An empty paragraph still yields one line.
            QTextLayout layout(b.text(), font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                // A width smaller than the frame and margins makes `room` negative; one pixel is
                // the least a line is given.
                l.setLineWidth(std::max<qreal>(room, 1));
                ++lines;
            }
            layout.endLayout();
        }
        return MultiLineHeight(this, std::max(1, lines));
    }
    // Both hints take their height from the current width, so they change as the box is resized.
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return {QPlainTextEdit::minimumSizeHint().width(), heightForWidth(width())}; }
};
} // namespace

QPlainTextEdit* FitBox(QWidget* parent) { return new FittingBox(parent); }

QPlainTextEdit* WrapBox(QFormLayout* form, const QString& label, const QString& name) {
    QPlainTextEdit* b = FitBox();
    b->setObjectName(name);
    ReadOnlyLook(b);
    form->addRow(label, b);
    return b;
}

QPlainTextEdit* TextBox(QFormLayout* form, const QString& label, const QString& name) {
    auto* b = new QPlainTextEdit;
    b->setObjectName(name);
    b->setReadOnly(true);
    // A bar that is always there keeps the wrapping width the same whether or not the text
    // overflows.
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    b->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // never squeezed to a strip by the one-line rows around it: four lines at the least
    b->setMinimumHeight(MultiLineHeight(b, 4));
    ReadOnlyLook(b);
    form->addRow(label, b);
    return b;
}

} // namespace details
