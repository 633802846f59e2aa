/*
 * Builds the five-page migration wizard and drives it up to the run itself. Next opens the source
 * and lists its tables, then offers the ticked tables for data copying, then lists the foreign
 * keys whose two ends will be available; each of these steps reads what the previous one left in
 * the lists and in SourceCatalog. Migrate then shows the status page and hands control to
 * Migrate_Data, and OK leads back to the first page. Page changes go through bTabNav, which tells
 * a button's move from a click on a header, while m_running blocks navigation and closing during a
 * run.
 */
#include "frmMigration.h"
#include "SqlHelpers.h"
#include "Status.h"
#include "WizardPages.h"
#include "basGlobal.h"
#include "frmTypeMap.h"
#include "MakeControl.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/Twips.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace basMisc;

namespace {

// Prefix for the place names given to trap and reportError, so a reported error carries the form
// as well as the method.
const QString kWhere = QStringLiteral("frmMigration, ");
// Sizes in this form are in twips, 1440 to the inch: at 96 dots per inch 15 twips make one pixel,
// so the 465 of the side strip come to 31 pixels.
constexpr int tw(int t) { return forms::TwipsToPixels(t); }
constexpr int kWidth = 6930, kHeight = 4680;

QCheckBox* ticked(const QString& name, const QString& caption) {
    auto* c = MakeControl<QCheckBox>(name, QString(), caption);
    c->setChecked(true);
    return c;
}
// With secret set the box shows mask characters, but text() still returns what was typed, which is
// how dbConnect reads the password.
QLineEdit* edit(const QString& name, const QString& tip, bool secret = false) {
    auto* e = MakeControl<QLineEdit>(name, tip);
    if (secret) e->setEchoMode(QLineEdit::Password);
    return e;
}
// the second row of either source frame; the password box spans the columns left over
void loginRow(QGridLayout* g, QLineEdit* uid, QLineEdit* pwd, int pwdSpan) {
    // Row 0 belongs to the caller, which puts the file or the datasource there. The fields take
    // columns 0 to 3, and pwdSpan stretches the password box to the frame's right edge.
    g->addWidget(new QLabel(QStringLiteral("Username")), 1, 0);
    g->addWidget(uid, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Password")), 1, 2);
    g->addWidget(pwd, 1, 3, 1, pwdSpan);
}
// Giving the list as parent appends the item and makes the list its owner, so clear() also deletes
// it. The check state has to be set explicitly, because an item without one is drawn with no box
// even when it is checkable.
void addUnticked(QListWidget* l, const QString& text) {
    auto* it = new QListWidgetItem(text, l);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
}
// Returns nothing, so a void function can show the message and leave in one statement, as
// dbConnect does with "return error(...)".
void error(const QString& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error")); }

} // namespace

// Order matters here: the buttons are made first because page 0 lays out cmdBrowse, the signals
// are connected once the widgets they name exist, and Form_Load comes last because it touches the
// finished pages.
frmMigration::frmMigration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMigration"));
    setWindowTitle(QStringLiteral("Database Migration Wizard"));
    // Closing destroys the object, and with it the open source connection. Such a window has to be
    // created with new, and callers must not keep a plain pointer past its closing.
    setAttribute(Qt::WA_DeleteOnClose);

    picStrip = MakeControl<QLabel>(QStringLiteral("picStrip"), QString());
    picStrip->setFixedWidth(tw(465));
    picStrip->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f3a5f, stop:1 #6b8fb8);"));
    tabWizard = MakeControl<QTabWidget>(QStringLiteral("tabWizard"), QString());

    // the buttons outside the pages
    MakeButtons<frmMigration>(this, {
            {cmdBrowse, "cmdBrowse", "...", "Browse for the database to migrate", &frmMigration::cmdBrowse_Click},
            {cmdTypeMap, "cmdTypeMap", "&Edit Type Map", "Edit the data Type Map.", &frmMigration::cmdTypeMap_Click},
            {cmdPrevious, "cmdPrevious", "&Previous", "Move back a step.", &frmMigration::cmdPrevious_Click},
            {cmdNext, "cmdNext", "&Next", "Proceed to the next step.", &frmMigration::cmdNext_Click},
            {cmdMigrate, "cmdMigrate", "&Migrate db", "Start the database migration.", &frmMigration::cmdMigrate_Click},
            {cmdOK, "cmdOK", "&OK", "Accept the completed migration", &frmMigration::cmdOK_Click},
            {cmdStop, "cmdStop", "&Stop", "Stop the migration after the rows being copied.", &frmMigration::cmdStop_Click},
    });

    // Page 0: source and options
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* types = new QHBoxLayout;
        types->addWidget(new QLabel(QStringLiteral("Database Type")));
        types->addWidget(optType[0] = MakeControl<QRadioButton>(QStringLiteral("optType_0"), QStringLiteral("Migrate an MS Access Database"),
                                                                QStringLiteral("&Access")));
        types->addWidget(optType[1] = MakeControl<QRadioButton>(QStringLiteral("optType_1"), QStringLiteral("Migrate an ODBC Datasource"),
                                                                QStringLiteral("&ODBC")));
        // Has to agree with the frames below: Access is chosen, so fraODBC starts hidden. Setting
        // the state from code emits no clicked signal, so optType_Click does not run for this
        // first choice.
        optType[0]->setChecked(true);
        types->addStretch();
        v->addLayout(types);

        fraAccess = MakeControl<QGroupBox>(QStringLiteral("fraAccess"), QString(), QStringLiteral("Access Database"));
        auto* ga = new QGridLayout(fraAccess);
        txtFile = edit(QStringLiteral("txtFile"), QStringLiteral("Enter the filename of the database to migrate."));
        cmdBrowse->setFixedWidth(tw(400));
        txtUID[0] = edit(QStringLiteral("txtUID_0"), QStringLiteral("Enter a username for this database if required."));
        txtPWD[0] = edit(QStringLiteral("txtPWD_0"), QStringLiteral("Enter a password for this database if required."), true);
        ga->addWidget(new QLabel(QStringLiteral(".mdb File")), 0, 0);
        ga->addWidget(txtFile, 0, 1, 1, 3);
        ga->addWidget(cmdBrowse, 0, 4);
        // The browse button makes this grid five columns wide, so the password box spans columns 3
        // and 4. The ODBC frame has no such button and ends at column 3, hence its span of 1.
        loginRow(ga, txtUID[0], txtPWD[0], 2);

        fraODBC = MakeControl<QGroupBox>(QStringLiteral("fraODBC"), QString(), QStringLiteral("ODBC Database"));
        auto* go = new QGridLayout(fraODBC);
        cboDatasource = MakeControl<QComboBox>(QStringLiteral("cboDatasource"), QStringLiteral("Select a datasource to migrate"));
        txtUID[1] = edit(QStringLiteral("txtUID_1"), QStringLiteral("Enter a valid username for this datasource"));
        txtPWD[1] = edit(QStringLiteral("txtPWD_1"), QStringLiteral("Enter a valid password for this datasource"), true);
        go->addWidget(new QLabel(QStringLiteral("Datasource")), 0, 0);
        go->addWidget(cboDatasource, 0, 1, 1, 3);
        loginRow(go, txtUID[1], txtPWD[1], 1);
        fraODBC->hide();
        v->addWidget(fraAccess);
        v->addWidget(fraODBC);

        // All six options start ticked. They are read together in options(), so a new option needs
        // a box here and a line there.
        chkNotNull = ticked(QStringLiteral("chkNotNull"), QStringLiteral("Create columns as 'NOT NULL' where applicable"));
        chkIndexes = ticked(QStringLiteral("chkIndexes"), QStringLiteral("Create Indexes on Migrated Tables"));
        chkPrimaryKey = ticked(QStringLiteral("chkPrimaryKey"), QStringLiteral("Create Primary Keys on Migrated Tables"));
        chkLCaseTables = ticked(QStringLiteral("chkLCaseTables"), QStringLiteral("Convert Table Names to Lower Case"));
        chkLCaseColumns = ticked(QStringLiteral("chkLCaseColumns"), QStringLiteral("Convert Column Names to Lower Case"));
        chkLCaseIndexes = ticked(QStringLiteral("chkLCaseIndexes"), QStringLiteral("Convert Index/Key Names to Lower Case"));
        for (QCheckBox* c : {chkNotNull, chkIndexes, chkPrimaryKey, chkLCaseTables, chkLCaseColumns, chkLCaseIndexes}) v->addWidget(c);
        v->addStretch();
        tabWizard->addTab(page, QStringLiteral("Source"));
    }
    // Pages 1 to 3: the check lists
    const auto listPage = [&](QListWidget*& list, const QString& name, const QString& label, const QString& caption, int index,
                              const QString& tip, const QString& note) {
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        g->addWidget(new QLabel(label), 0, 0, 1, 2);
        // The list covers rows 1 to 3, while the two buttons take rows 1 and 2 beside it. Row 3
        // gets the stretch further down, so extra height lengthens the list and leaves the buttons
        // together at the top.
        g->addWidget(list = MakeControl<QListWidget>(name, QString()), 1, 0, 3, 1);
        const QString n = QString::number(index);
        g->addWidget(cmdSelect[size_t(index)] = MakeControl<QPushButton>(QStringLiteral("cmdSelect_") + n, tip, QStringLiteral("&Select All")), 1, 1);
        g->addWidget(cmdDeselect[size_t(index)] = MakeControl<QPushButton>(QStringLiteral("cmdDeselect_") + n, QString(), QStringLiteral("&Deselect All")), 2, 1);
        // The index is captured by value because the click comes long after this helper has
        // returned. It selects the list in cmdSelect_Click: 0 for tables, 1 for data, 2 for
        // foreign keys.
        connect(cmdSelect[size_t(index)], &QPushButton::clicked, this, [this, index] { cmdSelect_Click(index); });
        connect(cmdDeselect[size_t(index)], &QPushButton::clicked, this, [this, index] { cmdDeselect_Click(index); });
        g->setRowStretch(3, 1);
        if (!note.isEmpty()) {
            auto* l = new QLabel(note);
            l->setWordWrap(true);
            g->addWidget(l, 4, 0, 1, 2);
        }
        tabWizard->addTab(page, caption);
    };
    // The calls add the pages in order, giving tab positions 1, 2 and 3 after the source page.
    // cmdNext_Click and cmdPrevious_Click switch on these positions, so moving a page means
    // changing both.
    const QString allTables = QStringLiteral("Select all tables");
    listPage(lstTables, QStringLiteral("lstTables"), QStringLiteral("Tables to migrate:"), QStringLiteral("Tables"), 0, allTables, {});
    listPage(lstData, QStringLiteral("lstData"), QStringLiteral("Migrate data from:"), QStringLiteral("Data"), 1, allTables, {});
    listPage(lstForeignKeys, QStringLiteral("lstForeignKeys"), QStringLiteral("Foreign Keys:"), QStringLiteral("Foreign Keys"), 2,
             QStringLiteral("Select all foreign keys"),
             QStringLiteral("Note: There may be more Foreign Keys than are listed, these are just those eligible for Migration."));
    // Page 4: the run
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        txtStatus = MakeControl<QPlainTextEdit>(QStringLiteral("txtStatus"), QStringLiteral("Displays the status of the migration process"));
        txtStatus->setReadOnly(true);
        // Without wrapping, a long status message stays on one line and is reached with the
        // horizontal scroll bar.
        txtStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
        pbStatus = MakeControl<QProgressBar>(QStringLiteral("pbStatus"), QString());
        pbStatus->setValue(0);
        v->addWidget(txtStatus);
        v->addWidget(pbStatus);
        tabWizard->addTab(page, QStringLiteral("Status"));
    }

    // State for page 0: there is nothing to go back to, and Migrate stays off until the foreign
    // key page is reached. OK and Stop are hidden because they belong to the run.
    cmdPrevious->setEnabled(false);
    cmdMigrate->setEnabled(false);
    cmdOK->setDefault(true);
    cmdOK->hide();
    cmdOK->setEnabled(false);
    cmdStop->hide();

    auto* row = new QHBoxLayout;
    row->addWidget(cmdTypeMap);
    row->addStretch();
    for (QPushButton* b : {cmdPrevious, cmdNext, cmdMigrate, cmdOK, cmdStop}) row->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(tabWizard);
    right->addLayout(row);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(picStrip);
    outer->addLayout(right);

    wizard::ConnectPages(tabWizard, this, [this](int before) { tabWizard_Click(before); });
    // Uses clicked, not toggled: optType_Click checks the button itself, and setChecked emits no
    // clicked signal, so the handler cannot call itself through this connection.
    connect(optType[0], &QRadioButton::clicked, this, [this] { optType_Click(0); });
    connect(optType[1], &QRadioButton::clicked, this, [this] { optType_Click(1); });
    connect(txtStatus, &QPlainTextEdit::textChanged, this, &frmMigration::txtStatus_Change);

    Form_Load();
}

