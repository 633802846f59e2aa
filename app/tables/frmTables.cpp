#include "frmTables.h"
#include "CatalogText.h"
#include "DetailsForm.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "TableQueries.h"
#include "TableText.h"
#include "PopupTrigger.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The node pictures: a coloured disc with the kind's letter.
QIcon nodePicture(const QColor& colour, const QString& letter) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawEllipse(1, 1, 14, 14);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pm);
}

} // namespace

QString frmTables::TableInfo::quoted() const {
    if (qualified) return basMisc::QuoteIdent(schema) + QLatin1Char('.') + basMisc::QuoteIdent(name);
    return basMisc::QuoteIdent(name);
}

frmTables::frmTables(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTables"));
    setWindowTitle(QStringLiteral("Tables"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    Form_Load();
}

frmTables::~frmTables() { Form_Unload(); }

void frmTables::buildControls() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);

    auto* left = new QVBoxLayout;
    auto button = [&](QPushButton*& b, const QString& name, const QString& caption, const QString& tip) {
        b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFixedHeight(forms::TwipsToPixels(330));
        left->addWidget(b);
    };
    button(cmdAddTable, QStringLiteral("cmdAddTable"), QStringLiteral("&Create Table"), QStringLiteral("Create a new table"));
    button(cmdRenTable, QStringLiteral("cmdRenTable"), QStringLiteral("&Rename Table"), QStringLiteral("Rename the selected table"));
    button(cmdDropTable, QStringLiteral("cmdDropTable"), QStringLiteral("&Drop Table"), QStringLiteral("Drop the selected table"));
    button(cmdData, QStringLiteral("cmdData"), QStringLiteral("View Da&ta"), QStringLiteral("View the data in the selected table"));
    button(cmdRenColumn, QStringLiteral("cmdRenColumn"), QStringLiteral("Re&name Column"), QStringLiteral("Rename the selected column"));
    button(cmdAddColumn, QStringLiteral("cmdAddColumn"), QStringLiteral("&Add Column"), QStringLiteral("Add a new column to the selected table."));
    button(cmdComment, QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"), QStringLiteral("Edit the comment for the selected object."));
    button(cmdRefresh, QStringLiteral("cmdRefresh"), QStringLiteral("Re&fresh"), QStringLiteral("Reload the table definitions from the database"));
    // the designed width, or more where the captions need it
    int buttonWidth = forms::TwipsToPixels(1380);
    for (QPushButton* b : {cmdAddTable, cmdRenTable, cmdDropTable, cmdData, cmdRenColumn, cmdAddColumn, cmdComment, cmdRefresh})
        buttonWidth = std::max(buttonWidth, b->sizeHint().width());
    for (QPushButton* b : {cmdAddTable, cmdRenTable, cmdDropTable, cmdData, cmdRenColumn, cmdAddColumn, cmdComment, cmdRefresh})
        b->setFixedWidth(buttonWidth);
    Frame1 = new QGroupBox(QStringLiteral("Show System:"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedWidth(buttonWidth);
    auto* system = new QVBoxLayout(Frame1);
    chkTables = new QCheckBox(QStringLiteral("Tables"));
    chkTables->setObjectName(QStringLiteral("chkTables"));
    chkTables->setToolTip(QStringLiteral("Select to view system tables"));
    chkFields = new QCheckBox(QStringLiteral("Columns"));
    chkFields->setObjectName(QStringLiteral("chkFields"));
    chkFields->setToolTip(QStringLiteral("Select to view system columns"));
    system->addWidget(chkTables);
    system->addWidget(chkFields);
    left->addWidget(Frame1);
    left->addStretch(1);
    outer->addLayout(left);

    trvBrowser = new KeyedTree;
    trvBrowser->setObjectName(QStringLiteral("trvBrowser"));
    trvBrowser->setToolTip(QStringLiteral("Browse the table and column definitions"));
    trvBrowser->setImages({nodePicture(QColor(0x40, 0x60, 0xa0), QStringLiteral("D")), nodePicture(QColor(0x30, 0x80, 0x40), QStringLiteral("T")),
                           nodePicture(QColor(0x70, 0x70, 0x70), QStringLiteral("F")), nodePicture(QColor(0xb0, 0x70, 0x10), QStringLiteral("C")),
                           nodePicture(QColor(0x90, 0x30, 0x90), QStringLiteral("O")), nodePicture(QColor(0xb0, 0x20, 0x20), QStringLiteral("P")),
                           nodePicture(QColor(0x20, 0x80, 0x90), QStringLiteral("U"))});
    outer->addWidget(trvBrowser, 1);

    fraDetails = new FrameStack;
    fraDetails->setFixedWidth(forms::TwipsToPixels(3660));
    QFormLayout* f = nullptr;
    fraDatasource = details::Frame(QStringLiteral("Datasource Details"), QStringLiteral("fraDatasource"), f);
    txtUsername = details::LineBox(f, QStringLiteral("Username"), QStringLiteral("txtUsername"));
    txtTimeOut = details::LineBox(f, QStringLiteral("Timeout"), QStringLiteral("txtTimeOut"));
    txtdbVer = details::LineBox(f, QStringLiteral("DBMS"), QStringLiteral("txtdbVer"));
    txtPlatform = details::LineBox(f, QStringLiteral("Platform"), QStringLiteral("txtPlatform"));
    txtCompiler = details::LineBox(f, QStringLiteral("Compiler"), QStringLiteral("txtCompiler"));

    fraTable = details::Frame(QStringLiteral("Table Details"), QStringLiteral("fraTable"), f);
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

    fraColumn = details::Frame(QStringLiteral("Column Details"), QStringLiteral("fraColumn"), f);
    txtColOID = details::LineBox(f, QStringLiteral("OID"), QStringLiteral("txtColOID"));
    txtNumber = details::LineBox(f, QStringLiteral("Number"), QStringLiteral("txtNumber"));
    txtLength = details::LineBox(f, QStringLiteral("Length"), QStringLiteral("txtLength"));
    txtType = details::LineBox(f, QStringLiteral("Type"), QStringLiteral("txtType"));
    txtNotNull = details::LineBox(f, QStringLiteral("Not Null"), QStringLiteral("txtNotNull"));
    txtDefault = details::LineBox(f, QStringLiteral("Default"), QStringLiteral("txtDefault"));
    txtColComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtColComments"));

    fraCheck = details::Frame(QStringLiteral("Check Details"), QStringLiteral("fraCheck"), f);
    txtCheckOID = details::LineBox(f, QStringLiteral("Check OID"), QStringLiteral("txtCheckOID"));
    txtCheckDefinition = details::TextBox(f, QStringLiteral("Check Definition"), QStringLiteral("txtCheckDefinition"));
    txtCheckComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtCheckComments"));

    fraForeign = details::Frame(QStringLiteral("Foreign Key Details"), QStringLiteral("fraForeign"), f);
    txtForeignOID = details::LineBox(f, QStringLiteral("Trigger OID"), QStringLiteral("txtForeignOID"));
    txtForeignTable = details::LineBox(f, QStringLiteral("Foreign Table"), QStringLiteral("txtForeignTable"));
    txtLocalColumns = details::TextBox(f, QStringLiteral("Local Columns"), QStringLiteral("txtLocalColumns"));
    txtForeignColumns = details::TextBox(f, QStringLiteral("Foreign Columns"), QStringLiteral("txtForeignColumns"));
    txtForeignComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtForeignComments"));

    fraPrimary = details::Frame(QStringLiteral("Primary Key Details"), QStringLiteral("fraPrimary"), f);
    txtPrimaryOID = details::LineBox(f, QStringLiteral("Index OID"), QStringLiteral("txtPrimaryOID"));
    txtPrimaryColumns = details::TextBox(f, QStringLiteral("Columns"), QStringLiteral("txtPrimaryColumns"));
    txtPrimaryComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtPrimaryComments"));

    fraUnique = details::Frame(QStringLiteral("Unique Constraint Details"), QStringLiteral("fraUnique"), f);
    txtUniqueOID = details::LineBox(f, QStringLiteral("Index OID"), QStringLiteral("txtUniqueOID"));
    txtUniqueColumns = details::TextBox(f, QStringLiteral("Columns"), QStringLiteral("txtUniqueColumns"));
    txtUniqueComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtUniqueComments"));

    for (QWidget* w : {fraDatasource, fraTable, fraColumn, fraCheck, fraForeign, fraPrimary, fraUnique}) fraDetails->Add(w);
    outer->addWidget(fraDetails);

    connect(cmdAddTable, &QPushButton::clicked, this, [this] { cmdAddTable_Click(); });
    connect(cmdRenTable, &QPushButton::clicked, this, [this] { cmdRenTable_Click(); });
    connect(cmdDropTable, &QPushButton::clicked, this, [this] { cmdDropTable_Click(); });
    connect(cmdData, &QPushButton::clicked, this, [this] { cmdData_Click(); });
    connect(cmdRenColumn, &QPushButton::clicked, this, [this] { cmdRenColumn_Click(); });
    connect(cmdAddColumn, &QPushButton::clicked, this, [this] { cmdAddColumn_Click(); });
    connect(cmdComment, &QPushButton::clicked, this, [this] { cmdComment_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(chkTables, &QCheckBox::clicked, this, [this] { chkTables_Click(); });
    connect(chkFields, &QCheckBox::clicked, this, [this] { chkFields_Click(); });
    connect(trvBrowser, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { trvBrowser_NodeClick(n); });
    connect(trvBrowser, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { trvBrowser_Expand(n); });
    basMisc::PopupOnRightButtonUp(trvBrowser, QStringLiteral("mnuCTXTables"));
}

void frmTables::Form_Load() {
    platform::trap(QStringLiteral("frmTables, Form_Load"), [this] {
        forms::SetTwipsSize(this, 8325, 4455, 8325, 4455);
        // the tree, which every button acts on, has the focus first
        trvBrowser->setFocus();
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        cmdRefresh_Click();
    });
}



void frmTables::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void frmTables::Form_Unload() {
    auto release = [](ado::Recordset& rs) {
        try {
            if (rs.IsOpen()) rs.Close();
        } catch (...) {
        }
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

QString frmTables::rootKey() const { return QStringLiteral("D:") + basGlobal::gDatasource; }

void frmTables::closeCached() {
    for (auto& [oid, c] : m_children)
        for (ado::Recordset* rs : {&c.rsColumns, &c.rsChecks, &c.rsForeignKeys, &c.rsPrimaryKeys, &c.rsUniques})
            if (rs->IsOpen()) rs->Close();
    m_children.clear();
    if (rsTables.IsOpen()) rsTables.Close();
}

// The server's version text in its three parts (a text without them fills what it has).
void frmTables::showVersion() {
    ado::Recordset rs = basMisc::OpenLogged(tables::VersionQuery());
    const basMisc::VersionParts v = basMisc::SplitVersion(rs.EOF_() ? QString() : rs.Fields(QStringLiteral("version")).Text());
    rs.Close();
    txtdbVer->setText(v.dbms);
    txtPlatform->setText(v.platform);
    txtCompiler->setText(v.compiler);
}

void frmTables::showDatasource(int timeoutSeconds) {
    txtUsername->setText(basGlobal::gUsername);
    txtTimeOut->setText(QString::number(timeoutSeconds));
}

namespace {
int fieldIndex(const ado::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    throw platform::Error(platform::err::ItemNotFound, QStringLiteral("Item cannot be found in the collection: ") + name);
}

} // namespace

void frmTables::cmdRefresh_Click() {
    platform::trap(
        QStringLiteral("frmTables, cmdRefresh_Click"),
        [this] {
            fraDetails->HideAll();
            repaint();
            showDatasource(basGlobal::gConnection.ConnectionTimeout());
            basMisc::BeginStatus(QStringLiteral("Retrieving Table Definitions..."));
            closeCached();
            const QString sql = tables::TablesQuery(chkTables->isChecked());
            rsTables = basMisc::OpenLogged(sql, ado::adOpenStatic, ado::adLockReadOnly);

            trvBrowser->setUpdatesEnabled(false);
            trvBrowser->Clear();
            m_tables.clear();
            QTreeWidgetItem* root = trvBrowser->Add({}, rootKey(), basGlobal::gDatasource, 1);
            const int cName = fieldIndex(rsTables, QStringLiteral("table_name"));
            const int cOid = fieldIndex(rsTables, QStringLiteral("table_oid"));
            const bool schemas = basGlobal::gServerProfile.modern();
            const int cSchema = schemas ? fieldIndex(rsTables, QStringLiteral("table_schema")) : -1;
            const int cRel = schemas ? fieldIndex(rsTables, QStringLiteral("table_relname")) : -1;
            const long long n = rsTables.rowCount();
            m_tables.reserve(int(n));
            trvBrowser->BeginBatch();
            for (long long r = 0; r < n; ++r) {
                const QString oidText = rsTables.cellText(r, cOid);
                TableInfo t;
                t.row = int(r);
                t.display = rsTables.cellText(r, cName);
                t.name = schemas ? rsTables.cellText(r, cRel) : t.display;
                t.schema = schemas ? rsTables.cellText(r, cSchema) : QString();
                t.qualified = schemas && t.display != t.name;
                if (QTreeWidgetItem* node = trvBrowser->AddUnder(root, QStringLiteral("T:") + oidText, t.display, 2)) {
                    // children are read when the node is first opened, so it offers to open
                    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                    m_tables.insert(oidText.toUInt(), t);
                }
            }
            trvBrowser->EndBatch();
            if (n > 0) rsTables.MoveFirst();
            root->setExpanded(true);
            trvBrowser->setSelectedItem(root);
            trvBrowser->setUpdatesEnabled(true);

            showVersion();
            fraDetails->Show(fraDatasource);
            basMisc::EndStatus();
        },
        [this] {
            trvBrowser->EndBatch();
            trvBrowser->setUpdatesEnabled(true);
            basMisc::EndStatus();
        });
}

const frmTables::TableInfo* frmTables::tableOf(const QTreeWidgetItem* node) const {
    if (KeyedTree::Kind(node) != QLatin1Char('T')) return nullptr;
    auto it = m_tables.constFind(KeyedTree::Key(node).mid(2).toUInt());
    return it == m_tables.constEnd() ? nullptr : &it.value();
}
