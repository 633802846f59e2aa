// The editing half of the grid: the edit panel and add, edit, delete, save and cancel through
// the host's recordset.
#include "DataGrid.h"
#include "GridText.h"
#include "platform/err/Err.h"
#include "platform/forms/Twips.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShownText.h"
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <cmath>

using forms::TwipsToPixels;

namespace {
// Column 0 of a row holds its key under this role; the letter tells whether the record can still
// be edited or deleted. GridText.cpp keeps whole cell values under UserRole + 2, so the two roles
// must stay different.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr qint32 kTypeMismatch = qint32(0x80020005);  // DISP_E_TYPEMISMATCH
constexpr qsizetype kWrapLimit = 100000;

// Marks the grid's own recordset calls so that their notifications reload nothing: the grid
// changes the list itself, row for record.
struct SelfChange {
    // The former flag is kept, not assumed false, so a guard nested in another one leaves the flag
    // set when it ends.
    explicit SelfChange(bool& flag) : f(flag), was(flag) { f = true; }
    ~SelfChange() { f = was; }
    bool& f;
    bool was;
};

void showError(qint32 number, const QString& description) {
    // a server's message may quote a value of megabytes: the box gets its beginning
    ui::MsgBox(QStringLiteral("Error %1 has occured:\r\n%2").arg(number).arg(ui::ShownText(description)),
               ui::vbOKOnly | ui::vbExclamation,
               QStringLiteral("Error"));
}

struct BusyPointer {
    // As a guard it gives the pointer back on every way out of its block, thrown errors and early
    // returns included.
    explicit BusyPointer(QWidget* w) : w(w) { w->setCursor(Qt::WaitCursor); }
    ~BusyPointer() { w->unsetCursor(); }
    QWidget* w;
};
} // namespace

// ---- Methods ----

bool DataGrid::AddRecord() {
    // m_editMode is 0 when idle, 1 while editing, 2 while adding and 4 while a delete runs. Only
    // the idle grid accepts a new operation; the click handlers do not test this themselves. A
    // result of true means the request was passed on, not that it succeeded: the host may still
    // cancel it.
    if (m_editMode != 0 || !m_Recordset || !m_Recordset.Supports(ado::adAddNew)) return false;
    cmdAdd_Click();
    return true;
}

bool DataGrid::EditRecord() {
    if (m_editMode != 0 || !m_Recordset || !m_Recordset.Supports(ado::adUpdate)) return false;
    cmdEdit_Click();
    return true;
}

bool DataGrid::DeleteRecord() {
    if (m_editMode != 0 || !m_Recordset || !m_Recordset.Supports(ado::adDelete)) return false;
    cmdDelete_Click();
    return true;
}

bool DataGrid::SaveUpdate() {
    if (m_editMode != 1 && m_editMode != 2) return false;
    cmdSave_Click();
    return true;
}

bool DataGrid::CancelUpdate() {
    if (m_editMode != 1 && m_editMode != 2) return false;
    cmdCancel_Click();
    return true;
}

// ---- Edit panel ----