frmMigration::~frmMigration() = default;

void frmMigration::Form_Load() {
    platform::trap(kWhere + QStringLiteral("Form_Load"), [&] {
        LogLine(QStringLiteral("Loading Form: ") + objectName());
        // The same width and height are passed twice, once as the size and once as the second pair
        // of limits; both come from the constants above, so a change of size is made there.
        forms::SetTwipsSize(this, kWidth, kHeight, kWidth, kHeight);
        showPage(0);
        // the source type is what the wizard asks first, not the page strip
        (optType[1]->isChecked() ? optType[1] : optType[0])->setFocus();
    });
}



void frmMigration::closeEvent(QCloseEvent* e) {
    // The run lets window messages through; the window must not go while it works.
    if (m_running) {
        // Ignoring the event also keeps WA_DeleteOnClose from destroying the object while a method
        // of it is still on the call stack.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void frmMigration::showPage(int page) { wizard::ShowPage(tabWizard, bTabNav, page); }

// A click on a page header: only the buttons change the page.
void frmMigration::tabWizard_Click(int previousTab) { wizard::GuardPage(tabWizard, bTabNav, bTabRevert, previousTab); }

void frmMigration::optType_Click(int index) {
    platform::trap(kWhere + QStringLiteral("optType_Click"), [&] {
        // A real click has already checked the button; this covers a call from code. The two
        // buttons share a parent and are exclusive, so checking one unchecks the other.
        optType[size_t(index)]->setChecked(true);
        fraAccess->setVisible(index == 0);
        fraODBC->setVisible(index == 1);
        // Both kinds of source give their indexes and primary keys through the catalogue, and
        // foreign keys need the primary keys they reference: the choices stay the user's.
        chkIndexes->setChecked(true);
        chkPrimaryKey->setChecked(true);
        chkIndexes->setEnabled(true);
        chkPrimaryKey->setEnabled(true);
        // The datasource list is read only when ODBC is chosen, so picking Access never waits for
        // it.
        if (index != 1) return;
        // Listed afresh on every choice, so a datasource is never offered twice.
        cboDatasource->clear();
        // Has its own handler inside the trap so that a failing datasource lookup shows no error
        // box and the selection below still runs on the names already added.
        try {
            for (const QString& dsn : catalog::OdbcDatasources())
                if (dsn != basGlobal::gDatasource) cboDatasource->addItem(dsn);
        } catch (...) {
            // the list stays as far as it was filled
        }
        // With an empty list the current text stays empty, which dbConnect catches with its
        // message.
        if (cboDatasource->count() > 0) cboDatasource->setCurrentIndex(0);
    });
}

// The table list is emptied even if the dialog is cancelled, whereas the file name changes only
// when a file was picked.
void frmMigration::cmdBrowse_Click() {
    platform::trap(kWhere + QStringLiteral("cmdBrowse_Click"), [&] {
        lstTables->clear();
        const QString f = ui::OpenFileName(QString(), QStringLiteral("Access Databases (*.mdb *.accdb)|*.mdb;*.accdb"));
        if (!f.isEmpty()) txtFile->setText(f);
    });
}

// Opens the chosen source and fills the table list; returns 0 on success and 1 otherwise. The
// result starts at 1 and turns 0 only in the last statement, so a missing file name, an empty
// datasource or an error on the way all count as failure and keep the wizard on page 0.
int frmMigration::dbConnect() {
    int result = 1;
    platform::trap(kWhere + QStringLiteral("dbConnect"), [&] {
        // The previous source is given up before the new input is checked, so after a failed
        // attempt there is no open source, not the old one.
        m_source.reset();
        SourceCatalog.setActiveConnection(nullptr);
        if (optType[0]->isChecked()) {
            if (txtFile->text().isEmpty()) return error(QStringLiteral("You must select a database to migrate!"));
            BeginStatus(QStringLiteral("Opening and Examining Source Database..."));
            LogLine(QStringLiteral("Opening File: ") + txtFile->text());
            m_source = catalog::OpenAccessFile(txtFile->text());
        } else {
            if (cboDatasource->currentText().isEmpty()) return error(QStringLiteral("You must select a database to migrate!"));
            BeginStatus(QStringLiteral("Opening and Examining Source Database..."));
            LogLine(QStringLiteral("Opening DSN: ") + cboDatasource->currentText());
            m_source = catalog::OpenOdbcSource(cboDatasource->currentText(), txtUID[1]->text(), txtPWD[1]->text());
        }
        LogLine(QStringLiteral("Opened connection: ") + m_source->ConnectionString());
        LogLine(QStringLiteral("Provider: ") + m_source->Provider() + QStringLiteral(" v") + m_source->Version());
        // The catalogue holds a plain pointer to the source that m_source owns. It has to be set
        // before the loop below, which reads the tables through it.
        SourceCatalog.setActiveConnection(m_source.get());
        lstTables->clear();
        for (int i = 0; i < SourceCatalog.TableCount(); ++i) {
            const catalog::Table& t = SourceCatalog.Tables(i);
            // Other object types in the catalogue, such as views, are not offered. Tables start
            // unticked, so nothing is migrated unless the user asks for it.
            if (t.Type == QLatin1String("TABLE")) addUnticked(lstTables, t.Name);
        }
        EndStatus();
        result = 0;
    }, [] { EndStatus(); });
    return result;
}

// Rebuilds the data list from the tables ticked on page 1. With ten tables listed and three ticked
// it gets three entries, all unticked, because creating a table does not imply copying its rows.
// Ticks made here earlier are lost when the user goes back and comes forward again.
void frmMigration::Load_Data() {
    platform::trap(kWhere + QStringLiteral("Load_Data"), [&] {
        lstData->clear();
        for (int i = 0; i < lstTables->count(); ++i)
            if (lstTables->item(i)->checkState() == Qt::Checked) addUnticked(lstData, lstTables->item(i)->text());
    });
}

// Tells whether a table was chosen for creation, not whether its rows are copied: the tick is not
// looked at. The comparison is exact, including upper and lower case.
bool frmMigration::In_Data_List(const QString& name) {
    bool found = false;
    platform::trap(kWhere + QStringLiteral("In_Data_List"), [&] {
        for (int i = 0; i < lstData->count() && !found; ++i) found = lstData->item(i)->text() == name;
    });
    return found;
}

// Lists the foreign keys that can be created, so it relies on Load_Data having filled lstData. It
// catches errors itself instead of using trap, because a provider without foreign keys deserves a
// notice and not an error report; the wizard goes on to page 3 in either case.
void frmMigration::Load_ForeignKeys() {
    lstForeignKeys->clear();
    BeginStatus(QStringLiteral("Searching for Foreign Keys..."));
    try {
        // A table qualifies if this run is to create it or if the connected database already has
        // it.
        const auto eligible = [&](const QString& name) {
            const bool listed = In_Data_List(name);
            const bool there = ObjectExists(name, okTable) != 0;
            return listed || there;
        };
        for (int i = 0; i < SourceCatalog.TableCount(); ++i) {
            if (SourceCatalog.Tables(i).Type != QLatin1String("TABLE")) continue;
            const catalog::Table& t = SourceCatalog.Tables(i);
            for (const catalog::Key& k : t.Keys) {
                if (k.Type != catalog::adKeyForeign) continue;
                // Both ends must qualify. If orders was ticked and refers to customers, the key is
                // listed when customers was ticked too or already exists in the target, and left
                // out otherwise.
                if (!eligible(t.Name)) continue;
                if (eligible(k.RelatedTable)) addUnticked(lstForeignKeys, k.Name);
            }
        }
        EndStatus();
    } catch (const platform::Error& e) {
        // The status is ended before any message box opens, so the search is not shown as still
        // going on while the box waits.
        EndStatus();
        if (e.Number == platform::err::NotSupported) {
            LogLine(QStringLiteral("Foreign Keys are not supported with this provider."));
            ui::MsgBox(QStringLiteral("Foreign Keys are not supported with this provider."), ui::vbOKOnly | ui::vbInformation,
                       QStringLiteral("Warning"));
        } else {
            platform::reportError(e, kWhere + QStringLiteral("Load_ForeignKeys"));
        }
    } catch (const std::exception& e) {
        EndStatus();
        // reportError is given a platform::Error, so a standard exception is wrapped in one first,
        // its text decoded from the local 8-bit encoding.
        platform::reportError(platform::Error(platform::err::ProviderError, QString::fromLocal8Bit(e.what())),
                              kWhere + QStringLiteral("Load_ForeignKeys"));
    }
}

// Does the work of the page being left, then shows the next one. The lists are filled before the
// page change, so a page never appears with stale content, and page 3 is the one that switches
// Migrate on and Next off.
void frmMigration::cmdNext_Click() {
    if (m_running) return;  // while a run goes only Stop and the type map act
    platform::trap(kWhere + QStringLiteral("cmdNext_Click"), [&] {
        const auto go = [&](int page, bool migrate, bool next, bool previous) {
            showPage(page);
            cmdMigrate->setEnabled(migrate);
            cmdNext->setEnabled(next);
            cmdPrevious->setEnabled(previous);
        };
        bTabNav = true;
        switch (tabWizard->currentIndex()) {
        case 0:
            // Runs on each Next from page 0, so a changed file or datasource takes effect and the
            // table ticks start afresh.
            if (dbConnect() == 1) {
                // no page change follows, so a later click on a page header is not let through
                bTabNav = false;
                return;
            }
            go(1, false, true, true);
            break;
        case 1:
            Load_Data();
            go(2, false, true, true);
            break;
        case 2:
            Load_ForeignKeys();
            go(3, true, false, true);
            break;
        default: break;
        }
    });
}

// Clears the list of the page being left and keeps the one it returns to: going from page 3 to 2
// drops the foreign keys but leaves the data ticks as they were. Migrate is switched off on each
// step back, since the key list it needs is gone.
void frmMigration::cmdPrevious_Click() {
    if (m_running) return;
    platform::trap(kWhere + QStringLiteral("cmdPrevious_Click"), [&] {
        const auto go = [&](int page, bool previous) {
            showPage(page);
            cmdMigrate->setEnabled(false);
            cmdNext->setEnabled(true);
            cmdPrevious->setEnabled(previous);
        };
        bTabNav = true;
        switch (tabWizard->currentIndex()) {
        case 1: lstTables->clear(); go(0, false); break;
        case 2: lstData->clear(); go(1, true); break;
        case 3: lstForeignKeys->clear(); go(2, true); break;
        default: break;
        }
    });
}

// The navigation buttons are hidden before the run starts because window messages are still
// handled during it. Migrate_Data comes last, once the status page is showing, so its first lines
// are visible.
void frmMigration::cmdMigrate_Click() {
    if (m_running) return;
    platform::trap(kWhere + QStringLiteral("cmdMigrate_Click"), [&] {
        bTabNav = true;
        cmdNext->hide();
        cmdPrevious->hide();
        cmdMigrate->hide();
        // shown disabled: the run enables it, and binds it to Escape, when it ends normally
        cmdOK->setEnabled(false);
        cmdOK->show();
        showPage(4);
        Migrate_Data();
    });
}

// Ends a completed run and brings the wizard back to page 0 for another one. The test for an
// enabled button matters for calls from code, since OK is visible but disabled while the run
// works.
void frmMigration::cmdOK_Click() {
    if (m_running || !cmdOK->isEnabled()) return;
    platform::trap(kWhere + QStringLiteral("cmdOK_Click"), [&] {
        txtStatus->clear();
        bTabNav = true;
        cmdNext->setEnabled(true);
        cmdNext->show();
        cmdPrevious->show();
        cmdOK->hide();
        // Takes the key binding off again, so Escape has no effect from this button while it is
        // hidden.
        cmdOK->setShortcut(QKeySequence());
        cmdMigrate->show();
        cmdMigrate->setEnabled(false);
        showPage(0);
    });
}

// Only raises a flag: the run is further down the same call stack and has to notice it between
// batches, so rows already being copied are finished first.
void frmMigration::cmdStop_Click() { m_stop = true; }

void frmMigration::cmdSelect_Click(int index) {
    platform::trap(kWhere + QStringLiteral("cmdSelect_Click"), [&] {
        // Anything other than 0 or 1 means the foreign key list. cmdDeselect_Click uses the same
        // mapping, so the two must change together.
        QListWidget* l = index == 0 ? lstTables : index == 1 ? lstData : lstForeignKeys;
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Checked);
    });
}

void frmMigration::cmdDeselect_Click(int index) {
    platform::trap(kWhere + QStringLiteral("cmdDeselect_Click"), [&] {
        QListWidget* l = index == 0 ? lstTables : index == 1 ? lstData : lstForeignKeys;
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
    });
}

// Has no check for a running migration, so the type map can be opened during one.
void frmMigration::cmdTypeMap_Click() {
    platform::trap(kWhere + QStringLiteral("cmdTypeMap_Click"), [&] {
        forms::Show(forms::DefaultInstance<frmTypeMap>());
    });
}

// Keeps the log from growing without limit by retaining its tail. At 29,999 characters nothing
// happens; at 30,000 or more the last 30,000 are kept under a heading.
void frmMigration::txtStatus_Change() {
    if (m_inStatusChange) return;
    const QString text = txtStatus->toPlainText();
    if (text.size() < 30000) return;
    // setPlainText emits textChanged again, and the heading makes the new text longer than the
    // limit, so without this flag the method would call itself endlessly.
    m_inStatusChange = true;
    txtStatus->setPlainText(QStringLiteral("Log Truncated\r\n\r\n") + text.right(30000));
    m_inStatusChange = false;
}

// Appends one line to the log and makes it visible at once.
void frmMigration::statusLine(const QString& text) {
    // insertPlainText writes at the cursor and replaces a selection, so the cursor is moved first
    // in case the user has clicked or marked something in the log.
    txtStatus->moveCursor(QTextCursor::End);
    txtStatus->insertPlainText(text + QStringLiteral("\r\n"));
    // The insertion may have made txtStatus_Change replace the whole text, which puts the cursor
    // back at the start, so it is moved to the end again.
    txtStatus->moveCursor(QTextCursor::End);
    txtStatus->verticalScrollBar()->setValue(txtStatus->verticalScrollBar()->maximum());
    // Paints immediately instead of waiting for the event loop, which a busy run may not reach for
    // a while.
    txtStatus->repaint();
}

// Returns a copy of the ticks as they are now; boxes changed afterwards do not alter an Options
// value already handed out.
migration::Options frmMigration::options() const {
    migration::Options o;
    o.notNull = chkNotNull->isChecked();
    o.indexes = chkIndexes->isChecked();
    o.primaryKey = chkPrimaryKey->isChecked();
    o.lcaseTables = chkLCaseTables->isChecked();
    o.lcaseColumns = chkLCaseColumns->isChecked();
    o.lcaseIndexes = chkLCaseIndexes->isChecked();
    return o;
}
