// The row editor of the result viewer: the edit panel and the statements that add, change
// and delete one row of the one table the result comes from.
#include "RowStatements.h"
#include "LongTextBox.h"
#include "Statements.h"
#include "platform/ado/Transaction.h"
#include "SqlText.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmSQLOutput.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTableView>

using namespace sqltools;

namespace {

// PostgreSQL fills these system columns itself, so BuildEditBox makes their boxes read-only.
// txtField_Change marks no read-only box, which keeps them out of the SET list in saveEdit. The
// match is case-sensitive: a user column named "OID" stays editable.
bool lockedColumn(const QString& name) {
    static const QStringList system = {QStringLiteral("ctid"), QStringLiteral("xmin"), QStringLiteral("cmin"),
                                       QStringLiteral("xmax"), QStringLiteral("cmax"), QStringLiteral("oid")};
    return system.contains(name, Qt::CaseSensitive);
}

// Thrown where selectedRow() is negative, always inside the body handed to platform::trap. It ends
// the click before a row index of -1 can reach the model.
platform::Error noSelection() {
    return platform::Error(91, QStringLiteral("There is no selected record."), QStringLiteral("frmSQLOutput"));
}

// The one row a RETURNING statement gave back, as the grid would show it.
Row returnedRow(const ado::Recordset& rs) {
    // Reads row 0 without checking that there is one, so callers first make sure a row came back.
    // NULL is kept as a flag beside an empty text, so the grid can still tell it from an empty
    // string.
    Row r;
    for (int c = 0; c < rs.FieldCount(); ++c)
        r.push_back(rs.cellIsNull(0, c) ? Cell{QString(), true} : Cell{rs.cellText(0, c), false});
    return r;
}

// Runs the count query of a change inside the open transaction.
long long countMatches(const QString& countSql) {
    // Callers open their ado::Transaction before calling this, so that the count and the change
    // that follows belong to the same transaction.
    ado::Recordset rs = basMisc::OpenLogged(countSql, ado::adOpenForwardOnly, ado::adLockReadOnly);
    const long long n = rs.Fields(0).Value().toLongLong();
    rs.Close();
    return n;
}

// The word in what, "updated" or "deleted", lands in the middle of the sentence, so it has to be a
// past participle.
QString multiple(long long n, const char* what) {
    return QStringLiteral("The selected record could not be uniquely identified. %1 records match, and will all be %2 if "
                          "you proceed. Do you wish to continue?")
        .arg(n)
        .arg(QLatin1String(what));
}

// With counted 3 and found 2 the text reads "3 were counted, 2 match now". Callers roll back
// before showing it, which is what makes its last sentence true.
QString changedMeanwhile(long long counted, long long found, const char* what) {
    return QStringLiteral("The matching records changed while you were asked: %1 were counted, %2 match now. "
                          "Nothing has been %3.")
        .arg(counted)
        .arg(found)
        .arg(QLatin1String(what));
}

} // namespace

QString frmSQLOutput::boxText(int i) const { return sqltools::BoxText(txtField[size_t(i)]); }

// The first label and box are permanent, so the loop starts at 1: a result of four columns adds
// pairs 1 to 3. push_back gives the right index only if the three vectors hold just their first
// entry on the way in, the state HideEditBox restores.
void frmSQLOutput::BuildEditBox() {
    platform::trap(QStringLiteral("frmSQLOutput, BuildEditBox"), [&] {
        const int n = model->columnCount();
        // While this flag is set, txtField_Change ignores text changes, so filling by code is not
        // taken for typing by the user.
        m_filling = true;
        auto* fields = static_cast<QVBoxLayout*>(picScroll->layout());
        QLabel* l0 = lblField[0];
        QPlainTextEdit* t0 = txtField[0];
        l0->setText(model->headerText(0));
        t0->setReadOnly(lockedColumn(model->headerText(0)));
        for (int i = 1; i < n; ++i) {
            auto* l = new QLabel(model->headerText(i), picScroll);
            l->setObjectName(QStringLiteral("lblField"));
            QPlainTextEdit* prev = txtField[size_t(i - 1)];
            auto* t = new QPlainTextEdit(picScroll);
            t->setObjectName(QStringLiteral("txtField"));
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            t->setTabChangesFocus(true);
            t->setFixedHeight(t0->height());
            t->setReadOnly(lockedColumn(model->headerText(i)));
            t->installEventFilter(this);
            // The index is captured by value, so the box goes on reporting its own position after
            // the loop has moved on.
            connect(t, &QPlainTextEdit::textChanged, this, [this, i] { txtField_Change(i); });
            // before the stretch that keeps the fields at the top
            fields->insertWidget(fields->count() - 1, l);
            // The count has grown by one since the label went in, so the box lands right below its
            // label. With label, box and stretch in the layout, the new label goes to position 2,
            // the box to 3, and the stretch moves to 4.
            fields->insertWidget(fields->count() - 1, t);
            QWidget::setTabOrder(prev, t);
            lblField.push_back(l);
            txtField.push_back(t);
            txtFieldTag.push_back(false);
        }
        picEdit->show();
        picEdit->raise();
        scScroll->setValue(0);
        // Hiding these three while the panel is open also keeps BuildEditBox from being started a
        // second time on top of the built fields.
        cmdAdd->hide();
        cmdEdit->hide();
        cmdDelete->hide();
        cmdSave->show();
        cmdCancel->show();
        m_filling = false;
        t0->setFocus();
    });
}

