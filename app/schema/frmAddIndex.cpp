/*
 * Gathers a table, an index name, ticked columns and an access method into one IndexDefinition,
 * from which both the preview and the final statement are generated. FillChoices loads the tables
 * into two combo boxes that run in parallel, one with names and one hidden with their identifiers.
 * Picking a table looks up its identifier at the same position and loads its columns. The other
 * inputs only refresh the preview.
 */
#include "frmAddIndex.h"
#include "Statements.h"
#include "Status.h"
#include "SystemFilter.h"
#include "basGlobal.h"
#include "frmIndexes.h"
#include "platform/err/Err.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

frmAddIndex::frmAddIndex(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddIndex"), QStringLiteral("Create Index"), 4890, 3285, QStringLiteral("Creating Index...")},
                   parent) {
    cboTables = new QComboBox(this);
    cboTables->setObjectName(QStringLiteral("cboTables"));
    cboTables->setToolTip(QStringLiteral("Select a table to Index"));
    form()->addRow(QStringLiteral("Table to Index:"), cboTables);
    cboTableoid = new QComboBox(this);
    cboTableoid->setObjectName(QStringLiteral("cboTableoid"));
    cboTableoid->hide();

    txtIndexName = new QLineEdit(this);
    txtIndexName->setObjectName(QStringLiteral("txtIndexName"));
    txtIndexName->setToolTip(QStringLiteral("Enter a name for the Index"));
    form()->addRow(QStringLiteral("Index name:"), txtIndexName);

    lstColumns = new QListWidget(this);
    lstColumns->setObjectName(QStringLiteral("lstColumns"));
    lstColumns->setToolTip(QStringLiteral("Select the columns to include in the Index"));
    form()->addRow(QStringLiteral("Columns to Index:"), lstColumns);

    chkUnique = new QCheckBox(QStringLiteral("Unique Index?"), this);
    chkUnique->setObjectName(QStringLiteral("chkUnique"));
    chkUnique->setToolTip(QStringLiteral("Will only unique values be present?"));
    chkUnique->setLayoutDirection(Qt::RightToLeft);   // the caption stands left of the box
    auto* uniqueRow = new QHBoxLayout;
    uniqueRow->addWidget(chkUnique);
    uniqueRow->addStretch(1);
    form()->addRow(uniqueRow);

    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setToolTip(QStringLiteral("Select the type of Index to create"));
    form()->addRow(QStringLiteral("Index Type:"), cboType);

    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create Index"), QStringLiteral("Build the new Index"),
                                [this] { cmdCreate_Click(); });

    // `activated` fires only when the user picks an entry, so filling or resetting the combo in
    // code does not query for columns. The signals connected below also fire on changes made by
    // code.
    connect(cboTables, &QComboBox::activated, this, [this] { cboTables_Click(); });
    connect(txtIndexName, &QLineEdit::textChanged, this, [this] { txtIndexName_Change(); });
    // itemChanged reports a changed tick, which merely selecting a row does not.
    connect(lstColumns, &QListWidget::itemChanged, this, [this] { lstColumns_Click(); });
    connect(chkUnique, &QCheckBox::toggled, this, [this] { chkUnique_Click(); });
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboType_Click(); });
    Form_Load();
}

