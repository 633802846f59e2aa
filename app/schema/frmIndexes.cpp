/*
 * Shows the indexes of a database as a tree, next to a pane of details. The constructor builds the
 * controls and then loads the form, which ends in a refresh. A refresh fetches the index list
 * once, keeps the recordset open and remembers the row behind each index node, so recordset and
 * row numbers are valid only together and are cleared together. Closing or destroying the window
 * releases them. The small pictures of the tree are drawn in code.
 */
#include "frmIndexes.h"
#include "IndexQueries.h"
#include "CatalogText.h"
#include "DetailsForm.h"
#include "PopupTrigger.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A new pixmap has undefined contents, so it is cleared before a picture is drawn on it; otherwise
// stray pixels could show around the shapes.
QPixmap blank() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    return pm;
}

// A computer: its screen on a stand and the keyboard in front.
QIcon computerPicture() {
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawRect(2, 1, 11, 8);
    p.setBrush(QColor(0x30, 0x60, 0xb0));
    p.drawRect(4, 3, 7, 4);
    p.drawLine(7, 10, 8, 10);
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawRect(1, 11, 13, 3);
    return QIcon(pm);
}

// A yellow lightning flash.
QIcon flashPicture() {
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The outline runs down the left side to the tip at the bottom and back up the right, in
    // coordinates of the 16 by 16 picture.
    path.moveTo(10, 0);
    path.lineTo(3, 9);
    path.lineTo(7.5, 9);
    path.lineTo(5, 16);
    path.lineTo(13, 6);
    path.lineTo(8.5, 6);
    path.closeSubpath();
    p.setPen(QColor(0x90, 0x70, 0x00));
    p.setBrush(QColor(0xff, 0xd8, 0x00));
    p.drawPath(path);
    return QIcon(pm);
}

// Rows of a grid, one highlighted, with an arrow pointing at it.
QIcon columnPicture() {
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setPen(QColor(0x50, 0x50, 0x50));
    for (int r = 0; r < 4; ++r) {
        p.setBrush(r == 2 ? QColor(0x30, 0x60, 0xb0) : QColor(0xf0, 0xf0, 0xf0));
        // The rows start at y = 1, 5, 9 and 13. The highlighted one, r = 2, starts at 9, and the
        // arrow has its tip beside it at y = 10, so moving one means moving the other.
        p.drawRect(5, 1 + r * 3 + r, 10, 3);
    }
    p.setBrush(QColor(0xc0, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    const QPoint arrow[] = {QPoint(0, 7), QPoint(4, 10), QPoint(0, 13)};
    p.drawPolygon(arrow, 3);
    return QIcon(pm);
}

} // namespace

frmIndexes::frmIndexes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmIndexes"));
    setWindowTitle(QStringLiteral("Indexes"));
    // Closing also deletes the window, so Form_Unload() runs from closeEvent() and again from the
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    Form_Load();
}

// Covers a window that is destroyed without being closed, for instance along with its parent.
frmIndexes::~frmIndexes() { Form_Unload(); }