// Undoes BuildEditBox after a save, a cancel, or an edit whose row is no longer found. The first
// pair is only emptied; the others are destroyed.
void frmSQLOutput::HideEditBox() {
    platform::trap(QStringLiteral("frmSQLOutput, HideEditBox"), [&] {
        m_filling = true;
        txtField[0]->clear();
        txtFieldTag[0] = false;
        for (size_t i = 1; i < txtField.size(); ++i) {
            delete lblField[i];
            delete txtField[i];
        }
        // Drops the pointers to the widgets just deleted and leaves the single entry that the next
        // BuildEditBox builds on.
        lblField.resize(1);
        txtField.resize(1);
        txtFieldTag.resize(1);
        m_filling = false;
        cmdAdd->show();
        cmdEdit->show();
        cmdDelete->show();
        cmdSave->hide();
        cmdCancel->hide();
        picEdit->hide();
        showCounter();
    });
}

void frmSQLOutput::cmdAdd_Click() {
    platform::trap(QStringLiteral("frmSQLOutput, cmdAdd_Click"), [&] {
        BuildEditBox();
        // This text is also the mode: cmdSave_Click compares the label with "Add Record" to choose
        // between saveAdd and saveEdit, so the wording must be changed in both places together.
        lblInfo->setText(QStringLiteral("Add Record"));
        lblInfo->adjustSize();
    });
}

void frmSQLOutput::cmdEdit_Click() {
    platform::trap(QStringLiteral("frmSQLOutput, cmdEdit_Click"), [&] {
        BuildEditBox();
        lblInfo->setText(QStringLiteral("Edit Record"));
        lblInfo->adjustSize();
        const int r = selectedRow();
        if (r < 0) throw noSelection();
        m_filling = true;
        for (size_t i = 0; i < txtField.size(); ++i) {
            sqltools::SetBoxText(txtField[i], model->cell(r, int(i)).text);
            // Starts the edit with nothing marked as changed. Only marked fields enter the UPDATE,
            // so a NULL shown as empty text stays NULL unless the user types in its box.
            txtFieldTag[i] = false;
        }
        m_filling = false;
    });
}

void frmSQLOutput::cmdCancel_Click() {
    platform::trap(QStringLiteral("frmSQLOutput, cmdCancel_Click"), [&] { HideEditBox(); });
}

void frmSQLOutput::txtField_Change(int index) {
    platform::trap(QStringLiteral("frmSQLOutput, txtField_Change"), [&] {
        if (m_filling || index < 0 || size_t(index) >= txtField.size()) return;
        // The mark is set on the first change and not taken back if the user restores the old
        // text; such a field is still written by saveEdit.
        if (!txtField[size_t(index)]->isReadOnly()) txtFieldTag[size_t(index)] = true;
    });
}

void frmSQLOutput::txtField_GotFocus(int index) {
    platform::trap(QStringLiteral("frmSQLOutput, txtField_GotFocus"), [&] {
        // No note is kept of which box had the focus before, so all of them are recoloured: the
        // focused one in one palette colour, the others in another.
        for (size_t i = 0; i < txtField.size(); ++i) {
            QPalette p = txtField[i]->palette();
            p.setColor(QPalette::Base, palette().color(int(i) == index ? QPalette::HighlightedText : QPalette::Button));
            txtField[i]->setPalette(p);
        }
        // A field partly out of view scrolls to its label (as far as the panel scrolls).
        const auto* area = static_cast<QScrollArea*>(picEdit);
        const QWidget* box = txtField[size_t(index)];
        const QWidget* label = lblField[size_t(index)];
        const int top = scScroll->value();
        // bottom() is the last pixel row inside the box, hence the >=. With a scroll value of 0
        // and a viewport 200 high, a box ending at 199 fits, while one ending at 200 makes the
        // panel scroll to its label.
        if (label->y() < top || box->geometry().bottom() >= top + area->viewport()->height()) scScroll->setValue(label->y());
    });
}

