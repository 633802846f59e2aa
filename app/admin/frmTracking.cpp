/*
 * Shows the revision log in a grid and edits two rows of corvane_param: param_id 2, whether
 * tracking is on, and param_id 3, the last release version. Form_Load reads both rows into the
 * controls, and the controls' own signals carry the values on into gTracking and gTrackVer. The
 * same handlers write user edits back to the table, so m_filling tells a load from an edit and
 * m_superuser keeps other users from writing. The log itself is opened for superusers only, and
 * clearing it closes and reopens rsLog to refresh the grid.
 */
#include "frmTracking.h"
#include "SqlText.h"
#include "Statements.h"
#include "ServerChecks.h"
#include "Status.h"
#include "UpgradeScript.h"
#include "basGlobal.h"
#include "controls/grid/DataGrid.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmUpgrade.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Prefix of the names given to trap, which become for example "frmTracking, Form_Load".
const QString kWhere = QStringLiteral("frmTracking, ");
}

frmTracking::frmTracking(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTracking"));
    setWindowTitle(QStringLiteral("Revision Tracking"));
    auto* top = new QVBoxLayout(this);
    grdLog = new DataGrid(this);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    grdLog->setViewTools(false);
    grdLog->setHeaderText(QStringLiteral("Timestamp;Username;Version;Query"));
    // Widths pair with the headings by position, so Query gets 6000. Both lists must keep the same
    // number of entries.
    grdLog->setColumnWidths(QStringLiteral("2000;1440;1000;6000"));
    top->addWidget(grdLog, 1);

    auto* fraOptions = new QGroupBox(QStringLiteral("Options"), this);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto* grid = new QGridLayout(fraOptions);
    grid->addWidget(new QLabel(QStringLiteral("Enable Tracking"), fraOptions), 0, 0);
    kxsTracking = new Kx_AdoSelector(fraOptions);
    kxsTracking->setObjectName(QStringLiteral("kxsTracking"));
    kxsTracking->setToolTip(QStringLiteral("Select whether or not to use Revision Tracking."));
    kxsTracking->setSelectorType(lstSelector);
    kxsTracking->setDisplayList(QStringLiteral("Yes;No;"));
    // The codes pair with the display texts by position: "Yes" stands for Y and "No" for N. The
    // codes are what param_value holds and what kxsTracking_ItemSelected compares, so the two
    // lists must change together.
    kxsTracking->setIndexList(QStringLiteral("Y;N;"));
    kxsTracking->setMinimumWidth(forms::TwipsToPixels(1050));
    grid->addWidget(kxsTracking, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Last Release Version"), fraOptions), 1, 0);
    txtTracking = new QLineEdit(fraOptions);
    txtTracking->setObjectName(QStringLiteral("txtTracking"));
    txtTracking->setToolTip(QStringLiteral("Set the Version number of the last software release."));
    txtTracking->setMinimumWidth(forms::TwipsToPixels(1050));
    grid->addWidget(txtTracking, 1, 1);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Upgrade Script"), fraOptions);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdGenerate->setToolTip(QStringLiteral("Generate an Auto Upgrade SQL Script in PostgreSQL pg_dump format."));
    cmdClearLog = new QPushButton(QStringLiteral("&Clear Tracking Log"), fraOptions);
    cmdClearLog->setObjectName(QStringLiteral("cmdClearLog"));
    cmdClearLog->setToolTip(QStringLiteral("Delete all records from the tracking log."));
    grid->addWidget(cmdGenerate, 0, 2, 2, 1);
    grid->addWidget(cmdClearLog, 0, 3, 2, 1);
    top->addWidget(fraOptions);

    // Connected before Form_Load, because the load relies on these handlers to set the session's
    // tracking values.
    connect(kxsTracking, &Kx_AdoSelector::ItemSelected, this,
            [this](const QString& item, const QString& text) { kxsTracking_ItemSelected(item, text); });
    connect(txtTracking, &QLineEdit::textChanged, this, [this] { txtTracking_Change(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClearLog, &QPushButton::clicked, this, [this] { cmdClearLog_Click(); });
    Form_Load();
}

void frmTracking::Form_Load() {
    basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
    forms::SetTwipsSize(this, 6750, 5130);
    platform::trap(
        kWhere + QStringLiteral("Form_Load"),
        [&] {
            // The log holds password verifiers: the server lets only superusers read it, and
            // only they change the options.
            m_superuser = basMisc::SuperUser();
            // The handlers test m_superuser again before they write, since filling the controls
            // from code raises their signals even when they are disabled.
            for (QWidget* w : std::initializer_list<QWidget*>{kxsTracking, txtTracking, cmdGenerate, cmdClearLog})
                w->setEnabled(m_superuser);
            txtTracking->setReadOnly(!m_superuser);
            basMisc::BeginStatus(QStringLiteral("Loading Revision Tracking Options..."));
            // Closes a log left open by an earlier load before openLog assigns a new recordset.
            if (rsLog.IsOpen()) rsLog.Close();
            if (m_superuser) openLog();
            // Filling the options takes them into the session; it writes nothing back.
            m_filling = true;
            ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT param_value FROM corvane_param WHERE param_id = 2"));
            kxsTracking->LoadList();
            // The list is loaded first so that there is an item to select. A selection signal
            // raised here sets gTracking, while m_filling holds back the UPDATE.
            kxsTracking->SelectItem(rs.Fields(QStringLiteral("param_value")).Value());
            rs.Close();
            rs = basMisc::OpenLogged(QStringLiteral("SELECT param_value FROM corvane_param WHERE param_id = 3"));
            // If the text changes, txtTracking_Change runs within this call and sets gTrackVer
            // without writing to the table.
            txtTracking->setText(rs.Fields(QStringLiteral("param_value")).Text());
            rs.Close();
            m_filling = false;
            basMisc::EndStatus();
            if (!m_superuser)
                ui::MsgBox(QStringLiteral("Only superusers can read the revision log or change the tracking options. "
                                          "The options are shown read-only."),
                           ui::vbOKOnly | ui::vbInformation, QStringLiteral("Revision Tracking"));
        },
        [this] {
            // An error during the fill skips the reset above. Without this one the flag would stay
            // set, and later edits would change the session but not the table.
            m_filling = false;
            basMisc::EndStatus();
        });
}

// Has no trap of its own, so an error goes to the caller's trap. SELECT * leaves the column order
// to the table while the headings are fixed in the constructor, so a change to the table's columns
// must be matched there.
void frmTracking::openLog() {
    rsLog = basMisc::OpenLogged(QStringLiteral("SELECT * FROM corvane_rev_log"));
    grdLog->setRecordset(rsLog);
}

// The session flag follows the choice in all cases; the table is updated only for a superuser's
// own edit. Choosing "Yes" passes Y, which sets gTracking to true and stores Y in the row with
// param_id 2.
void frmTracking::kxsTracking_ItemSelected(const QString& Item, const QString&) {
    platform::trap(kWhere + QStringLiteral("kxsTracking_ItemSelected"), [&] {
        basGlobal::gTracking = Item == QLatin1String("Y");
        if (m_filling || !m_superuser) return;
        basMisc::ExecuteLogged(QStringLiteral("UPDATE corvane_param SET param_value = ") + basMisc::QuoteLiteral(Item) +
                               QStringLiteral(" WHERE param_id = 2"));
    });
}

void frmTracking::txtTracking_Change() {
    platform::trap(kWhere + QStringLiteral("txtTracking_Change"), [&] {
        const QString text = txtTracking->text();
        // Runs on each keystroke, so unfinished text is normal. Text that fails either check is
        // dropped silently, leaving both the table and gTrackVer at the last valid version.
        if (!KxUtils::instance().Validate(text, KxUtils::vdtNumeric, true)) return;
        double value = 0;
        if (!upgrade::ParseVersion(text, value)) return;
        // The row keeps the text as typed, not the parsed number, so "7.10" is not shortened to
        // 7.1.
        if (!m_filling && m_superuser)
            basMisc::ExecuteLogged(QStringLiteral("UPDATE corvane_param SET param_value = ") + basMisc::QuoteLiteral(text) +
                                   QStringLiteral(" WHERE param_id = 3"));
        // Reached only after the UPDATE, if there was one, has succeeded. The cast loses
        // precision: 7.1 becomes about 7.0999999, so comparing it with a double 7.1 for equality
        // fails.
        basGlobal::gTrackVer = float(value);
    });
}

void frmTracking::cmdClearLog_Click() {
    platform::trap(
        kWhere + QStringLiteral("cmdClearLog_Click"),
        [&] {
            // Two questions must be passed before anything is deleted. A No to either leaves
            // before BeginStatus, so there is no status to end.
            if (ui::MsgBox(QStringLiteral("Clearing the Tracking Log will prevent you from creating upgrade scripts. \r\n"
                                          "Do you wish to continue?"),
                           ui::vbYesNo | ui::vbInformation, QStringLiteral("Clear Tracking Log")) == ui::vbNo)
                return;
            if (ui::MsgBox(QStringLiteral("Clearing the Tracking Log cannot be undone.\r\nAre you sure you wish to continue?"),
                           ui::vbYesNo | ui::vbExclamation, QStringLiteral("Clear Tracking Log")) == ui::vbNo)
                return;
            basMisc::BeginStatus(QStringLiteral("Clearing Tracking Log..."));
            basMisc::ExecuteLogged(QStringLiteral("DELETE FROM corvane_rev_log"));
            // read again as it was first read, logged like every statement
            if (rsLog.IsOpen()) {
                // The open recordset was read before the DELETE, so it is closed and queried anew,
                // and the grid is given the new one.
                rsLog.Close();
                openLog();
            } else {
                grdLog->setRecordset(rsLog);
            }
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmTracking::cmdGenerate_Click() {
    // Passes nothing to frmUpgrade and makes no check of its own; the button is enabled only for
    // superusers.
    platform::trap(kWhere + QStringLiteral("cmdGenerate_Click"), [] { forms::Show(forms::DefaultInstance<frmUpgrade>()); });
}
