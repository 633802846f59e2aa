/*
 * Lets the user edit a host, a database and a path to psql, then starts psql with them inside a
 * terminal emulator. The constructor builds the widgets, connects their signals and ends with
 * Form_Load, which fills the boxes from the stored settings, with the session's host and database
 * as fallback. An edit is stored at once by its change handler, so there is no separate save step.
 * cmdExecute_Click reads the boxes, not the settings, has psqllaunch build the arguments and find
 * both programs, and hands the result to shell::Start.
 */
#include "frmPsql.h"
#include "Settings.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmPsqlCommand.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// This build's psql has no .exe; a bare name is looked up on PATH.
const QString kDefaultPsql = QStringLiteral("psql");
} // namespace

// Each widget is given a parent, so Qt deletes it with the window and no destructor is needed.
frmPsql::frmPsql(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPsql"));
    setWindowTitle(QStringLiteral("Psql"));
    txtHost = new QLineEdit(this);
    txtHost->setObjectName(QStringLiteral("txtHost"));
    txtDatabase = new QLineEdit(this);
    txtDatabase->setObjectName(QStringLiteral("txtDatabase"));
    Frame1 = new QGroupBox(QStringLiteral("Configuration"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtPath = new QLineEdit(kDefaultPsql, Frame1);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdBrowse = new QPushButton(QStringLiteral("..."), Frame1);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    chkDebug = new QCheckBox(QStringLiteral("&Debug Mode"), Frame1);
    chkDebug->setObjectName(QStringLiteral("chkDebug"));
    cmdExecute = new QPushButton(QStringLiteral("&Execute"), Frame1);
    cmdExecute->setObjectName(QStringLiteral("cmdExecute"));

    auto* frame = new QGridLayout(Frame1);
    frame->addWidget(new QLabel(QStringLiteral("Path to Psql EXE file"), Frame1), 0, 0, 1, 2);
    frame->addWidget(txtPath, 1, 0);
    frame->addWidget(cmdBrowse, 1, 1);
    frame->addWidget(chkDebug, 2, 0);
    frame->addWidget(cmdExecute, 2, 1);
    frame->setColumnStretch(0, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("Database Server Hostname/IP Address"), this));
    box->addWidget(txtHost);
    box->addWidget(new QLabel(QStringLiteral("Database Name"), this));
    box->addWidget(txtDatabase);
    box->addWidget(Frame1);
    box->addStretch(1);

    // The handlers are connected before Form_Load fills the boxes. QLineEdit emits textChanged for
    // setText as well as for typing, so a fill that changes a box also runs its handler and stores
    // the value.
    connect(txtHost, &QLineEdit::textChanged, this, [this] { txtHost_Change(); });
    connect(txtDatabase, &QLineEdit::textChanged, this, [this] { txtDatabase_Change(); });
    connect(txtPath, &QLineEdit::textChanged, this, [this] { txtPath_Change(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdExecute, &QPushButton::clicked, this, [this] { cmdExecute_Click(); });
    Form_Load();
}

void frmPsql::Form_Load() {
    platform::trap(QStringLiteral("frmPsql, Form_Load"), [this] {
        using namespace basGlobal;
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        txtHost->setText(basMisc::ReadSetting(basMisc::settings::DbServers, gDatasource,
                                              gConnection.Property(QStringLiteral("Server Name")).toString()));
        // The session's own database is what a DBA opens psql for; the user name (psql's own
        // default) only when the session names none.
        QString database = gConnection.ConnectionValue(QStringLiteral("DATABASE"));
        if (database.isEmpty()) database = gUsername;
        // A name stored for this datasource wins over the session's database: with "sales" stored
        // and a session on "postgres", the box shows "sales".
        txtDatabase->setText(basMisc::ReadSetting(basMisc::settings::DbNames, gDatasource, database));
        // Read without a datasource key, so one path serves all datasources. The result replaces
        // the "psql" the constructor put in the box.
        txtPath->setText(basMisc::ReadSetting(basMisc::settings::PsqlPath));
        forms::SetTwipsSize(this, 5295, 3360, 5295, 3360);
        forms::SetDialogKeys(this, cmdExecute);
    });
}



// Runs on each change of the text and stores it under the datasource that is current at that
// moment. An emptied box passes an empty string on.
void frmPsql::txtHost_Change() {
    platform::trap(QStringLiteral("frmPsql, txtHost_Change"), [this] {
        basMisc::WriteSetting(basMisc::settings::DbServers, basGlobal::gDatasource, txtHost->text());
    });
}

void frmPsql::txtDatabase_Change() {
    platform::trap(QStringLiteral("frmPsql, txtDatabase_Change"), [this] {
        basMisc::WriteSetting(basMisc::settings::DbNames, basGlobal::gDatasource, txtDatabase->text());
    });
}

// Stores the path unchecked, half-typed ones included; whether it names a program is tested in
// cmdExecute_Click.
void frmPsql::txtPath_Change() {
    platform::trap(QStringLiteral("frmPsql, txtPath_Change"), [this] {
        basMisc::WriteSetting(basMisc::settings::PsqlPath, txtPath->text());
    });
}

void frmPsql::cmdBrowse_Click() {
    platform::trap(QStringLiteral("frmPsql, cmdBrowse_Click"), [this] {
        // programs here carry no extension
        const QString picked = ui::OpenFileName(QString(), QStringLiteral("Executables (*)|*"), txtPath->text());
        // An empty result leaves the path as it was. Otherwise setText raises textChanged, and
        // txtPath_Change stores the picked path, so nothing is written here.
        if (!picked.isEmpty()) txtPath->setText(picked);
    });
}

void frmPsql::cmdExecute_Click() {
    platform::trap(QStringLiteral("frmPsql, cmdExecute_Click"), [this] {
        using namespace basGlobal;
        basMisc::LogLine(QStringLiteral("Executing psql.exe..."));
        // For user amy, host db1, port 5432 and database sales this gives -U amy -h db1 -p 5432 -d
        // dbname='sales'. Without a port in the session the -p pair is left out.
        const QStringList args = psqllaunch::PsqlArguments(gUsername, txtHost->text(),
                                                           gConnection.ConnectionValue(QStringLiteral("PORT")),
                                                           txtDatabase->text(), chkDebug->isChecked());
        // The terminal starts whatever it is given and reports nothing back: a psql that is not
        // there is caught here, before the terminal opens and closes again.
        const QString psql = psqllaunch::FindProgram(txtPath->text());
        QString terminal = basMisc::ReadSetting(basMisc::settings::TerminalEmulator);
        // NotFound is a marker, not a program name. Clearing it makes FindProgram return empty,
        // which the test below takes as "no terminal".
        if (terminal == KxUtils::NotFound) terminal.clear();
        terminal = psqllaunch::FindProgram(terminal);
        // Stays the result when psql is not found, because Start is then skipped and the failure
        // branch at the end still has a code to report.
        int result = shell::ErrFileNotFound;
        // Applies only when psql was found. If both programs are missing, the user gets the
        // message about the executable path instead.
        if (!psql.isEmpty() && terminal.isEmpty()) {
            ui::MsgBox(QStringLiteral("No terminal emulator was found to run psql in. Please name one in the setting \"") +
                           QLatin1String(basMisc::settings::TerminalEmulator.name) + QStringLiteral("\"."),
                       ui::vbCritical, QStringLiteral("Error!"));
            basMisc::LogLine(QStringLiteral("Could not execute psql.exe: no terminal emulator found (setting \"") +
                             QLatin1String(basMisc::settings::TerminalEmulator.name) + QStringLiteral("\")."));
            return;
        }
        // The terminal receives -e, the psql path and then args, as a list, so a value with spaces
        // stays one argument. Success means the terminal started, not that psql connected.
        if (!psql.isEmpty()) result = shell::Start(terminal, psqllaunch::TerminalArguments(psql, args), QDir::homePath());
        if (!shell::Succeeded(result)) {
            ui::MsgBox(QStringLiteral("An error occured executing psql.exe. Please check the executable path."),
                       ui::vbCritical, QStringLiteral("Error!"));
            basMisc::LogLine(QStringLiteral("Could not execute psql.exe (Error: ") + QString::number(result) +
                             QStringLiteral(")."));
        }
    });
}
