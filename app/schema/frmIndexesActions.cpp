// The index browser's commands on the selected node: create (the editor), drop, comment.
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmAddIndex.h"
#include "frmComments.h"
#include "frmIndexes.h"
#include "platform/err/Err.h"
#include <QGroupBox>
#include "platform/ui/Dialogs.h"
#include <QLineEdit>

namespace {
void refuse(const QString& text) { ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Error")); }
} // namespace

void frmIndexes::cmdAddIndex_Click() {
    platform::trap(QStringLiteral("frmIndexes, cmdAddIndex_Click"), [] { forms::Show(forms::DefaultInstance<frmAddIndex>()); });
}

// The node goes with its column nodes; the tree is not reloaded and the frames keep what they show.
void frmIndexes::cmdDropIndex_Click() {
    platform::trap(
        QStringLiteral("frmIndexes, cmdDropIndex_Click"),
        [this] {
            QTreeWidgetItem* node = trvBrowser->SelectedItem();
            if (KeyedTree::Kind(node) != QLatin1Char('I')) return refuse(QStringLiteral("That object is not an index!"));
            const QString name = node->text(0);
            if (ui::MsgBox(QStringLiteral("Are you sure you wish to delete ") + name + QStringLiteral("?"),
                           ui::vbYesNo | ui::vbQuestion, QStringLiteral("Confirm Index Delete")) != ui::vbYes)
                return;
            basMisc::BeginStatus(QStringLiteral("Dropping Index..."));
            basMisc::ExecuteChange(QStringLiteral("DROP INDEX ") + basMisc::QuoteIdent(name));
            trvBrowser->Remove(KeyedTree::Key(node));
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// The index while its frame is shown; otherwise the column last shown, whichever frame is up
// (the column frame's boxes outlive a refresh).
void frmIndexes::cmdComment_Click() {
    platform::trap(QStringLiteral("frmIndexes, cmdComment_Click"), [this] {
        QLineEdit* oid = txtColOID;
        QString refusal = QStringLiteral("You must select a column to edit the comment for.");
        if (fraDetails->IsShown(fraIndex)) {
            oid = txtOID;
            refusal = QStringLiteral("You must select an index to edit the comment for.");
        }
        if (oid->text().isEmpty()) return refuse(refusal);
        basGlobal::gCommentOID = oid->text().toLongLong();
        basGlobal::gCommentForm = QStringLiteral("frmIndexes");
        frmComments::Open();
    });
}
