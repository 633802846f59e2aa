// KxUtils::Validate: whether typed input is a number, a date or an integer.
#include "Conversions.h"
#include "KxUtils.h"
#include "platform/ui/Dialogs.h"

// Picks the test and its message by type, and shows the message only when the test fails and
// Message is set.
bool KxUtils::Validate(const QString& DataStr, KxUtils::DataType DataType, bool Message) const {
    QString message;
    bool valid = true;
    switch (DataType) {
    case vdtNumeric:
        valid = ostrel::textToNumber(DataStr).has_value();
        message = QStringLiteral("Data entered is not a valid number!");
        break;
    case vdtDate:
        valid = ostrel::textIsDate(DataStr);
        message = QStringLiteral("Data entered is not a valid date!");
        break;
    case vdtInteger:
        // A number in whose text no minus, comma or point stands: "42" passes, "-5", "1,000" and
        // "4.0" do not.
        valid = ostrel::textToNumber(DataStr).has_value() && !DataStr.contains(QLatin1Char('-'))
                && !DataStr.contains(QLatin1Char(',')) && !DataStr.contains(QLatin1Char('.'));
        message = QStringLiteral("Data entered is not a valid integer!");
        break;
    default:
        // A type outside the three cases counts as valid, with no message.
        return true;
    }
    if (valid) return true;
    if (Message) {
        // Failing to show the box leaves the answer false.
        try {
            ui::MsgBox(message, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error!"));
        } catch (...) {
        }
    }
    return false;
}
