/*
 * Shows the report catalogue as a two-level tree and runs the commands that act on the selected
 * report. Refresh_List reads the catalogue into basGlobal::gReports and gives every node a text
 * key; a report's key carries its index in that array. The click handler and the View and Remove
 * commands turn the key back into the index through reportIndex, so the tree and the array must
 * stay in step. After a removal the list is therefore read again. The handlers do their work
 * inside platform::trap, which is given the procedure's name.
 */
#include "frmReportManager.h"
#include "HelperCaches.h"
#include "PopupTrigger.h"
#include "ReportCatalogue.h"
#include "ReportStatement.h"
#include "Status.h"
#include "frmReportAdd.h"
#include "frmReportViewer.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/Twips.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The node's key is kept apart from its visible text, because a category and a report may have the
// same caption.
constexpr int KeyRole = Qt::UserRole;

// A null node is simply no report, so callers can pass currentItem() without checking it first.
bool isReportNode(const QTreeWidgetItem* node) {
    return node && frmReportManager::NodeKey(node).startsWith(QLatin1String("REP:"));
}

// The report's number from a key "REP:<index>:<name>".
std::size_t reportIndex(const QTreeWidgetItem* node) {
    // The search starts at 4, just past "REP:". For "REP:12:Sales" the next colon is at 6, so
    // mid(4, 2) yields "12". Colons inside the report's name do no harm, since the first one after
    // the index ends it.
    const QString key = frmReportManager::NodeKey(node);
    const qsizetype colon = key.indexOf(QLatin1Char(':'), 4);
    const int index = key.mid(4, colon < 0 ? -1 : colon - 4).toInt();
    // toInt gives 0 for text that is no number, so a malformed key ends here too. The test for
    // less than 1 must come before the cast, which would turn a negative index into a huge one.
    if (index < 1 || std::size_t(index) >= basGlobal::gReports.size())
        throw platform::Error(9, QStringLiteral("Subscript out of range"), QStringLiteral("frmReportManager"));
    return std::size_t(index);
}

// Works on a copy, since replace changes the string in place. Only CR LF pairs are turned into LF;
// a lone CR or LF stays.
QString lf(const QString& crlf) {
    QString t = crlf;
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

frmReportManager::frmReportManager(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmReportManager"));
    setWindowTitle(QStringLiteral("Report Manager"));
    // Closing the window deletes it, so a pointer kept elsewhere is dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    auto* buttons = new QVBoxLayout;
    cmdView = new QPushButton(QStringLiteral("&View"), this);
    cmdView->setToolTip(QStringLiteral("View the selected report."));
    cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
    cmdAdd->setToolTip(QStringLiteral("Add a new report to Corvane."));
    cmdRemove = new QPushButton(QStringLiteral("&Remove"), this);
    cmdRemove->setToolTip(QStringLiteral("Remove the selected report from Corvane"));
    for (QPushButton* b : {cmdView, cmdAdd, cmdRemove}) {
        b->setFixedWidth(forms::TwipsToPixels(1365));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    row->addLayout(buttons);

    trvReports = new QTreeWidget(this);
    trvReports->setObjectName(QStringLiteral("trvReports"));
    trvReports->setHeaderHidden(true);
    trvReports->setMinimumWidth(forms::TwipsToPixels(2970));
    row->addWidget(trvReports, 1);

    fraReport = new QGroupBox(QStringLiteral("Report Details"), this);
    fraReport->setFixedWidth(forms::TwipsToPixels(3660));
    auto* details = new QVBoxLayout(fraReport);
    details->addWidget(new QLabel(QStringLiteral("Author"), fraReport));
    txtAuthor = new QLineEdit(fraReport);
    txtAuthor->setReadOnly(true);
    txtAuthor->setBackgroundRole(QPalette::Button);
    details->addWidget(txtAuthor);
    details->addWidget(new QLabel(QStringLiteral("Description"), fraReport));
    txtDescription = new QPlainTextEdit(fraReport);
    txtDescription->setReadOnly(true);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescription->setBackgroundRole(QPalette::Button);
    details->addWidget(txtDescription, 1);
    row->addWidget(fraReport);

    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(trvReports, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { trvReports_NodeClick(node); });
    basMisc::PopupOnRightButtonUp(trvReports, QStringLiteral("mnuCTXReportManager"));
    // the popup's commands act on the selected node: a right click must not select another
    trvReports->viewport()->installEventFilter(this);

    // Runs last, because it sets the focus to the tree and fills it; both need the widgets made
    // above.
    Form_Load();
}

// Returning true swallows the right button's press and double click before the tree can change its
// current item. The release is passed on, as the popup opens on it. The filter sits on the
// viewport, where an item view receives its mouse events. The type is checked before the cast,
// which is valid for mouse events only.
bool frmReportManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == trvReports->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QWidget::eventFilter(watched, event);
}

QString frmReportManager::NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, KeyRole).toString() : QString();
}

void frmReportManager::Form_Load() {
    platform::trap(QStringLiteral("frmReportManager, Form_Load"), [&] {
        basMisc::LogLine(QStringLiteral("Loading Form: frmReportManager"));
        forms::SetTwipsSize(this, 8325, 4455);
        // the catalogue, which every button acts on, has the focus first
        trvReports->setFocus();
        Refresh_List();
    });
}

