// The grid's buttons after each step, as the user sees them: which are shown while the edit
// panel is open and closed, and Edit and Delete enabled again by the rows there are whenever
// the panel closes or a row goes.
#include "GridFixture.h"
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// A snapshot of the buttons taken after each step. The flags are filled by position in buttons(),
// kPanelOpen and the expected values, and since they are all bool, a changed order here would
// still compile and compare the wrong things.
struct Buttons {
    bool addShown, editShown, deleteShown, saveShown, cancelShown, editOn, deleteOn;
    bool operator==(const Buttons&) const = default;
};
// GoogleTest finds this operator by the argument's type and uses it to print both sides of a
// failed comparison in words.
std::ostream& operator<<(std::ostream& os, const Buttons& b) {
    return os << "{shown add " << b.addShown << " edit " << b.editShown << " delete " << b.deleteShown << " save " << b.saveShown
              << " cancel " << b.cancelShown << "; enabled edit " << b.editOn << " delete " << b.deleteOn << "}";
}
Buttons buttons(const DataGrid& g) {
    // isHidden() tells whether the button itself was hidden, so it gives the right answer even
    // when the grid's window is not on the screen, where isVisible() would be false for every
    // button.
    auto shown = [&](const char* n) { return !g.button(n)->isHidden(); };
    return {shown("cmdAdd"), shown("cmdEdit"), shown("cmdDelete"), shown("cmdSave"), shown("cmdCancel"),
            g.button("cmdEdit")->isEnabled(), g.button("cmdDelete")->isEnabled()};
}
// The two enabled flags are false because the test loop clears them while Edit is hidden; they do
// not say that the buttons are disabled behind the panel.
const Buttons kPanelOpen{false, false, false, true, true, false, false};
} // namespace

TEST_F(GridFixture, EditAndDeleteFollowTheRowsWheneverThePanelCloses) {
    db.psql("DELETE FROM items WHERE id > 1");
    open();
    grid.setRecordset(rs);
    const Buttons withRows{true, true, true, false, false, true, true}, noRows{true, true, true, false, false, false, false};
    // The steps share one grid and one table, and each starts from the state the step before left,
    // so they cannot be reordered or run singly.
    const struct {
        const char* step;
        std::function<void()> act;
        Buttons after;
    } steps[] = {
        {"loaded with one row", [] {}, withRows},
        {"edit opens the panel", [&] { grid.lvData_ItemClick(grid.list()->topLevelItem(0)); grid.cmdEdit_Click(); }, kPanelOpen},
        {"cancel closes it", [&] { grid.cmdCancel_Click(); }, withRows},
        {"delete of the last row", [&] { answers.answers = {ui::vbYes}; grid.cmdDelete_Click(); }, noRows},
        {"add opens the panel", [&] { grid.cmdAdd_Click(); }, kPanelOpen},
        {"cancel leaves no rows", [&] { grid.cmdCancel_Click(); }, noRows},
        {"add again", [&] { grid.cmdAdd_Click(); }, kPanelOpen},
        {"a saved row enables them", [&] {
             grid.fieldBoxes().at(0)->setPlainText("7");
             grid.fieldBoxes().at(1)->setPlainText("seven");
             grid.cmdSave_Click();
         }, withRows},
    };
    for (const auto& s : steps) {
        s.act();
        Buttons now = buttons(grid);
        // hidden buttons keep whatever enabled state they had
        if (!now.editShown) now.editOn = now.deleteOn = false;
        EXPECT_EQ(now, s.after) << s.step;
        EXPECT_EQ(grid.editPanel()->isHidden(), s.after.addShown) << s.step;
    }
    // One exact row shows that the old one was deleted, that the cancelled add stored nothing and
    // that the last add was saved once; a second row would bring in a comma.
    EXPECT_EQ(db.psql("SELECT string_agg(id || '=' || name, ',') FROM items"), "7=seven");
}

TEST_F(GridFixture, AReadOnlyResultNeverEnablesEditOrDelete) {
    rs.Open("SELECT id, name, qty FROM items ORDER BY id", c, ado::adOpenForwardOnly, ado::adLockReadOnly);
    grid.setRecordset(rs);
    // Without rows Edit and Delete would be off anyway, and the checks below would prove nothing
    // about the read-only recordset.
    ASSERT_GT(grid.RowCount(), 0);
    EXPECT_FALSE(grid.button("cmdEdit")->isEnabled());
    EXPECT_FALSE(grid.button("cmdDelete")->isEnabled());
    grid.cmdRefresh_Click();
    EXPECT_FALSE(grid.button("cmdEdit")->isEnabled());
    EXPECT_FALSE(grid.button("cmdDelete")->isEnabled());
}
