/*
 * Writes the statements recorded in corvane_rev_log, from a chosen version on, into an SQL file.
 * Form_Load proposes the current tracking version, and the browse button only fills in the file
 * box. Creating the script checks the entries and the user's rights first, then reads the rows in
 * order of time, turns each into a block through upgrade::ScriptWriter and writes it to the file.
 * The writer also keeps the counts and the list of refused rows from which the closing message is
 * made. The window unloads only after a finished script; a refusal or an error leaves it open for
 * another try.
 */
#include "frmUpgrade.h"
#include "Statements.h"
#include "ServerChecks.h"
#include "Status.h"
#include "StatusSurface.h"
#include "UpgradeScript.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/DialogKeys.h"
#include "platform/forms/Layout.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>

namespace {
const QString kWhere = QStringLiteral("frmUpgrade, ");
}

frmUpgrade::frmUpgrade(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Upgrade Script"));
    auto* grid = new QGridLayout(this);
    auto* lblFilename = new QLabel(QStringLiteral("Output file:"), this);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setToolTip(QStringLiteral("Select a file to write the upgrade script to."));
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    // a small browse button beside the file box, which takes the width
    cmdBrowse->setFixedWidth(forms::TwipsToPixels(450));
    chkConnect = new QCheckBox(QStringLiteral("Include \\CONNECT statements:"), this);
    chkConnect->setObjectName(QStringLiteral("chkConnect"));
    // Right to left puts the box after its text, in line with a caption that ends in a colon.
    chkConnect->setLayoutDirection(Qt::RightToLeft);
    chkConnect->setToolTip(QStringLiteral("Do you wish to include \\CONNECT statements. These cannot be honoured by Corvane, "
                                          "they're only useful if you use psql -e to run the script."));
    auto* lblVersion = new QLabel(QStringLiteral("Produce upgrade from version:"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    txtVersion = new QLineEdit(this);
    txtVersion->setObjectName(QStringLiteral("txtVersion"));
    txtVersion->setToolTip(QStringLiteral("Enter the version number to create upgrades from. Queries with this or a greater "
                                          "version will be included."));
    cmdCreateScript = new QPushButton(QStringLiteral("&Create Script"), this);
    cmdCreateScript->setObjectName(QStringLiteral("cmdCreateScript"));
    grid->addWidget(lblFilename, 0, 0, 1, 2);
    grid->addWidget(txtFile, 1, 0);
    grid->addWidget(cmdBrowse, 1, 1);
    // Qt mirrors a widget's left alignment when the widget itself runs right to left, as this
    // check box does. AlignAbsolute keeps it at the left edge.
    grid->addWidget(chkConnect, 2, 0, 1, 2, Qt::AlignLeft | Qt::AlignAbsolute);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(lblVersion);
    versionRow->addWidget(txtVersion);
    grid->addLayout(versionRow, 3, 0, 1, 2);
    grid->addWidget(cmdCreateScript, 4, 0, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdCreateScript, &QPushButton::clicked, this, [this] { cmdCreateScript_Click(); });
    Form_Load();
}

void frmUpgrade::Form_Load() {
    platform::trap(kWhere + QStringLiteral("Form_Load"), [&] {
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        // Seven significant digits hide the noise of single precision: 1.1 held as a float widens
        // to 1.10000002384, and is shown as 1.1 again.
        txtVersion->setText(QString::number(double(basGlobal::gTrackVer), 'g', 7));
        forms::SetTwipsSize(this, 3420, 2355);
        forms::SetDialogKeys(this, cmdCreateScript);
    });
}

void frmUpgrade::cmdBrowse_Click() {
    platform::trap(kWhere + QStringLiteral("cmdBrowse_Click"), [&] {
        const QString name = ui::SaveFileName(QString(), QStringLiteral("SQL Scripts (*.sql)"), txtFile->text());
        // An empty name means that no file was chosen, so the path already in the box is kept.
        if (!name.isEmpty()) txtFile->setText(name);
    });
}

void frmUpgrade::cmdCreateScript_Click() {
    // Returns nothing, which lets each check below show its message and leave the handler in one
    // statement. All of them run before a file is opened.
    auto refuse = [](const QString& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error")); };
    if (txtFile->text().isEmpty()) return refuse(QStringLiteral("You must select a file to write the script to!"));
    if (txtVersion->text().isEmpty()) return refuse(QStringLiteral("You must enter a version to produce the upgrade from!"));
    // The query is built from this number and not from the typed text: 1.10 goes out as
    // 1.1::float4. The nine digits used there are enough to carry any float4 without loss.
    double version = 0;
    if (!upgrade::ParseVersion(txtVersion->text(), version))
        return refuse(QStringLiteral("The version number must be a valid decimal number!"));
    // the log keeps password verifiers: the server lets only superusers read it
    if (!basMisc::SuperUser())
        return refuse(QStringLiteral("Only superusers can read the revision log, from which upgrade scripts are written."));
    const QString path = txtFile->text();
    const bool modern = basGlobal::gServerProfile.modern();
    // Declared out here because the closing message reads its counts after the trapped body has
    // ended. This first writer has no superuser names yet and is replaced before any row is
    // handled.
    upgrade::ScriptWriter writer(chkConnect->isChecked(), modern, basGlobal::gUsername, {});
    const bool done = platform::trap(
        kWhere + QStringLiteral("cmdCreateScript_Click"),
        [&] {
            // the rows of roles that are superusers now may run with the writer's rights
            QSet<QString> superusers;
            // The names are read from pg_roles, which is queried only on modern servers; for older
            // ones the set stays empty.
            if (modern) {
                ado::Recordset su = basMisc::OpenLogged(QStringLiteral("SELECT rolname FROM pg_catalog.pg_roles WHERE rolsuper"));
                for (; !su.EOF_(); su.MoveNext()) superusers << su.Fields(0).Text();
                su.Close();
            }
            writer = upgrade::ScriptWriter(chkConnect->isChecked(), modern, basGlobal::gUsername, superusers);
            // the number goes into the statement in the server's own form, never as typed
            ado::Recordset rs = basMisc::OpenLogged(
                QStringLiteral("SELECT username, query, event_timestamp FROM corvane_rev_log WHERE version >= %1::float4 "
                               "ORDER BY event_timestamp")
                    .arg(QString::number(version, 'g', 9)));
            basMisc::BeginStatus(QStringLiteral("Writing upgrade script..."));
            // QSaveFile collects the output in a temporary file and replaces the target only at
            // commit. If an error is thrown before that, a script already at this path keeps its
            // contents.
            QSaveFile file(path);
            // Builds the error when it is called, so errorString tells of the operation that has
            // just failed.
            auto failed = [&] {
                return platform::Error(75, QStringLiteral("Path/File access error: ") + file.errorString(), QStringLiteral("Corvane"));
            };
            if (!file.open(QIODevice::WriteOnly)) throw failed();
            // Without an open recordset there are no rows to step through and nothing to close.
            if (rs.IsOpen()) {
                for (; !rs.EOF_(); rs.MoveNext()) {
                    // The field numbers follow the order of the SELECT: user name, query, time of
                    // the event. A change to the column list must be made here too.
                    const upgrade::LoggedStatement row{rs.Fields(0).Text(), rs.Fields(1).Text(), rs.Fields(2).Text()};
                    const QByteArray block = writer.Block(row).toUtf8();
                    // Both sides count UTF-8 bytes, not characters, so a short write shows up even
                    // in text with accented letters.
                    if (file.write(block) != block.size()) throw failed();
                    if (StatusSurface* s = basMisc::statusSurface())
                        s->setPanel(1, QStringLiteral("Writing upgrade script - query: %1").arg(writer.written));
                }
                rs.Close();
            }
            basMisc::EndStatus();
            // Commit comes last because a write error may only surface here. The message about a
            // written script must therefore wait for it.
            if (!file.commit()) throw failed();
        },
        [] { basMisc::EndStatus(); });
    // An error in the body ends the handler here, before any message of success and with the
    // window still open.
    if (!done) return;
    QString message = QStringLiteral("Upgrade script from version ") + txtVersion->text() + QStringLiteral(" has been written to ") +
                      path + QStringLiteral(".\r\n") + QString::number(writer.written) + QStringLiteral(" Queries were written.");
    if (writer.byOthers > 0)
        message += QStringLiteral("\r\n%1 of them were recorded by users other than %2.").arg(writer.byOthers).arg(basGlobal::gUsername);
    if (!writer.refused.isEmpty()) {
        // The log gets every refused row, while the message lists five at most to keep the box
        // readable. With 8 refused rows it shows five and then "... and 3 more (see the log)."
        for (const QString& r : writer.refused) basMisc::LogLine(QStringLiteral("Left out of the upgrade script: ") + r);
        constexpr int shownRows = 5;
        message += QStringLiteral("\r\n%1 rows were left out, because psql would not read them as the one statement they "
                                  "recorded or they would run with your rights:")
                       .arg(writer.refused.size());
        for (const QString& r : writer.refused.mid(0, shownRows)) message += QStringLiteral("\r\n") + r;
        if (writer.refused.size() > shownRows)
            message += QStringLiteral("\r\n... and %1 more (see the log).").arg(writer.refused.size() - shownRows);
    }
    ui::MsgBox(message, ui::vbOKOnly | (writer.refused.isEmpty() ? ui::vbInformation : ui::vbExclamation));
    forms::Unload(this);
}
