// Fixed lists of the list selector: how ";"-terminated texts become entries, which texts fail, and how search arguments and saved connection strings are turned into text.
#include "SelectorTestKit.h"
#include "controls/selector/ListText.h"
#include "controls/selector/SavedConnect.h"
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

struct FixedCase {
    const char* display;
    const char* index;
    QStringList displays;   // what cboList holds after the load
    qint16 keyCount;
    bool fails;             // LoadList raises invalid argument (5)
};

TEST(SelectorFixedList, LoadListSplitsBothListsAsTheTableSays) {
    const std::vector<FixedCase> cases = {
        {"No;Yes;", "0;1;", {"No", "Yes"}, 2, false},
        {"No;Yes", "0;1", {"No"}, 1, false},                 // text after the last ";" is dropped
        {";;", "a;b;", {"", ""}, 2, false},                   // empty items are entries
        {"A;;B;", "1;2;3;", {"A", "", "B"}, 3, false},
        {";", "0;", {}, 1, false},                            // one character adds nothing
        {"X", "", {}, 0, false},
        {"", "0;1;", {}, 2, false},                           // keys without display texts
        {"A;B;C;", "1;", {"A", "B", "C"}, 1, false},          // lists of different lengths
        {"Yes", "Y;", {}, 0, true},                           // no ";" at all: an error...
        {"Yes;No;", "YN", {"Yes", "No"}, 0, true},            // ...after the display entries went in
        {"a;b;", "k", {"a", "b"}, 0, false},                  // a one-character key list adds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " / " + c.index);
        Kx_AdoSelector s;
        s.setSelectorType(lstSelector);
        s.setDisplayList(QString::fromUtf8(c.display));
        s.setIndexList(QString::fromUtf8(c.index));
        qint32 raised = 0;
        try {
            EXPECT_EQ(s.LoadList(), 0);
        } catch (const platform::Error& e) {
            raised = e.Number;
        }
        EXPECT_EQ(raised, c.fails ? platform::err::InvalidArgument : 0);
        QStringList shown;
        for (int i = 0; i < s.list()->count(); ++i) shown << s.list()->itemText(i);
        EXPECT_EQ(shown, c.displays);
        EXPECT_EQ(s.ListCount(), c.keyCount);
        EXPECT_EQ(s.list()->currentIndex(), -1);   // a load selects nothing
    }
}

TEST(SelectorFixedList, AnyTypeButZeroIsAFixedList) {
    Kx_AdoSelector s;
    s.setSelectorType(7);
    s.setDisplayList(QStringLiteral("One;"));
    s.setIndexList(QStringLiteral("1;"));
    s.setConnect(QStringLiteral("DSN=nowhere"));   // never opened for a fixed list
    EXPECT_NO_THROW(s.LoadList());
    EXPECT_EQ(entries(s), QStringList{QStringLiteral("1=One")});
}

TEST(SelectorFixedList, SearchArgumentsBecomeText) {
    const std::vector<std::pair<QVariant, std::optional<QString>>> cases = {
        {QVariant(1), QStringLiteral("1")},
        {QVariant(qlonglong(123456789)), QStringLiteral("123456789")},   // no digit grouping
        {QVariant(-42), QStringLiteral("-42")},
        {QVariant(2.5), QStringLiteral("2.5")},                           // C locale in the tests
        {QVariant(QStringLiteral("Yes")), QStringLiteral("Yes")},
        {QVariant(QString()), QString()},                                 // an empty text is a text
        {QVariant(true), QStringLiteral("True")},
        {QVariant(), std::nullopt},                                       // Null equals nothing
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toString().toStdString());
        EXPECT_EQ(pickwen::itemText(in), out);
    }
}

TEST(SelectorFixedList, SavedConnectStringsLoseTheirPassword) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"DSN=demo;UID=admin;PWD=secret", "DSN=demo;UID=admin"},
        {"DSN=demo;PWD=secret;UID=admin;", "DSN=demo;UID=admin;"},
        {"DSN=demo;pwd={a;b}}c};UID=x", "DSN=demo;UID=x"},               // braced, with ; and }}
        {"Password=p;DSN=demo", "DSN=demo"},
        {"DSN={odd;name};UID=u", "DSN={odd;name};UID=u"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(pickwen::connectStringWithoutPassword(in), out);
    }
}

} // namespace