void frmIndexes::buildControls() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);

    auto* left = new QVBoxLayout;
    // Takes the member pointer by reference, so one call both creates the button and fills the
    // member. The click handler copies the method pointer because it outlives this call. The
    // buttons get their parent when this column joins the outer layout.
    auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* tip, void (frmIndexes::*handler)()) {
        b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setFixedHeight(forms::TwipsToPixels(330));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        left->addWidget(b);
    };
    button(cmdAddIndex, "cmdAddIndex", "&Create Index", "Create a new Index", &frmIndexes::cmdAddIndex_Click);
    button(cmdDropIndex, "cmdDropIndex", "&Drop Index", "Drop the selected Index from the database", &frmIndexes::cmdDropIndex_Click);
    button(cmdComment, "cmdComment", "&Edit Comment", "Edit the comment for the selected object.", &frmIndexes::cmdComment_Click);
    button(cmdRefresh, "cmdRefresh", "&Refresh", "Reload the Index definitions from the database", &frmIndexes::cmdRefresh_Click);
    // the designed width, or more where the captions need it ("Edit Comment" was cut)
    int buttonWidth = forms::TwipsToPixels(1380);
    // The widest caption decides for all: if the design gives 92 pixels and one button needs 110,
    // each becomes 110 wide.
    for (QPushButton* b : {cmdAddIndex, cmdDropIndex, cmdComment, cmdRefresh}) buttonWidth = std::max(buttonWidth, b->sizeHint().width());
    for (QPushButton* b : {cmdAddIndex, cmdDropIndex, cmdComment, cmdRefresh}) b->setFixedWidth(buttonWidth);
    Frame1 = new QGroupBox(QStringLiteral("Show System:"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* system = new QVBoxLayout(Frame1);
    chkIndexes = new QCheckBox(QStringLiteral("Indexes"));
    chkIndexes->setObjectName(QStringLiteral("chkIndexes"));
    chkIndexes->setToolTip(QStringLiteral("Select to show system Indexes"));
    // Qt does not send clicked when code calls setChecked(), so only a real click starts a
    // refresh.
    connect(chkIndexes, &QCheckBox::clicked, this, [this] { chkIndexes_Click(); });
    system->addWidget(chkIndexes);
    Frame1->setFixedWidth(std::max(buttonWidth, Frame1->sizeHint().width()));   // its caption whole
    left->addWidget(Frame1);
    left->addStretch(1);
    outer->addLayout(left);

    trvBrowser = new KeyedTree;
    trvBrowser->setObjectName(QStringLiteral("trvBrowser"));
    trvBrowser->setToolTip(QStringLiteral("Browse Indexes and Indexed Columns"));
    // The order counts: the refresh asks for picture 1 for the datasource and 2 for an index.
    trvBrowser->setImages({computerPicture(), flashPicture(), columnPicture()});
    trvBrowser->setMinimumWidth(forms::TwipsToPixels(1500));
    connect(trvBrowser, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { trvBrowser_NodeClick(n); });
    basMisc::PopupOnRightButtonUp(trvBrowser, QStringLiteral("mnuCTXIndexes"));
    outer->addWidget(trvBrowser, 1);

    fraDetails = new FrameStack;
    fraDetails->setFixedWidth(forms::TwipsToPixels(3660));
    // Frame() sets f to the form of the frame it makes, and the boxes that follow go into that
    // form. A line moved past the next Frame() call would land in another frame.
    QFormLayout* f = nullptr;
    fraDatasource = details::Frame(QStringLiteral("Datasource Details"), QStringLiteral("fraDatasource"), f);
    txtUsername = details::LineBox(f, QStringLiteral("Username"), QStringLiteral("txtUsername"));
    txtTimeOut = details::LineBox(f, QStringLiteral("Timeout"), QStringLiteral("txtTimeOut"));
    txtdbVer = details::LineBox(f, QStringLiteral("DBMS"), QStringLiteral("txtdbVer"));
    txtPlatform = details::LineBox(f, QStringLiteral("Platform"), QStringLiteral("txtPlatform"));
    txtCompiler = details::LineBox(f, QStringLiteral("Compiler"), QStringLiteral("txtCompiler"));

    fraIndex = details::Frame(QStringLiteral("Index Details"), QStringLiteral("fraIndex"), f);
    txtOID = details::LineBox(f, QStringLiteral("OID"), QStringLiteral("txtOID"));
    txtTable = details::LineBox(f, QStringLiteral("Table"), QStringLiteral("txtTable"));
    txtUnique = details::LineBox(f, QStringLiteral("Unique?"), QStringLiteral("txtUnique"));
    txtPrimary = details::LineBox(f, QStringLiteral("Primary?"), QStringLiteral("txtPrimary"));
    txtLossy = details::LineBox(f, QStringLiteral("Lossy?"), QStringLiteral("txtLossy"));
    txtComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtComments"));

    fraColumn = details::Frame(QStringLiteral("Column Details"), QStringLiteral("fraColumn"), f);
    txtColOID = details::LineBox(f, QStringLiteral("OID"), QStringLiteral("txtColOID"));
    txtNumber = details::LineBox(f, QStringLiteral("Number"), QStringLiteral("txtNumber"));
    txtLength = details::LineBox(f, QStringLiteral("Length"), QStringLiteral("txtLength"));
    txtType = details::LineBox(f, QStringLiteral("Type"), QStringLiteral("txtType"));
    txtColComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtColComments"));

    for (QWidget* w : {fraDatasource, fraIndex, fraColumn}) fraDetails->Add(w);
    outer->addWidget(fraDetails);
}

void frmIndexes::Form_Load() {
    platform::trap(QStringLiteral("frmIndexes, Form_Load"), [this] {
        forms::SetTwipsSize(this, 8325, 4455, 8325, 4455);
        // the tree, which every button acts on, has the focus first
        trvBrowser->setFocus();
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        cmdRefresh_Click();
    });
}



void frmIndexes::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void frmIndexes::Form_Unload() {
    // Errors at closing are swallowed because the destructor calls this too, and an exception
    // leaving a destructor ends the program. Each recordset is then replaced by a fresh one, so a
    // second run has nothing left to close.
    for (ado::Recordset* rs : {&rsIndexes, &rsIndexColumns}) {
        try {
            if (rs->IsOpen()) rs->Close();
        } catch (...) {
        }
        *rs = ado::Recordset();
    }
    m_indexRows.clear();
    m_columnRows.clear();
}

void frmIndexes::chkIndexes_Click() {
    platform::trap(QStringLiteral("frmIndexes, chkIndexes_Click"), [this] { cmdRefresh_Click(); });
}

// The prefix keeps the kinds of node apart: D: for the datasource and I: for an index, so oid
// 16385 becomes I:16385 and cannot collide with the root.
QString frmIndexes::rootKey() const { return QStringLiteral("D:") + basGlobal::gDatasource; }

// Unlike Form_Unload(), this lets an error at closing through to the trap of the refresh that
// called it.
void frmIndexes::closeCached() {
    for (ado::Recordset* rs : {&rsIndexes, &rsIndexColumns})
        if (rs->IsOpen()) rs->Close();
    m_indexRows.clear();
    m_columnRows.clear();
}

void frmIndexes::showVersion() {
    ado::Recordset rs = basMisc::OpenLogged(schema::VersionQuery());
    // Without a row an empty text is split, so the boxes are written in either case and do not
    // keep what an earlier refresh found.
    const basMisc::VersionParts v = basMisc::SplitVersion(rs.IsOpen() && !rs.EOF_() ? rs.Fields(0).Text() : QString());
    if (rs.IsOpen()) rs.Close();
    txtdbVer->setText(v.dbms);
    txtPlatform->setText(v.platform);
    txtCompiler->setText(v.compiler);
}

void frmIndexes::cmdRefresh_Click() {
    platform::trap(
        QStringLiteral("frmIndexes, cmdRefresh_Click"),
        [this] {
            // The details on show belong to the old tree, so they go first, and repaint() draws
            // that at once, before the query holds up the window.
            fraDetails->HideAll();
            repaint();
            txtUsername->setText(basGlobal::gUsername);
            txtTimeOut->setText(QString::number(basGlobal::gConnection.CommandTimeout()));
            basMisc::BeginStatus(QStringLiteral("Retrieving Index Definitions..."));
            // The old rows go before the new query, since remembered row numbers would otherwise
            // point into a different result.
            closeCached();
            rsIndexes = basMisc::OpenLogged(schema::IndexListQuery(chkIndexes->isChecked()), ado::adOpenDynamic);

            trvBrowser->setUpdatesEnabled(false);
            trvBrowser->Clear();
            QTreeWidgetItem* root = trvBrowser->Add({}, rootKey(), basGlobal::gDatasource, 1);
            const long long n = rsIndexes.rowCount();
            trvBrowser->BeginBatch();
            for (long long r = 0; r < n; ++r) {
                const QString oid = rsIndexes.cellText(r, IndexOid);
                // A row is remembered only if its node was really added. Rows count from 0, so
                // when the third one has oid 16385 the map gives 2 for it.
                if (trvBrowser->AddUnder(root, QStringLiteral("I:") + oid, rsIndexes.cellText(r, IndexName), 2)) m_indexRows.insert(oid, r);
            }
            trvBrowser->EndBatch();
            // An empty result has no first row to move to.
            if (n > 0) rsIndexes.MoveFirst();
            root->setExpanded(true);
            trvBrowser->setUpdatesEnabled(true);

            showVersion();
            fraDetails->Show(fraDatasource);
            basMisc::EndStatus();
        },
        [this] {
            // Repeats the closing steps for a refresh cut short by an error, which would otherwise
            // leave the tree without screen updates and the status still standing.
            trvBrowser->setUpdatesEnabled(true);
            basMisc::EndStatus();
        });
}
