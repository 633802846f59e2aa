/*
 * Loads one object's comment into a text box and writes it back through a statement built by the
 * comments helpers. Open or the constructor leads to TakeHandOver, which copies the request from
 * the globals and runs readComment. Whether a row was found then decides the statement
 * cmdSave_Click asks for. After storing, the save has callBack refresh the calling window, and the
 * editor closes.
 */
#include "frmComments.h"
#include "Statements.h"
#include "platform/forms/Twips.h"
#include "CommentStore.h"
#include "Refreshable.h"
#include "Status.h"
#include "basGlobal.h"
#include "StatusSurface.h"
#include "platform/ado/Ado.h"
#include "platform/err/Err.h"
#include "platform/forms/DialogKeys.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmComments::frmComments(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmComments"));
    setWindowTitle(QStringLiteral("Comments"));
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtComments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // the text over the whole width, the button below it at the right
    auto* v = new QVBoxLayout(this);
    // The bottom margin is the remainder, so gap and margin together make exactly 100 converted
    // twips: if 50 gives 3 pixels and 100 gives 7, the margin is 4.
    const int gap = forms::TwipsToPixels(50);
    v->setContentsMargins(0, 0, 0, forms::TwipsToPixels(100) - gap);
    v->setSpacing(gap);
    v->addWidget(txtComments, 1);
    v->addWidget(cmdSave, 0, Qt::AlignRight);
    // Escape closes it like the other editors; Enter stays the text's own line break.
    forms::SetDialogKeys(this, nullptr);
    // Must come last: the load logs the object name and fills txtComments.
    Form_Load();
}

frmComments* frmComments::Open() {
    bool created = false;
    frmComments* f = forms::DefaultInstance<frmComments>(&created);
    // A new instance has already taken the request over in its constructor; doing it again would
    // read the comment twice.
    if (!created) f->TakeHandOver();
    forms::Show(f);
    return f;
}

void frmComments::Form_Load() {
    basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
    forms::SetTwipsSize(this, 5000, 3500, 2000, 2000);
    TakeHandOver();
}

void frmComments::TakeHandOver() {
    m_form = basGlobal::gCommentForm;
    m_oid = basGlobal::gCommentOID;
    m_exists = false;
    platform::trap(QStringLiteral("frmComments, Form_Load"), [this] { readComment(); });
}

void frmComments::readComment() {
    const QString sql = comments::ReadQuery(m_oid);
    ado::Recordset rs = basMisc::OpenLogged(sql);
    if (!rs.IsOpen() || rs.EOF_()) {
        txtComments->clear();
    } else {
        txtComments->setPlainText(rs.Fields(QStringLiteral("description")).Text());
        // A row with an empty description still counts as existing, so the flag cannot be derived
        // from the text.
        m_exists = true;
    }
    rs.Close();
}

void frmComments::cmdSave_Click() {
    // Set only at the end of the guarded body, so a failure leaves the window open with the typed
    // text.
    bool saved = false;
    platform::trap(
        QStringLiteral("frmComments, cmdSave_Click"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Updating Comment..."));
            const QString text = txtComments->toPlainText();
            QString sql = comments::SaveStatement(m_oid, text, m_exists);
            const long long rows = basMisc::ExecuteLogged(sql);
            if (m_exists && rows == 0 && sql.startsWith(QLatin1String("UPDATE"))) {
                // The row went since it was read: store the comment anew rather than lose it.
                m_exists = false;
                sql = comments::SaveStatement(m_oid, text, false);
                basMisc::ExecuteLogged(sql);
            }
            m_exists = true;
            // After a second attempt, sql holds that later statement, so the view shows the one
            // run last.
            basMisc::SetSQLView(sql);
            callBack();
            basMisc::EndStatus();
            saved = true;
        },
        [] { basMisc::EndStatus(); });
    if (saved) forms::Unload(this);
}

// The caller is addressed by its window name; a caller closed in the meantime is not reopened.
// It shows the new text through the interface it implements.
void frmComments::callBack() {
    // A window implementing both interfaces gets only lstSeq_Click; one with neither is left
    // alone.
    QWidget* w = forms::FindByName(m_form);
    if (!w) return;
    if (auto* s = dynamic_cast<SequenceListHost*>(w)) s->lstSeq_Click();
    else if (auto* r = dynamic_cast<Refreshable*>(w)) r->cmdRefresh_Click();
}

// Keep equal to the width and height in Form_Load.
QSize frmComments::sizeHint() const { return {forms::TwipsToPixels(5000), forms::TwipsToPixels(3500)}; }
