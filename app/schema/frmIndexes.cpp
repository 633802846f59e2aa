#include "frmIndexes.h"
#include "IndexQueries.h"
#include "DetailsForm.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace {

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
        p.drawRect(5, 1 + r * 3 + r, 10, 3);
    }
    p.setBrush(QColor(0xc0, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    const QPoint arrow[] = {QPoint(0, 7), QPoint(4, 10), QPoint(0, 13)};
    p.drawPolygon(arrow, 3);
    return QIcon(pm);
}

} // namespace

frmIndexes::frmIndexes(QWidget* parent)
    : TreeBrowser(QStringLiteral("frmIndexes"), QStringLiteral("Indexes"), QStringLiteral("Browse Indexes and Indexed Columns"),
                  QStringLiteral("mnuCTXIndexes"), parent) {
    buildControls();
    Form_Load();
}

frmIndexes::~frmIndexes() { Form_Unload(); }

void frmIndexes::buildControls() {
    cmdAddIndex = addButton(QStringLiteral("cmdAddIndex"), QStringLiteral("&Create Index"), QStringLiteral("Create a new Index"),
                            [this] { cmdAddIndex_Click(); });
    cmdDropIndex = addButton(QStringLiteral("cmdDropIndex"), QStringLiteral("&Drop Index"),
                             QStringLiteral("Drop the selected Index from the database"), [this] { cmdDropIndex_Click(); });
    cmdComment = addButton(QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"),
                           QStringLiteral("Edit the comment for the selected object."), [this] { cmdComment_Click(); });
    cmdRefresh = addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"),
                           QStringLiteral("Reload the Index definitions from the database"), [this] { cmdRefresh_Click(); });
    chkIndexes = addSystemBox(QStringLiteral("chkIndexes"), QStringLiteral("Indexes"), QStringLiteral("Select to show system Indexes"),
                              [this] { chkIndexes_Click(); });

    trvBrowser->setImages({computerPicture(), flashPicture(), columnPicture()});
    trvBrowser->setMinimumWidth(forms::TwipsToPixels(1500));

    QFormLayout* f = nullptr;
    fraIndex = addFrame(QStringLiteral("Index Details"), QStringLiteral("fraIndex"), f);
    txtOID = details::LineBox(f, QStringLiteral("OID"), QStringLiteral("txtOID"));
    txtTable = details::LineBox(f, QStringLiteral("Table"), QStringLiteral("txtTable"));
    txtUnique = details::LineBox(f, QStringLiteral("Unique?"), QStringLiteral("txtUnique"));
    txtPrimary = details::LineBox(f, QStringLiteral("Primary?"), QStringLiteral("txtPrimary"));
    txtLossy = details::LineBox(f, QStringLiteral("Lossy?"), QStringLiteral("txtLossy"));
    txtComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtComments"));

    fraColumn = addFrame(QStringLiteral("Column Details"), QStringLiteral("fraColumn"), f);
    txtColOID = details::LineBox(f, QStringLiteral("OID"), QStringLiteral("txtColOID"));
    txtNumber = details::LineBox(f, QStringLiteral("Number"), QStringLiteral("txtNumber"));
    txtLength = details::LineBox(f, QStringLiteral("Length"), QStringLiteral("txtLength"));
    txtType = details::LineBox(f, QStringLiteral("Type"), QStringLiteral("txtType"));
    txtColComments = details::TextBox(f, QStringLiteral("Comments"), QStringLiteral("txtColComments"));
    FinishControls();
}

void frmIndexes::Form_Unload() {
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

void frmIndexes::closeCached() {
    for (ado::Recordset* rs : {&rsIndexes, &rsIndexColumns})
        if (rs->IsOpen()) rs->Close();
    m_indexRows.clear();
    m_columnRows.clear();
}

void frmIndexes::cmdRefresh_Click() {
    platform::trap(
        QStringLiteral("frmIndexes, cmdRefresh_Click"),
        [this] {
            fraDetails->HideAll();
            repaint();
            showDatasource(basGlobal::gConnection.CommandTimeout());
            basMisc::BeginStatus(QStringLiteral("Retrieving Index Definitions..."));
            closeCached();
            rsIndexes = basMisc::OpenLogged(schema::IndexListQuery(chkIndexes->isChecked()), ado::adOpenDynamic);

            trvBrowser->setUpdatesEnabled(false);
            trvBrowser->Clear();
            QTreeWidgetItem* root = trvBrowser->Add({}, rootKey(), basGlobal::gDatasource, 1);
            const long long n = rsIndexes.rowCount();
            trvBrowser->BeginBatch();
            for (long long r = 0; r < n; ++r) {
                const QString oid = rsIndexes.cellText(r, IndexOid);
                if (trvBrowser->AddUnder(root, QStringLiteral("I:") + oid, rsIndexes.cellText(r, IndexName), 2)) m_indexRows.insert(oid, r);
            }
            trvBrowser->EndBatch();
            if (n > 0) rsIndexes.MoveFirst();
            root->setExpanded(true);
            trvBrowser->setUpdatesEnabled(true);

            showVersion();
            fraDetails->Show(fraDatasource);
            basMisc::EndStatus();
        },
        [this] {
            trvBrowser->setUpdatesEnabled(true);
            basMisc::EndStatus();
        });
}