void frmSQLOutput::cmdSave_Click() {
    platform::trap(
        QStringLiteral("frmSQLOutput, cmdSave_Click"),
        [&] {
            readAllRows();   // rows like the changed one are found in the whole result
            if (lblInfo->text() == QLatin1String("Add Record")) saveAdd();
            else saveEdit();
        },
        [] { basMisc::EndStatus(); });
}

void frmSQLOutput::saveAdd() {
    basMisc::LogLine(QStringLiteral("Adding new record..."));
    QStringList names, values;
    // An empty box leaves its column out of the statement, so the server applies the default. With
    // "7", an empty box and "x" under id, note and name, only id and name are listed.
    for (size_t i = 0; i < txtField.size(); ++i) {
        const QString t = boxText(int(i));
        if (t.isEmpty()) continue;
        names << basMisc::QuoteIdent(model->headerText(int(i)));
        values << Literal(t, model->columnType(int(i)));
    }
    // Nothing has been sent yet, and the panel stays open so that the user can go on typing.
    if (names.isEmpty()) {
        basMisc::EndStatus();
        ui::MsgBox(QStringLiteral("No data has been entered!"), ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c) headers << model->headerText(c);
    // RETURNING gives the row as stored (defaults and the server's own forms included), so
    // the list shows it as a reload would and later changes find it again.
    const QString sql = QStringLiteral("INSERT INTO ") + szTable + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ") +
                        ReturningList(headers);
    ado::Recordset rs = basMisc::OpenLogged(sql, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // returnedRow needs a row to read, so the grid grows only when exactly one came back.
    if (rs.IsOpen() && rs.rowCount() == 1) model->appendRow(returnedRow(rs));
    basMisc::EndStatus();
    HideEditBox();
}

// Finds the row by the values the grid shows in all its columns, combined with the result's own
// condition in szWhere. Rows that look alike can therefore match together, which is why callers
// count before they change anything.
QString frmSQLOutput::rowWhere(int r) const {
    QStringList headers;
    QList<int> types;
    for (int c = 0; c < model->columnCount(); ++c) {
        headers << model->headerText(c);
        types << model->columnType(c);
    }
    return WherePart(RowCondition(headers, types, model->row(r)), szWhere);
}

void frmSQLOutput::saveEdit() {
    QStringList sets;
    // Goes by the change marks, not by the text: a box the user has emptied is still written,
    // unlike in saveAdd, where empty means left out.
    for (size_t i = 0; i < txtField.size(); ++i)
        if (txtFieldTag[i])
            sets << basMisc::QuoteIdent(model->headerText(int(i))) + QStringLiteral(" = ") +
                        Literal(boxText(int(i)), model->columnType(int(i)));
    const int r = selectedRow();
    if (r < 0) throw noSelection();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c) headers << model->headerText(c);
    // Built from the grid's old values, not from the boxes, because it has to match the row as it
    // is still stored.
    const QString where = rowWhere(r);
    if (sets.isEmpty()) {
        basMisc::EndStatus();
        ui::MsgBox(QStringLiteral("No data has been modified!"), ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    // The count and the change in one transaction: the change must touch exactly the row
    // shown, or nothing at all.
    basMisc::BeginStatus(QStringLiteral("Counting matching records..."));
    ado::Transaction change(basGlobal::gConnection);   // rolled back unless committed
    const long long n = countMatches(CountQuery(szTable, where));
    const QString sql = QStringLiteral("UPDATE ") + szTable + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                        where + QStringLiteral(" RETURNING ") + ReturningList(headers);
    basMisc::EndStatus();
    // No stored row has the shown values any more, for instance because someone else changed or
    // deleted it, so there is nothing left to edit and the panel closes.
    if (n == 0) {
        change.Rollback();
        ui::MsgBox(QStringLiteral("Could not locate the record for updating in the database!"), ui::vbExclamation,
                   QStringLiteral("Error"));
        basMisc::EndStatus();
        HideEditBox();
        return;
    }
    // Several rows look like this one: they all change only when the user says so, No
    // being the answer when nothing is pressed; the panel stays open on No.
    if (n > 1 && ui::MsgBox(multiple(n, "updated"), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                            QStringLiteral("Update Multiple Records")) != ui::vbYes) {
        change.Rollback();
        return;
    }
    basMisc::BeginStatus(n == 1 ? QStringLiteral("Updating record...") : QStringLiteral("Updating records..."));
    // A copy, because the loop below overwrites row r and still has to compare the rows before it
    // with the old values.
    const Row shown = model->row(r);
    ado::Recordset rs = basMisc::OpenLogged(sql, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // RETURNING gives one row for each row updated, so the row count is the number of rows
    // changed.
    const long long changed = rs.IsOpen() ? rs.rowCount() : 0;
    // Under PostgreSQL's default isolation each statement sees what was committed before it began,
    // so the two numbers can differ even inside one transaction: 3 counted, 4 updated.
    if (changed != n) {
        // the rows changed meanwhile: exactly the rows counted change, or none
        change.Rollback();
        basMisc::EndStatus();
        ui::MsgBox(changedMeanwhile(n, changed, "updated"), ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    change.Commit();
    const Row stored = returnedRow(rs);
    // Runs only after the commit, so the grid never shows values that were rolled back. When n is
    // 1, row r alone is replaced; otherwise the rows that looked the same take the stored values
    // too.
    for (int i = model->rowCount() - 1; i >= 0; --i)
        if (i == r || (n > 1 && model->row(i) == shown)) model->setRow(i, stored);
    basMisc::EndStatus();
    HideEditBox();
}

void frmSQLOutput::cmdDelete_Click() {
    platform::trap(
        QStringLiteral("frmSQLOutput, cmdDelete_Click"),
        [&] {
            // This first question comes before any query. A second one follows only when several
            // rows match.
            if (ui::MsgBox(QStringLiteral("Are you sure you wish to delete the selected record?"),
                           ui::vbYesNo | ui::vbQuestion, QStringLiteral("Delete Record?")) != ui::vbYes)
                return;
            const int r = selectedRow();
            if (r < 0) throw noSelection();
            readAllRows();   // rows like the deleted one are found in the whole result
            const QString where = rowWhere(r);
            basMisc::BeginStatus(QStringLiteral("Counting matching records..."));
            // Count, question and DELETE share this transaction, as in saveEdit. Here the number
            // of changed rows comes from ExecuteLogged instead of RETURNING.
            ado::Transaction change(basGlobal::gConnection);   // rolled back unless committed
            const long long n = countMatches(CountQuery(szTable, where));
            const QString sql = QStringLiteral("DELETE FROM ") + szTable + where;
            basMisc::EndStatus();
            if (n == 0) {
                change.Rollback();
                ui::MsgBox(QStringLiteral("Could not locate the record for deletion in the database!"),
                           ui::vbExclamation, QStringLiteral("Error"));
            } else if (n > 1 && ui::MsgBox(multiple(n, "deleted"), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                                           QStringLiteral("Delete Multiple Records")) != ui::vbYes) {
                change.Rollback();
            } else {
                basMisc::BeginStatus(n == 1 ? QStringLiteral("Deleting record...") : QStringLiteral("Deleting records..."));
                const Row shown = model->row(r);
                const long long changed = basMisc::ExecuteLogged(sql);
                if (changed == n) {
                    change.Commit();
                    // Going backwards keeps the indexes still to be visited valid. If rows 2, 5
                    // and 9 look alike and r is 5, row 9 goes first, and 5 and 2 are still in
                    // their places when their turn comes.
                    for (int i = model->rowCount() - 1; i >= 0; --i)
                        if (i == r || (n > 1 && model->row(i) == shown)) model->removeRow(i);
                    // Selects the row that moved up into the gap, or the new last one: after
                    // deleting row 9 of rows 0 to 9, row 8. An emptied grid gives -1.
                    selectRow(std::min(r, model->rowCount() - 1));
                } else {
                    // the rows changed meanwhile: exactly the rows counted go, or none
                    change.Rollback();
                    basMisc::EndStatus();
                    ui::MsgBox(changedMeanwhile(n, changed, "deleted"), ui::vbExclamation, QStringLiteral("Error"));
                }
            }
            basMisc::EndStatus();
            showCounter();
        },
        [] { basMisc::EndStatus(); });
}
