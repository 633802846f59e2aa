/*
 * Edits three options kept in msysconf as the rows with config 101, 102 and 103. The constructor
 * builds the controls, connects their signals and runs Form_Load, which makes sure the table
 * exists and has an acceptable owner, then copies the stored values into the controls. After that
 * a change travels from a control's signal through its handler into an UPDATE. The flag m_loading
 * separates the two phases, since filling the controls raises the same signals as typing does. A
 * load that gives up sets gAbort, which Open reads to discard the window.
 */
#include "frmTunedb.h"
#include "MSysConf.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

frmTunedb::frmTunedb(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTunedb"));
    setWindowTitle(QStringLiteral("Tune db"));
    lblLocal = new QLabel(QStringLiteral("Allow local storage of UID and PWD:"), this);
    lblDelay = new QLabel(QStringLiteral("Background retrieval delay (seconds):"), this);
    lblCache = new QLabel(QStringLiteral("Background retrieval batch size (records):"), this);
    kxsLocal = new Kx_AdoSelector(this);
    kxsLocal->setObjectName(QStringLiteral("kxsLocal"));
    kxsLocal->setSelectorType(lstSelector);
    // The display list and the index list pair up by position: "No" goes with 0 and "Yes" with 1.
    // A change to one list needs the same change in the other.
    kxsLocal->setDisplayList(QStringLiteral("No;Yes;"));
    kxsLocal->setIndexList(QStringLiteral("0;1;"));
    txtDelay = new QLineEdit(this);
    txtDelay->setObjectName(QStringLiteral("txtDelay"));
    txtCache = new QLineEdit(this);
    txtCache->setObjectName(QStringLiteral("txtCache"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLocal, 0, 0);
    grid->addWidget(kxsLocal, 0, 1);
    grid->addWidget(lblDelay, 1, 0);
    grid->addWidget(txtDelay, 1, 1);
    grid->addWidget(lblCache, 2, 0);
    grid->addWidget(txtCache, 2, 1);
    // The 3150 twips are counted from the window's edge, while a column starts after the layout's
    // left margin, so the margin is taken off.
    grid->setColumnMinimumWidth(0, forms::TwipsToPixels(3150) - grid->contentsMargins().left());
    grid->setColumnStretch(1, 1);
    // the inputs keep room for their values ("Yes", "1000") however wide the labels' font
    grid->setColumnMinimumWidth(1, forms::TwipsToPixels(1095));

    connect(txtDelay, &QLineEdit::textChanged, this, [this] { txtDelay_Change(); });
    connect(txtCache, &QLineEdit::textChanged, this, [this] { txtCache_Change(); });
    connect(kxsLocal, &Kx_AdoSelector::ItemSelected, this,
            [this](const QString& item, const QString& text) { kxsLocal_ItemSelected(item, text); });
    // Runs last because it fills the controls created above. The signals are already connected by
    // now, so the fills do reach the handlers, and m_loading makes these return at once.
    Form_Load();
}

void frmTunedb::Open() {
    platform::trap(QStringLiteral("frmMain, mnuSystemTunedb_Click"), [] {
        frmTunedb* w = forms::DefaultInstance<frmTunedb>();
        // The load runs inside the constructor and cannot return a result, so it reports through
        // this global. It is set back to 0 here, or the next opening would be taken for a declined
        // one.
        if (basGlobal::gAbort != 0) {
            // the load was declined and closed the window: nothing to show
            basGlobal::gAbort = 0;
            delete w;
            return;
        }
        forms::Show(w);
    });
}

void frmTunedb::Form_Load() {
    // Declared outside the trapped body, so the flag stays set for the whole load and gets its
    // former value back on every way out, the early returns included.
    const QScopedValueRollback<bool> loading(m_loading, true);
    platform::trap(
        QStringLiteral("frmTunedb, Form_Load"),
        [this] {
            basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
            forms::SetTwipsSize(this, 4395, 1695, 4395, 1695);
            forms::SetDialogKeys(this, nullptr);
            // Zero means there is no such table; any other value is used by ownerTrusted as the
            // table's oid in pg_class.
            quint32 table = basMisc::ObjectExists(QStringLiteral("msysconf"), basMisc::okTable);
            if (table == 0) {
                if (ui::MsgBox(QStringLiteral("The MSysConf table does not exist. Do you want it to be created?"),
                               ui::vbExclamation | ui::vbOKCancel) != ui::vbOK) {
                    basGlobal::gAbort = -1;
                    forms::Unload(this);
                    return;
                }
                // The owner check sits in the other branch, so a table created here goes straight
                // on to being read.
                basSQL::CreateMSysConf();
            } else if (!ownerTrusted(table)) {
                ui::MsgBox(QStringLiteral("The MSysConf table belongs to another user; it is left unchanged."),
                           ui::vbExclamation | ui::vbOKOnly);
                basGlobal::gAbort = -1;
                forms::Unload(this);
                return;
            }
            kxsLocal->LoadList();
            basMisc::BeginStatus(QStringLiteral("Retrieving db Config data..."));
            for (int config : {101, 102, 103}) {
                ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT nvalue FROM msysconf WHERE Config = ") +
                                                        QString::number(config));
                // An option without a row leaves its control as it was and is not an error.
                if (!rs.EOF_()) {
                    const ado::Field value = rs.Fields(0);
                    if (config == 101) kxsLocal->SelectItem(value);
                    else (config == 102 ? txtDelay : txtCache)->setText(value.Text());
                }
                rs.Close();
            }
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// Asks the catalogue whether the table's owner is a superuser or the current user. Modern servers
// are asked through pg_roles, older ones through pg_user. The oid comes from an unsigned integer,
// so the text joined to the statement is digits only.
bool frmTunedb::ownerTrusted(quint32 table) const {
    const QString oid = QString::number(table);
    const QString sql =
        basGlobal::gServerProfile.modern()
            ? QStringLiteral("SELECT r.rolsuper OR r.rolname = current_user FROM pg_catalog.pg_class c "
                             "JOIN pg_catalog.pg_roles r ON r.oid = c.relowner WHERE c.oid = ") + oid +
                  QStringLiteral("::pg_catalog.oid")
            : QStringLiteral("SELECT u.usesuper OR u.usename = current_user FROM pg_class c, pg_user u "
                             "WHERE u.usesysid = c.relowner AND c.oid = ") + oid;
    ado::Recordset rs = basMisc::OpenLogged(sql);
    // No row, as when the owner is not found, gives an empty text, and that counts as a refusal
    // below. The boolean may be spelt "1", "t" or "true" in either letter case.
    const QString answer = rs.EOF_() ? QString() : rs.Fields(0).Text().toLower();
    rs.Close();
    return answer == QLatin1String("1") || answer == QLatin1String("t") || answer == QLatin1String("true");
}

// Each change is written at once, logged, shown and recorded like any change a window makes.
void frmTunedb::update(const QString& where, const QString& value, int config) {
    if (m_loading) return;
    platform::trap(where, [&] {
        // An emptied box is usually a step on the way to a new value, so nothing is sent and the
        // stored value stays. As textChanged fires at each edit, typing 15 writes 1 first and then
        // 15.
        if (value.isEmpty()) return;
        if (!KxUtils::instance().Validate(value, KxUtils::vdtInteger, true)) return;
        basMisc::ExecuteChange(QStringLiteral("UPDATE msysconf SET nvalue = ") + basMisc::QuoteLiteral(value) +
                               QStringLiteral(" WHERE config = ") + QString::number(config));
    });
}

void frmTunedb::txtDelay_Change() { update(QStringLiteral("frmTunedb, txtDelay_Change"), txtDelay->text(), 102); }

void frmTunedb::txtCache_Change() { update(QStringLiteral("frmTunedb, txtCache_Change"), txtCache->text(), 103); }

void frmTunedb::kxsLocal_ItemSelected(const QString& Item, const QString&) {
    // SelectItem in the load can raise this signal too. The integer check of update is not
    // repeated here, since the item comes from the selector's own fixed list.
    if (m_loading) return;
    platform::trap(QStringLiteral("frmTunedb, kxsLocal_ItemSelected"), [&] {
        basMisc::ExecuteChange(QStringLiteral("UPDATE msysconf SET nvalue = ") + basMisc::QuoteLiteral(Item) +
                               QStringLiteral(" WHERE config = 101"));
    });
}
