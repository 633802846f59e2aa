/*
 * Shows the tables of the connected database as a tree and maps each table node back to its row in
 * the result that produced it. buildControls creates the buttons, the system boxes and one details
 * frame per kind of object. cmdRefresh_Click drops the cached recordsets, queries the list again
 * and rebuilds the tree together with m_tables, which maps a table's OID to its row in rsTables.
 * tableOf depends on both, so rsTables stays open after the tree is filled. Child recordsets are
 * kept per table in m_children until the next refresh or unload.
 */
#include "frmTables.h"
#include "CatalogText.h"
#include "DetailsForm.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "TableQueries.h"
#include "TableText.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The node pictures: a coloured disc with the kind's letter.
QIcon nodePicture(const QColor& colour, const QString& letter) {
    // The pixmap starts transparent, so only the disc shows against the tree's background.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // The 14 pixel circle starts at 1,1 and so leaves a pixel free on each side of the 16 pixel
    // picture, which keeps the outline from being cut off.
    p.drawEllipse(1, 1, 14, 14);
    QFont f = p.font();
    // The size is given in pixels rather than points, so the letter fits the fixed 16 pixel
    // picture whatever the screen resolution.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pm);
}

} // namespace

// Gives the name in the form SQL statements need. Schema and name are quoted separately with the
// dot between them, because quoting sales.orders as a whole would name one table with a dot in its
// name. An unqualified table is left to the server's search path.
QString frmTables::TableInfo::quoted() const {
    if (qualified) return basMisc::QuoteIdent(schema) + QLatin1Char('.') + basMisc::QuoteIdent(name);
    return basMisc::QuoteIdent(name);
}

frmTables::frmTables(QWidget* parent)
    : TreeBrowser(QStringLiteral("frmTables"), QStringLiteral("Tables"), QStringLiteral("Browse the table and column definitions"),
                  QStringLiteral("mnuCTXTables"), parent) {
    // The controls have to exist before Form_Load runs.
    buildControls();
    Form_Load();
}

frmTables::~frmTables() { Form_Unload(); }