// Rebuilds the tree from nothing. Categories appear in the order in which the catalogue first
// names them, and each report goes under its own. Reports with categories A, B, A thus give two
// folders, A with two reports and B with one.
void frmReportManager::Refresh_List() {
    platform::trap(QStringLiteral("frmReportManager, Refresh_List"), [&] {
        if (!basReports::ReadCatalogue()) return;   // the tree keeps what it showed
        trvReports->clear();
        auto* root = new QTreeWidgetItem(trvReports, {QStringLiteral("Categories")});
        root->setData(0, KeyRole, QStringLiteral("ROOT::"));
        root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
        const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
        const QIcon report = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
        const auto& reports = basGlobal::gReports;
        // Slot 0 of the array holds no report for the tree; reportIndex refuses 0 for the same
        // reason.
        for (std::size_t i = 1; i < reports.size(); ++i) {
            // The comparison is exact, so categories that differ only in case get separate
            // folders. An empty category gets a folder of its own with the key "CAT::".
            const QString catKey = QStringLiteral("CAT::") + reports[i].Category;
            QTreeWidgetItem* cat = nullptr;
            for (int c = 0; c < root->childCount() && !cat; ++c)
                if (NodeKey(root->child(c)) == catKey) cat = root->child(c);
            if (!cat) {
                cat = new QTreeWidgetItem(root, {reports[i].Category});
                cat->setData(0, KeyRole, catKey);
                cat->setIcon(0, folder);
            }
            auto* node = new QTreeWidgetItem(cat, {reports[i].Name});
            // The name is appended after arg() has run, so a "%1" inside a report's name is not
            // taken for a placeholder. The index in the key holds only as long as gReports keeps
            // its order.
            node->setData(0, KeyRole, QStringLiteral("REP:%1:").arg(i) + reports[i].Name);
            node->setIcon(0, report);
        }
        root->setExpanded(true);
        // The root is no report, so View and Remove refuse until the user picks one.
        trvReports->setCurrentItem(root);
    });
}

void frmReportManager::trvReports_NodeClick(QTreeWidgetItem* node) {
    platform::trap(QStringLiteral("frmReportManager, trvReports_NodeClick"), [&] {
        if (!node) return;
        node->setExpanded(true);
        // Only a report has details; a click on the root or on a category empties both boxes, so
        // they do not go on showing the report clicked before.
        if (isReportNode(node)) {
            const ReportDef& r = basGlobal::gReports[reportIndex(node)];
            txtAuthor->setText(r.Author);
            txtDescription->setPlainText(lf(r.Description));
        } else {
            txtAuthor->clear();
            txtDescription->clear();
        }
    });
}

// Works on the tree's current item, checks the statement, refreshes the caches the report asks
// for, and only then hands file, SQL and group tree switch to the viewer.
void frmReportManager::cmdView_Click() {
    platform::trap(QStringLiteral("frmReportManager, cmdView_Click"), [&] {
        QTreeWidgetItem* node = trvReports->currentItem();
        if (!isReportNode(node)) {
            ui::MsgBox(QStringLiteral("You must select a report!"), ui::vbExclamation, QStringLiteral("Error"));
            return;
        }
        // Every View has a window of its own; it stays open (and empty) should the run fail.
        auto* viewer = new frmReportViewer();
        forms::Show(viewer);
        // A copy, not a reference: the cache refreshes and the run below keep valid values even if
        // gReports is filled again meanwhile.
        const ReportDef r = basGlobal::gReports.at(reportIndex(node));
        // refused before a cache refresh or the report sends anything
        if (!basReports::ReportStatementAllowed(r.Name, r.SQL)) {
            forms::Unload(viewer);
            return;
        }
        // The two switches are independent; a report may ask for both refreshes, one or none. They
        // are done before RunReport opens the report's statement.
        if (r.SequenceCache) basSQL::Update_SequenceCache();
        if (r.TableCache) basSQL::Update_TableCache();
        viewer->RunReport(r.File, r.SQL, r.GroupTree);
    });
}

void frmReportManager::cmdAdd_Click() {
    platform::trap(QStringLiteral("frmReportManager, cmdAdd_Click"), [&] { forms::Show(forms::DefaultInstance<frmReportAdd>()); });
}

// Nothing is written until a report is selected, the user has confirmed and RewriteAllowed has
// agreed.
void frmReportManager::cmdRemove_Click() {
    platform::trap(
        QStringLiteral("frmReportManager, cmdRemove_Click"),
        [&] {
            QTreeWidgetItem* node = trvReports->currentItem();
            if (!isReportNode(node)) {
                ui::MsgBox(QStringLiteral("You must select a report!"), ui::vbExclamation, QStringLiteral("Error"));
                return;
            }
            if (ui::MsgBox(QStringLiteral("Are you sure you wish to remove the selected report?"), ui::vbYesNo | ui::vbQuestion,
                           QStringLiteral("Remove Report?")) == ui::vbNo)
                return;
            const std::size_t index = reportIndex(node);
            if (!basReports::RewriteAllowed()) return;
            // The report is named by its index rather than its name, so two reports with the same
            // name are told apart.
            basReports::WriteCatalogue(index);
            basMisc::EndStatus();
            // The keys in the tree still carry the old indices. With report 3 of 5 gone, the
            // former 4 becomes 3, so the tree must be built again before another command uses a
            // key.
            Refresh_List();
        },
        [] { basMisc::EndStatus(); });
}