// Only user tables are offered: there is no show-system choice here.
void frmAddIndex::FillChoices() {
    cboTables->clear();
    cboTableoid->clear();
    // The table combo has just been cleared, so the name goes back to the bare suffix "_idx" until
    // a table is picked.
    txtIndexName->setText(cboTables->currentText() + QStringLiteral("_idx"));
    basMisc::BeginStatus(QStringLiteral("Retrieving table names..."));
    {
        // corvane_tables has a row for each column, as the query in cboTables_Click shows.
        // DISTINCT ON cuts that to one row per table name, and PostgreSQL requires the ORDER BY to
        // begin with the same expression.
        ado::Recordset rs = basMisc::OpenLogged(
            QStringLiteral("SELECT DISTINCT ON(table_name) table_oid, table_name FROM corvane_tables WHERE ") +
            schema::SystemConditions(QStringLiteral("table_name"), QStringLiteral("table_oid")) + QStringLiteral(" ORDER BY table_name"));
        const long long n = rs.rowCount();
        for (long long r = 0; r < n; ++r) {
            // Name and identifier are added in the same pass, so entry r of one combo belongs to
            // entry r of the other. Sorting or filtering just one of them would break the lookup.
            cboTables->addItem(rs.cellText(r, 1));
            cboTableoid->addItem(rs.cellText(r, 0));
        }
        if (rs.IsOpen()) rs.Close();
    }
    // nothing picked until the user picks a table
    cboTables->setCurrentIndex(-1);
    cboTableoid->setCurrentIndex(-1);
    cboType->clear();
    cboType->addItems(schema::IndexMethods(basGlobal::gServerProfile.modern()));
    cboType->setCurrentIndex(0);
    basMisc::EndStatus();
}

// Picking a table proposes its name for the index and lists its columns afresh, unticked.
void frmAddIndex::cboTables_Click() {
    platform::trap(
        where(QStringLiteral("cboTables_Click")),
        [this] {
            const int i = cboTables->currentIndex();
            if (i < 0) return;
            // Must come before the query, which takes the table's identifier from this hidden
            // combo's current text.
            cboTableoid->setCurrentIndex(i);
            lstColumns->clear();
            txtIndexName->setText(cboTables->currentText() + QStringLiteral("_idx"));
            basMisc::BeginStatus(QStringLiteral("Retrieving column names..."));
            // PostgreSQL numbers a table's own columns from 1 and its system columns below zero,
            // so the position test leaves the latter out.
            ado::Recordset rs = basMisc::OpenLogged(
                QStringLiteral("SELECT column_name FROM corvane_tables WHERE column_position > 0 AND table_oid = ") +
                    schema::OidConstant(cboTableoid->currentText().toUInt()) + QStringLiteral(" ORDER BY column_name"),
                ado::adOpenDynamic);
            const QSignalBlocker quiet(lstColumns);   // one preview for the whole list
            const long long n = rs.rowCount();
            for (long long r = 0; r < n; ++r) {
                // Passing the list as parent appends the item and gives the list ownership.
                // Setting a check state is what makes the tick box appear.
                auto* item = new QListWidgetItem(rs.cellText(r, 0), lstColumns);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            if (rs.IsOpen()) rs.Close();
            basMisc::EndStatus();
            // Needed even though setting the name can refresh the preview: that happens before the
            // columns are loaded, and not at all if the name stays the same.
            Gen_SQL();
        },
        [] { basMisc::EndStatus(); });
}

schema::IndexDefinition frmAddIndex::Definition() const {
    schema::IndexDefinition d;
    d.name = txtIndexName->text();
    d.table = cboTables->currentIndex() < 0 ? QString() : cboTables->currentText();
    // Columns are taken in list order, which is by name, not in the order they were ticked.
    // Ticking "b" and then "a" gives a, b, and column order matters in a multi-column index.
    for (int i = 0; i < lstColumns->count(); ++i)
        if (lstColumns->item(i)->checkState() == Qt::Checked) d.columns << lstColumns->item(i)->text();
    d.unique = chkUnique->isChecked();
    d.method = cboType->currentText();
    return d;
}

// No refusal check is made here, so a half-filled form can be previewed.
QString frmAddIndex::PreviewSQL() const { return schema::CreateIndexStatement(Definition(), true); }

std::optional<QString> frmAddIndex::BuildStatement() {
    // One snapshot serves both the check and the statement, so what was checked is exactly what is
    // written.
    const schema::IndexDefinition d = Definition();
    const QString refusal = schema::IndexRefusal(d);
    if (!refusal.isEmpty()) return Refuse(refusal);
    return schema::CreateIndexStatement(d);
}

void frmAddIndex::RefreshBrowser() { RefreshBrowserOf<frmIndexes>(); }