void frmTables::buildControls() {
    // One row per button. The first member is a reference to the form's own pointer, so the loop
    // below fills cmdAddTable and the others directly; the handler is a member function pointer.
    const struct {
        QPushButton*& button;
        const char *name, *caption, *tip;
        void (frmTables::*handler)();
    } buttons[] = {
        {cmdAddTable, "cmdAddTable", "&Create Table", "Create a new table", &frmTables::cmdAddTable_Click},
        {cmdRenTable, "cmdRenTable", "&Rename Table", "Rename the selected table", &frmTables::cmdRenTable_Click},
        {cmdDropTable, "cmdDropTable", "&Drop Table", "Drop the selected table", &frmTables::cmdDropTable_Click},
        {cmdData, "cmdData", "View Da&ta", "View the data in the selected table", &frmTables::cmdData_Click},
        {cmdRenColumn, "cmdRenColumn", "Re&name Column", "Rename the selected column", &frmTables::cmdRenColumn_Click},
        {cmdAddColumn, "cmdAddColumn", "&Add Column", "Add a new column to the selected table.", &frmTables::cmdAddColumn_Click},
        {cmdComment, "cmdComment", "&Edit Comment", "Edit the comment for the selected object.", &frmTables::cmdComment_Click},
        {cmdRefresh, "cmdRefresh", "Re&fresh", "Reload the table definitions from the database", &frmTables::cmdRefresh_Click},
    };
    // The handler is copied into the lambda as h, because the buttons array is gone by the time a
    // click arrives.
    for (const auto& b : buttons)
        b.button = addButton(QString::fromLatin1(b.name), QString::fromLatin1(b.caption), QString::fromLatin1(b.tip),
                             [this, h = b.handler] { (this->*h)(); });
    // Both boxes reload the whole tree when clicked. The state of chkTables goes into the table
    // list query.
    chkTables = addSystemBox(QStringLiteral("chkTables"), QStringLiteral("Tables"), QStringLiteral("Select to view system tables"),
                             [this] { chkTables_Click(); });
    chkFields = addSystemBox(QStringLiteral("chkFields"), QStringLiteral("Columns"), QStringLiteral("Select to view system columns"),
                             [this] { chkFields_Click(); });

    // The order of the pictures matters, since nodes are added with a picture number: the root
    // below uses 1 and the tables 2. Inserting a picture in front would shift the ones after it.
    trvBrowser->setImages({nodePicture(QColor(0x40, 0x60, 0xa0), QStringLiteral("D")), nodePicture(QColor(0x30, 0x80, 0x40), QStringLiteral("T")),
                           nodePicture(QColor(0x70, 0x70, 0x70), QStringLiteral("F")), nodePicture(QColor(0xb0, 0x70, 0x10), QStringLiteral("C")),
                           nodePicture(QColor(0x90, 0x30, 0x90), QStringLiteral("O")), nodePicture(QColor(0xb0, 0x20, 0x20), QStringLiteral("P")),
                           nodePicture(QColor(0x20, 0x80, 0x90), QStringLiteral("U"))});
    // Children are loaded on expansion rather than during the refresh, so a database with many
    // tables does not need a round of child queries for each.
    connect(trvBrowser, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { trvBrowser_Expand(n); });

    // Each addFrame call points f at the new frame's layout, and the boxes that follow are added
    // to it. A box therefore has to stand after its own frame and before the next.
    QFormLayout* f = nullptr;
    fraTable = addFrame(QStringLiteral("Table Details"), QStringLiteral("fraTable"), f);
    txtOID = details::LineBox(f, QStringLiteral("OID"), QStringLiteral("txtOID"));
    txtOwner = details::LineBox(f, QStringLiteral("Owner"), QStringLiteral("txtOwner"));
    txtPermissions = details::LineBox(f, QStringLiteral("ACL"), QStringLiteral("txtPermissions"));
    txtRows = details::LineBox(f, QStringLiteral("Rows"), QStringLiteral("txtRows"));
    txtIndexes = details::LineBox(f, QStringLiteral("Indexes?"), QStringLiteral("txtIndexes"));
    txtRules = details::LineBox(f, QStringLiteral("Rules?"), QStringLiteral("txtRules"));
    txtShared = details::LineBox(f, QStringLiteral("Shared?"), QStringLiteral("txtShared"));
    txtTriggers = details::LineBox(f, QStringLiteral("Triggers?"), QStringLiteral("txtTriggers"));
    txtPrimaryKey = details::LineBox(f, QStringLiteral("Primary Key?"), QStringLiteral("txtPrimaryKey"));
    txtComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtComments"));

    fraColumn = addFrame(QStringLiteral("Column Details"), QStringLiteral("fraColumn"), f);
    txtColOID = details::LineBox(f, QStringLiteral("OID"), QStringLiteral("txtColOID"));
    txtNumber = details::LineBox(f, QStringLiteral("Number"), QStringLiteral("txtNumber"));
    txtLength = details::LineBox(f, QStringLiteral("Length"), QStringLiteral("txtLength"));
    txtType = details::LineBox(f, QStringLiteral("Type"), QStringLiteral("txtType"));
    txtNotNull = details::LineBox(f, QStringLiteral("Not Null"), QStringLiteral("txtNotNull"));
    txtDefault = details::LineBox(f, QStringLiteral("Default"), QStringLiteral("txtDefault"));
    txtColComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtColComments"));

    fraCheck = addFrame(QStringLiteral("Check Details"), QStringLiteral("fraCheck"), f);
    txtCheckOID = details::LineBox(f, QStringLiteral("Check OID"), QStringLiteral("txtCheckOID"));
    txtCheckDefinition = details::TextBox(f, QStringLiteral("Check Definition"), QStringLiteral("txtCheckDefinition"));
    txtCheckComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtCheckComments"));

    fraForeign = addFrame(QStringLiteral("Foreign Key Details"), QStringLiteral("fraForeign"), f);
    txtForeignOID = details::LineBox(f, QStringLiteral("Trigger OID"), QStringLiteral("txtForeignOID"));
    txtForeignTable = details::LineBox(f, QStringLiteral("Foreign Table"), QStringLiteral("txtForeignTable"));
    txtLocalColumns = details::TextBox(f, QStringLiteral("Local Columns"), QStringLiteral("txtLocalColumns"));
    txtForeignColumns = details::TextBox(f, QStringLiteral("Foreign Columns"), QStringLiteral("txtForeignColumns"));
    txtForeignComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtForeignComments"));

    fraPrimary = addFrame(QStringLiteral("Primary Key Details"), QStringLiteral("fraPrimary"), f);
    txtPrimaryOID = details::LineBox(f, QStringLiteral("Index OID"), QStringLiteral("txtPrimaryOID"));
    txtPrimaryColumns = details::TextBox(f, QStringLiteral("Columns"), QStringLiteral("txtPrimaryColumns"));
    txtPrimaryComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtPrimaryComments"));

    fraUnique = addFrame(QStringLiteral("Unique Constraint Details"), QStringLiteral("fraUnique"), f);
    txtUniqueOID = details::LineBox(f, QStringLiteral("Index OID"), QStringLiteral("txtUniqueOID"));
    txtUniqueColumns = details::TextBox(f, QStringLiteral("Columns"), QStringLiteral("txtUniqueColumns"));
    txtUniqueComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtUniqueComments"));
    FinishControls();
}