void DataGrid::BuildEditBox() {
    // Box 0 and its label must already exist: they give the left edge and height for the others.
    // One further pair is made per remaining column, and HideEditBox deletes those again, so each
    // call expects to start with a single pair.
    rewriteColumnWidths();
    const int columns = std::max(1, lvData->columnCount());
    const int boxLeft = txtField[0]->x(), labelLeft = lblField[0]->x();
    const int boxHeight = txtField[0]->height();
    const int boxWidth = picScroll->width() - 6;
    auto caption = [&](int k) { return k < lvData->columnCount() ? lvData->headerItem()->text(k) : QString(); };

    lblField[0]->move(labelLeft, 3);
    lblField[0]->setText(caption(0));
    lblField[0]->adjustSize();
    txtField[0]->setGeometry(boxLeft, lblField[0]->y() + lblField[0]->height(), boxWidth, boxHeight);
    // The test is on the column's caption, with exact case, and not on the field's name.
    txtField[0]->setReadOnly(caption(0) == QLatin1String("oid"));
    for (int k = 1; k < columns; ++k) {
        auto* label = new QLabel(picScroll);
        label->setObjectName(QStringLiteral("lblField_%1").arg(k));
        label->setText(caption(k));
        label->adjustSize();
        // Each pair hangs below the one before. With label 0 at 3 and 13 high, box 0 starts at 16;
        // if it is 20 high, label 1 goes to 16 + 20 + 1 = 37.
        label->move(labelLeft, txtField[k - 1]->y() + txtField[k - 1]->height() + 1);
        label->show();
        auto* box = new QPlainTextEdit(picScroll);
        box->setObjectName(QStringLiteral("txtField_%1").arg(k));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setGeometry(boxLeft, label->y() + label->height(), boxWidth, boxHeight);
        box->setReadOnly(caption(k) == QLatin1String("oid"));
        box->installEventFilter(this);
        // The captured index stays right because boxes are only ever removed from the end of the
        // list.
        connect(box, &QPlainTextEdit::textChanged, this, [this, k] { txtField_Change(k); });
        QWidget::setTabOrder(txtField[k - 1], box);
        box->show();
        lblField << label;
        txtField << box;
        m_marks << false;
    }
    QPlainTextEdit* last = txtField.last();
    // The inner panel must have its full height before the scroll range is taken from it. At 500
    // high inside an edit panel of 200 the maximum is 300, which brings the last box to the bottom
    // edge.
    picScroll->resize(picScroll->width(), last->y() + last->height() + 1);
    picEdit->show();
    picEdit->raise();
    scScroll->setMaximum(int(std::lround(double(picScroll->height() - picEdit->height()))));
    cmdAdd->hide();
    cmdEdit->hide();
    cmdDelete->hide();
    cmdRefresh->hide();
    cmdSave->show();
    cmdCancel->show();
    txtField[0]->setFocus();
    // Called directly as well, because setFocus brings no focus event at once when the window is
    // inactive.
    txtField_GotFocus(0);
}

void DataGrid::HideEditBox() {
    m_filling = true;
    // Clearing emits textChanged, which marks box 0 as edited, so the mark is reset only
    // afterwards. Box 0 outlives the panel's use, so the NoWrap mode a huge value may have left is
    // undone too.
    txtField[0]->clear();
    txtField[0]->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_filling = false;
    m_marks[0] = false;
    // Labels, boxes and marks shrink together, since one index addresses all three lists.
    while (txtField.size() > 1) {
        delete txtField.takeLast();
        delete lblField.takeLast();
        m_marks.removeLast();
    }
    cmdAdd->show();
    cmdEdit->show();
    cmdDelete->show();
    cmdRefresh->show();
    cmdSave->hide();
    cmdCancel->hide();
    picEdit->hide();
    setCounter(RowCount() == 0 ? QStringLiteral("Record 0 of 0") : positionText());
    // Edit and Delete go off first, and applyEditRule then has the last word on them. With locked
    // data neither step runs.
    if (!m_lockData) {
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
        applyEditRule();
    }
}

