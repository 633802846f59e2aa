// KxUtils::Validate accepts numbers, dates and integers by their rules and, when asked, says
// why not in a box titled "Error!".
#include "ScriptedResponder.h"
#include "TestEnv.h"
#include "utilities/KxUtils.h"
#include <gtest/gtest.h>

// Integers may carry a plus sign and blanks around them, but no minus sign, decimal point or
// thousands separator. A time alone, such as "10:30", passes as a date, while 2001-02-30 fails
// because no such day exists. A type outside the known three accepts any text.
TEST(KxValidate, TableOfInputs) {
    struct Case {
        const char* text;
        KxUtils::DataType type;
        bool valid;
    } cases[] = {
        {"12", KxUtils::vdtInteger, true},
        {"+12", KxUtils::vdtInteger, true},
        {" 7 ", KxUtils::vdtInteger, true},
        {"-3", KxUtils::vdtInteger, false},
        {"1.5", KxUtils::vdtInteger, false},
        {"1,000", KxUtils::vdtInteger, false},
        {"", KxUtils::vdtInteger, false},
        {"abc", KxUtils::vdtInteger, false},
        {"1.5", KxUtils::vdtNumeric, true},
        {"-3", KxUtils::vdtNumeric, true},
        {"1e3", KxUtils::vdtNumeric, true},
        {"", KxUtils::vdtNumeric, false},
        {"12abc", KxUtils::vdtNumeric, false},
        {"2001-12-31", KxUtils::vdtDate, true},
        {"12/31/2001", KxUtils::vdtDate, true},
        {"10:30", KxUtils::vdtDate, true},
        {"2001-02-30", KxUtils::vdtDate, false},
        {"tomorrow", KxUtils::vdtDate, false},
        {"", KxUtils::vdtDate, false},
        {"anything", KxUtils::DataType(9), true},
    };
    // Stands in for the user and records the message boxes that Validate would show.
    testenv::ScriptedResponder boxes;
    for (const auto& c : cases)
        EXPECT_EQ(KxUtils::instance().Validate(c.text, c.type, false), c.valid) << c.text << " as " << int(c.type);
    // With false as the last argument even the refused inputs must not open a box.
    EXPECT_TRUE(boxes.messages.empty());
}

// Three refusals give three boxes, in the order of the calls. The two accepted inputs add none,
// although they also ask for a message.
TEST(KxValidate, MessageBoxSaysWhy) {
    testenv::ScriptedResponder boxes;
    auto& kx = KxUtils::instance();
    EXPECT_FALSE(kx.Validate("x", KxUtils::vdtNumeric, true));
    EXPECT_FALSE(kx.Validate("x", KxUtils::vdtDate, true));
    EXPECT_FALSE(kx.Validate("-1", KxUtils::vdtInteger, true));
    EXPECT_TRUE(kx.Validate("x", KxUtils::DataType(9), true));
    EXPECT_TRUE(kx.Validate("5", KxUtils::vdtInteger, true));
    // The count is asserted first, since the loop below would pass on an empty list.
    ASSERT_EQ(boxes.messages.size(), 3u);
    EXPECT_EQ(boxes.prompts(), (QStringList{"Data entered is not a valid number!", "Data entered is not a valid date!",
                                            "Data entered is not a valid integer!"}));
    for (const auto& m : boxes.messages) {
        EXPECT_EQ(m.title, "Error!");
        EXPECT_EQ(m.icon(), ui::vbExclamation);
        EXPECT_EQ(m.buttons(), ui::vbOKOnly);
    }
}