// Lets go of the cached recordsets, also from the destructor. Calling it twice does nothing more,
// because the first call leaves the recordsets empty and the map cleared.
void frmTables::Form_Unload() {
    auto release = [](ado::Recordset& rs) {
        // Errors on closing are swallowed here: an exception leaving the destructor would end the
        // program, and one failed close must not keep the remaining recordsets from being
        // released.
        try {
            if (rs.IsOpen()) rs.Close();
        } catch (...) {
        }
        // Assigned even when the close failed, so the member no longer refers to the old
        // recordset.
        rs = ado::Recordset();
    };
    release(rsTables);
    for (auto& [oid, c] : m_children)
        for (ado::Recordset* rs : {&c.rsColumns, &c.rsChecks, &c.rsForeignKeys, &c.rsPrimaryKeys, &c.rsUniques}) release(*rs);
    m_children.clear();
}

void frmTables::chkTables_Click() {
    platform::trap(QStringLiteral("frmTables, chkTables_Click"), [this] { cmdRefresh_Click(); });
}

void frmTables::chkFields_Click() {
    platform::trap(QStringLiteral("frmTables, chkFields_Click"), [this] { cmdRefresh_Click(); });
}

// Used by a refresh. Unlike Form_Unload it lets a failing Close throw, so the error reaches the
// trap in cmdRefresh_Click.
void frmTables::closeCached() {
    for (auto& [oid, c] : m_children)
        for (ado::Recordset* rs : {&c.rsColumns, &c.rsChecks, &c.rsForeignKeys, &c.rsPrimaryKeys, &c.rsUniques})
            if (rs->IsOpen()) rs->Close();
    m_children.clear();
    if (rsTables.IsOpen()) rsTables.Close();
}

namespace {
// Finds a column's position by name, ignoring case. A missing column throws instead of returning
// -1, so a result of the wrong shape stops the refresh before any row is read. The row loop can
// then use plain numbers rather than search by name for each cell.
int fieldIndex(const ado::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    throw platform::Error(platform::err::ItemNotFound, QStringLiteral("Item cannot be found in the collection: ") + name);
}

} // namespace

