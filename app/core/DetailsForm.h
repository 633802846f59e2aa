#pragma once
// The read-only boxes of the browsers' details frames: labelled rows in a titled frame, shown
// on the button face as details always have been, a long value from its start.
#include <QString>

class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace details {

// A read-only box on the button face.
void ReadOnlyLook(QWidget* box);
// A titled frame whose rows go into `form`.
QGroupBox* Frame(const QString& caption, const QString& name, QFormLayout*& form);
// A one-line read-only row; a long value (the server's version) shows from its start.
QLineEdit* LineBox(QFormLayout* form, const QString& label, const QString& name);
// The height of a multi-line box that shows `lines` lines of its text.
int MultiLineHeight(const QPlainTextEdit* box, int lines);
// A read-only box that wraps its text at its width and asks its layout for the height of the
// wrapped lines, so a value longer than the box (the server's version, its compiler) is read
// whole, never scrolled.
QPlainTextEdit* FitBox(QWidget* parent = nullptr);
// A read-only row that shows one line and grows to show a long value whole (see FitBox).
QPlainTextEdit* WrapBox(QFormLayout* form, const QString& label, const QString& name);
// A multi-line read-only row that wraps at the box's width, four lines high at the least.
QPlainTextEdit* TextBox(QFormLayout* form, const QString& label, const QString& name);

} // namespace details
