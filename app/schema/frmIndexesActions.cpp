// The index browser's commands on the selected node: create (the editor), drop, comment.
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "frmAddIndex.h"
#include "frmComments.h"
#include "frmIndexes.h"
#include "platform/err/Err.h"
#include <QGroupBox>
#include "platform/ui/Dialogs.h"
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
void refuse(const QString& text) { ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Error")); }
} // namespace

void frmIndexes::cmdAddIndex_Click() {
    platform::trap(QStringLiteral("frmIndexes, cmdAddIndex_Click"), [] { forms::Show(forms::DefaultInstance<frmAddIndex>()); });
}

// The node goes with its column nodes and the tree is not reloaded; the details follow the node
// that takes its place, so that no later action reads the dropped index's frame.
void frmIndexes::cmdDropIndex_Click() {
    platform::trap(
        QStringLiteral("frmIndexes, cmdDropIndex_Click"),
        [this] {
            QTreeWidgetItem* node = trvBrowser->SelectedItem();
            // a refresh selects no node, and there is nothing to read the index from
            if (!node) throw platform::Error(91, QStringLiteral("No node is selected in the tree."), objectName());
            if (KeyedTree::Kind(node) != QLatin1Char('I')) return refuse(QStringLiteral("That object is not an index!"));
            const QString name = node->text(0);
            if (ui::MsgBox(QStringLiteral("Are you sure you wish to delete ") + name + QStringLiteral("?"),
                           ui::vbYesNo | ui::vbQuestion, QStringLiteral("Confirm Index Delete")) != ui::vbYes)
                return;
            basMisc::BeginStatus(QStringLiteral("Dropping Index..."));
            const QString sql = QStringLiteral("DROP INDEX ") + basMisc::QuoteIdent(name);
            basMisc::SetSQLView(QLatin1Char(' ') + sql);
            basMisc::ExecuteChange(sql, basMisc::SqlView::Leave);
            // the column frame outlives a refresh for Edit Comment; not when its index is gone
            bool columnOfIt = false;
            for (int i = 0; i < node->childCount(); ++i)
                columnOfIt |= KeyedTree::Key(node->child(i)).startsWith(QStringLiteral("F:") + txtColOID->text() + QLatin1Char(':'));
            if (columnOfIt) {
                for (QLineEdit* box : {txtColOID, txtNumber, txtLength, txtType}) box->clear();
                txtColComments->clear();
            }
            FollowAfterRemove(KeyedTree::Key(node));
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