// Rebuilds everything the form shows. The order is fixed: close the old recordsets, read version
// and search path, start the list query, clear the tree, wait for the result, then add the nodes.
void frmTables::cmdRefresh_Click() {
    platform::trap(
        QStringLiteral("frmTables, cmdRefresh_Click"),
        [this] {
            fraDetails->HideAll();
            // Paints at once, since the event loop does not get to run while the queries below
            // hold this thread.
            repaint();
            showDatasource(basGlobal::gConnection.ConnectionTimeout());
            basMisc::BeginStatus(QStringLiteral("Retrieving Table Definitions..."));
            // From here until the new list is assigned rsTables is closed, so tableOf returns
            // nothing for a node of the old tree.
            closeCached();
            // the version and the search path in one statement before the list, whose text
            // then names the path's schemas itself
            QString version;
            QList<quint32> path;
            {
                // The inner scope ends this recordset before the list query starts.
                ado::Recordset rs = basMisc::OpenLogged(tables::VersionAndPathQuery());
                if (rs.IsOpen() && !rs.EOF_()) {
                    version = rs.Fields(0).Text();
                    // The path is read only if the statement returned a second column; otherwise
                    // it stays empty and is passed on like that.
                    if (rs.FieldCount() > 1) path = tables::SearchPath(rs.Fields(1).Text());
                }
                if (rs.IsOpen()) rs.Close();
            }
            // the old tree goes while the server works on the new list
            auto list = basMisc::OpenLoggedAsync(tables::TablesQuery(chkTables->isChecked(), path), ado::adOpenStatic,
                                                 ado::adLockReadOnly);
            // Painting is off while the tree is emptied and refilled. Both the normal path and the
            // failure handler have to turn it on again, or the tree would stay frozen.
            trvBrowser->setUpdatesEnabled(false);
            trvBrowser->Clear();
            // Emptied along with the tree, because its row numbers refer to the recordset that was
            // just closed.
            m_tables = {};
            // Waits for the list that was requested above. If that fails, the tree is already
            // empty and the failure handler takes over.
            rsTables = list.get();
            QTreeWidgetItem* root = trvBrowser->Add({}, rootKey(), basGlobal::gDatasource, 1);
            m_nameColumn = fieldIndex(rsTables, QStringLiteral("table_name"));
            const int cOid = fieldIndex(rsTables, QStringLiteral("table_oid"));
            const bool schemas = basGlobal::gServerProfile.modern();
            // Servers without the schema columns get -1 here and in m_relColumn, which tableOf
            // tests to choose how it reads the name.
            m_schemaColumn = schemas ? fieldIndex(rsTables, QStringLiteral("table_schema")) : -1;
            m_relColumn = schemas ? fieldIndex(rsTables, QStringLiteral("table_relname")) : -1;
            const long long n = rsTables.rowCount();
            m_tables.reserve(int(n));
            trvBrowser->BeginBatch(n);
            // Cells are addressed by row and column without moving the cursor, so r is also the
            // number that tableOf later uses to find the row again.
            for (long long r = 0; r < n; ++r) {
                const QString oidText = rsTables.cellText(r, cOid);
                // There are three cases. Without schemas the name is shown as it comes; with a
                // null schema it goes through TableLabel alone; otherwise the label is made from
                // both parts, for example from sales and orders.
                QString display = rsTables.cellText(r, m_nameColumn);
                // the query qualifies a name that the search path would take elsewhere
                const bool qualified = schemas && !rsTables.cellIsNull(r, m_schemaColumn);
                if (schemas)
                    display = qualified ? tables::TableLabel(rsTables.cellText(r, m_schemaColumn), rsTables.cellText(r, m_relColumn), true)
                                        : tables::TableLabel(QString(), display, false);
                // The key is the prefix T: and the OID, such as T:16384. If no node comes back,
                // the table gets no entry in m_tables either.
                if (QTreeWidgetItem* node = trvBrowser->AddUnder(root, QStringLiteral("T:") + oidText, display, 2)) {
                    // children are read when the node is first opened, so it offers to open
                    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                    // OIDs are unsigned 32 bit numbers, so one like 3000000000 fits here but would
                    // overflow a signed int.
                    m_tables.insert(oidText.toUInt(), {int(r), qualified});
                }
            }
            trvBrowser->EndBatch();
            // Skipped for an empty list, which has no first record to move to.
            if (n > 0) rsTables.MoveFirst();
            root->setExpanded(true);
            trvBrowser->setSelectedItem(root);
            trvBrowser->setUpdatesEnabled(true);

            showVersionText(version);
            fraDetails->Show(fraDatasource);
            basMisc::EndStatus();
        },
        [this] {
            // A failure can come before the batch was begun or after it was ended, so EndBatch is
            // also reached here with no batch open.
            trvBrowser->EndBatch();
            trvBrowser->setUpdatesEnabled(true);
            basMisc::EndStatus();
        });
}

// Turns a tree node into the table's name, schema and label, read fresh from rsTables. The result
// is empty for other kinds of node and for a table that the current list does not hold.
std::optional<frmTables::TableInfo> frmTables::tableOf(const QTreeWidgetItem* node) const {
    if (KeyedTree::Kind(node) != QLatin1Char('T')) return std::nullopt;
    // Cuts off the two character prefix, so T:16384 looks up 16384.
    auto it = m_tables.constFind(KeyedTree::Key(node).mid(2).toUInt());
    // The row is checked against the open recordset as well, so a stale entry cannot lead to a
    // read past its end.
    if (it == m_tables.constEnd() || !rsTables.IsOpen() || it->row >= rsTables.rowCount()) return std::nullopt;
    TableInfo t;
    t.row = it->row;
    t.qualified = it->qualified;
    // Mirrors the label cases of the refresh, so display matches the node's text. Only the
    // qualified case fills schema; in the others it keeps its default, and quoted() then uses the
    // name alone.
    if (m_relColumn >= 0 && t.qualified) {
        t.name = rsTables.cellText(t.row, m_relColumn);
        t.schema = rsTables.cellText(t.row, m_schemaColumn);
        t.display = tables::TableLabel(t.schema, t.name, true);
    } else if (m_relColumn >= 0) {
        t.name = rsTables.cellText(t.row, m_nameColumn);
        t.display = tables::TableLabel(QString(), t.name, false);
    } else {
        t.name = t.display = rsTables.cellText(t.row, m_nameColumn);
    }
    return t;
}