void DataGrid::fillBoxes() {
    m_filling = true;
    for (int i = 0; i < txtField.size(); ++i) {
        QString text;
        // Without a current record (closed, before the first or past the last) the boxes are
        // filled with empty text.
        if (m_Recordset.IsOpen() && !m_Recordset.EOF_() && !m_Recordset.BOF())
            text = tabrix::fieldText(m_Recordset.Fields(fieldOfBox(i)));
        // Wrapping a value of megabytes into a box one line high takes minutes; such a value
        // stays whole and editable, laid out as its own lines only.
        txtField[i]->setLineWrapMode(text.size() > kWrapLimit ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        txtField[i]->setPlainText(text);
    }
    m_filling = false;
    // setPlainText has just marked the boxes through txtField_Change. Without this reset an
    // untouched record would count as edited, and a save would write all its fields.
    clearMarks();
}

void DataGrid::clearMarks() {
    // There is one mark per box, true once its text has changed. cmdSave_Click uses the marks to
    // see whether there is anything to save, runSave to pick the fields it writes.
    for (bool& m : m_marks) m = false;
}

void DataGrid::scScroll_Change(int value) { picScroll->move(picScroll->x(), -value); }

void DataGrid::txtField_Change(int index) {
    // BuildEditBox connects a box before it appends the mark, hence the bounds check.
    if (index < m_marks.size()) m_marks[index] = true;
}

void DataGrid::txtField_GotFocus(int index) {
    for (int i = 0; i < txtField.size(); ++i) {
        QPalette p = txtField[i]->palette();
        p.setColor(QPalette::Base, i == index ? qApp->palette().color(QPalette::HighlightedText)
                                              : qApp->palette().color(QPalette::Button));
        txtField[i]->setPalette(p);
    }
    QPlainTextEdit* box = txtField[index];
    QLabel* label = lblField[index];
    // picScroll's y is minus the scroll offset, so the right side is the lowest visible line in
    // panel coordinates. With a panel 200 high scrolled by 50 that is 250; a box ending at 260 is
    // cut off, and its label is brought to the top, or as near as the scroll range allows.
    if (box->y() + box->height() > picEdit->height() - picScroll->y()) {
        const int max = scScroll->maximum();
        // The panel is moved by hand here, so the scroll bar must not report the same move a
        // second time.
        const QSignalBlocker block(scScroll);
        if (label->y() > max) {
            picScroll->move(picScroll->x(), -max);
            scScroll->setValue(max);
        } else {
            picScroll->move(picScroll->x(), -label->y());
            scScroll->setValue(label->y());
        }
    }
}

// ---- Operations ----

void DataGrid::cmdAdd_Click() {
    bool cancel = false;
    if (BeforeAdd) BeforeAdd(cancel);
    if (cancel) return;
    // The mode changes only after the host has agreed, so a cancelled request leaves the grid
    // idle. The recordset is not touched yet: AddNew waits for runSave.
    m_editMode = 2;
    BuildEditBox();
    setCounter(QStringLiteral("New Record"));
}

void DataGrid::cmdEdit_Click() {
    QTreeWidgetItem* item = selectedItem();
    if (!item) return;
    // Only rows with an R key pass. A saved new row has an N key and a saved edit a U key, and
    // both are refused here and in cmdDelete_Click.
    if (!item->data(0, kKeyRole).toString().startsWith(QLatin1Char('R'))) {
        ui::MsgBox(QStringLiteral("This record cannot be edited until the recordset has been refreshed."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Edit Record"));
        return;
    }
    bool cancel = false;
    if (BeforeEdit) BeforeEdit(selectedPosition(), rowData(item), cancel);
    if (cancel) return;
    m_editMode = 1;
    BuildEditBox();
    // The boxes are read from the recordset's current record, not from the list row, so this
    // relies on the selection having moved the recordset there.
    fillBoxes();
    setCounter(QStringLiteral("Edit Record"));
}

void DataGrid::cmdDelete_Click() {
    QTreeWidgetItem* item = selectedItem();
    if (!item) return;
    if (!item->data(0, kKeyRole).toString().startsWith(QLatin1Char('R'))) {
        ui::MsgBox(QStringLiteral("This record cannot be deleted until the recordset has been refreshed."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Delete Record"));
        return;
    }
    // Copied before anything is removed: the item is deleted below, yet AfterDelete still has to
    // report its texts.
    const QStringList data = rowData(item);
    const int position = selectedPosition();
    bool cancel = false;
    if (BeforeDelete) BeforeDelete(position, data, cancel);
    if (cancel) return;
    // While this is set, the public editing methods return false, also when the host calls them
    // from AfterDelete.
    m_editMode = 4;
    {
        BusyPointer busy(this);
        SelfChange self(m_selfChange);
        // The recordset stands on the selected row's record (every move of the selection moves
        // it). A refusal leaves both the list and the recordset as they were.
        try {
            // The recordset goes first and the list row second, so a thrown error is caught before
            // the list has changed.
            moveToPosition(position);
            m_Recordset.Delete();
        } catch (const platform::Error& e) {
            showError(e.Number, e.Description);
            m_editMode = 0;
            return;
        }
        {
            // Taking the item out makes the tree choose another current one; its signals are held
            // back until the list and the recordset agree again. Tree indexes start at 0,
            // positions at 1.
            const QSignalBlocker block(lvData);
            delete lvData->takeTopLevelItem(position - 1);
        }
        // The row that took the deleted one's place, or the new last row, becomes the
        // selected one, and the recordset follows it.
        const int next = std::min(position, RowCount());
        // Of five rows, deleting row 2 selects the new row 2, and deleting row 5 selects row 4.
        // After the last remaining row next is 0 and nothing is selected.
        if (next > 0) {
            selectRow(next);
            moveToPosition(next);
        }
        if (!m_lockData) applyEditRule();
        setCounter(RowCount() == 0 ? QStringLiteral("Record 0 of 0") : positionText());
    }
    // Both guards have ended with the block above, so recordset changes the host makes in here are
    // no longer taken for the grid's own.
    if (AfterDelete) AfterDelete(data);
    m_editMode = 0;
}

void DataGrid::cmdSave_Click() {
    // Saving with no box changed counts as cancelling: the host gets AfterAdd or AfterEdit with
    // Cancelled set, and the recordset is not written.
    if (std::none_of(m_marks.begin(), m_marks.end(), [](bool m) { return m; })) {
        cmdCancel_Click();
        return;
    }
    runSave();
}

void DataGrid::runSave() {
    const int boxes = int(txtField.size());
    // Index of the box being written, -1 outside the loop. The error handler uses it to tell bad
    // input in one box from a failure of the whole update.
    int writing = -1;
    bool cancelledUpdate = false;
    QStringList oldData, newData;
    const qint32 position = selectedPosition();
    SelfChange self(m_selfChange);
    try {
        if (m_editMode == 2) {
            m_Recordset.AddNew();
        } else {
            // the record to change is the selected row's, whatever moved the recordset since
            moveToPosition(position);
        }
        for (int i = 0; i < boxes; ++i) {
            if (!m_marks[i]) continue;
            writing = i;
            bool cancelField = false, cancelUpdate = false;
            QVariant data(txtField[i]->toPlainText());
            if (ValidateField) ValidateField(i + 1, lblField[i]->text(), data, cancelField, cancelUpdate);
            if (cancelUpdate) {
                // The pending change is dropped, but the panel, the mode and the marks stay, so
                // the user can go on editing and save again.
                m_Recordset.CancelUpdate();
                cancelledUpdate = true;
                return;
            }
            // Only this field is left out; the remaining boxes are still written.
            if (cancelField) continue;
            // A box's index is its column, which need not be the field's index in the recordset,
            // hence the mapping.
            ado::Field f = m_Recordset.Fields(fieldOfBox(i));
            const QString text = txtField[i]->toPlainText();
            if (!tabrix::suitsField(text, f.Type()))
                throw platform::Error(kTypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("ADODB.Field"));
            // An empty box stands for no value in a field that is not text.
            const bool textField = f.Type() == ado::adChar || f.Type() == ado::adWChar || f.Type() == ado::adVarChar ||
                                   f.Type() == ado::adLongVarChar || f.Type() == ado::adVarWChar ||
                                   f.Type() == ado::adLongVarWChar;
            f.setValue(text.isEmpty() && !textField ? QVariant() : QVariant(text));
        }
        // From here on a type mismatch comes from Update and belongs to no single box, so it is
        // shown as a message.
        writing = -1;
        // The old values have to be read before the row's cells are overwritten below.
        if (m_editMode == 1) {
            QTreeWidgetItem* item = selectedItem();
            for (int k = 0; k < boxes; ++k) oldData << (item ? tabrix::cellValue(item, k) : QString());
        }
        for (int k = 0; k < boxes; ++k) newData << txtField[k]->toPlainText();
        {
            BusyPointer busy(this);
            // Update comes before any change to the list: if it throws, the rows still show what
            // they did before.
            m_Recordset.Update();
            if (m_editMode == 2) {
                auto* item = new QTreeWidgetItem;
                for (int k = 0; k < boxes; ++k) tabrix::setCell(item, k, newData[k]);
                item->setData(0, kKeyRole, QStringLiteral("N%1").arg(m_nextRow));
                ++m_nextRow;
                const QSignalBlocker block(lvData);
                lvData->addTopLevelItem(item);
                // the recordset put the new record last, as the list did its row; it goes back
                // to the selected row's record (or stays on the new one when none was selected)
                if (position > 0) moveToPosition(position);
                else selectRow(RowCount());
            } else if (QTreeWidgetItem* item = selectedItem()) {
                for (int k = 0; k < boxes; ++k) tabrix::setCell(item, k, newData[k]);
                // The number is kept and the letter replaced: R3 becomes U3.
                item->setData(0, kKeyRole, QLatin1Char('U') + item->data(0, kKeyRole).toString().mid(1));
            }
            HideEditBox();
        }
    } catch (const platform::Error& e) {
        if (cancelledUpdate) return;
        // A second failure while undoing is swallowed so that the first error is the one reported.
        try { m_Recordset.CancelUpdate(); } catch (...) {}
        // For bad input in one box the typed texts and marks are kept and the box is selected for
        // correction. Other provider errors in edit mode go back to the row's record and refill
        // the boxes, which discards what was typed.
        if (e.Number == kTypeMismatch && writing >= 0) {
            QApplication::beep();
            txtField[writing]->setFocus();
            txtField[writing]->selectAll();
            setCounter(QStringLiteral("Invalid Data!"));
        } else {
            showError(e.Number, e.Description);
            if (m_editMode == 1) moveToPosition(position);
            fillBoxes();
        }
        return;
    } catch (const std::exception& e) {
        try { m_Recordset.CancelUpdate(); } catch (...) {}
        showError(platform::err::ProviderError, QString::fromUtf8(e.what()));
        return;
    }
    if (cancelledUpdate) return;
    if (m_editMode == 2) {
        if (AfterAdd) AfterAdd(newData, false);
    } else {
        if (AfterEdit) AfterEdit(newData, oldData, false);
    }
    // Reset only after the callback, so a host that calls AddRecord or EditRecord from AfterAdd or
    // AfterEdit gets false.
    m_editMode = 0;
}

void DataGrid::cmdCancel_Click() {
    // Nothing has to be undone in the recordset: runSave alone starts a pending change, and it
    // cancels that itself when it fails.
    HideEditBox();
    QTreeWidgetItem* item = selectedItem();
    // The host gets one entry per column when a row is selected, otherwise a single empty one.
    const int s = RowCount() > 0 && item ? lvData->columnCount() : 1;
    QStringList oldData, newData;
    for (int k = 0; k < s; ++k) {
        oldData << QString();
        newData << QString();
    }
    // A cancelled edit reports the row's present values as the old data and blanks of the same
    // count as the new data. A cancelled add reports blanks only.
    if (m_editMode == 1) {
        if (item)
            for (int k = 0; k < s; ++k) oldData[k] = tabrix::cellValue(item, k);
        if (AfterEdit) AfterEdit(newData, oldData, true);
    } else if (m_editMode == 2) {
        if (AfterAdd) AfterAdd(oldData, true);
    }
    m_editMode = 0;
}
