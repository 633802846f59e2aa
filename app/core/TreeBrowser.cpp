/*
 * Builds the window shared by the tree browsers and keeps its details frames in step with the
 * tree. The constructor lays out three columns: buttons and filter boxes, the tree, the details
 * stack. A derived constructor then adds its own controls, after which FinishControls measures
 * them and Form_Load starts the first refresh. Node clicks go to the derived window's
 * trvBrowser_NodeClick, which FollowAfterRemove also calls itself once a node is gone.
 */
#include "TreeBrowser.h"
#include "CatalogText.h"
#include "DetailsForm.h"
#include "PopupTrigger.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TreeBrowser::TreeBrowser(const QString& windowName, const QString& caption, const QString& treeTip, const QString& popupName,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(windowName);
    setWindowTitle(caption);
    // Closing the window destroys it, so it has to be created with new, and a pointer kept
    // elsewhere must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    m_left = new QVBoxLayout;
    Frame1 = new QGroupBox(QStringLiteral("Show System:"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    m_system = new QVBoxLayout(Frame1);
    m_left->addWidget(Frame1);
    // The stretch stays below the frame, so spare height collects at the bottom and the controls
    // keep to the top.
    m_left->addStretch(1);
    outer->addLayout(m_left);

    trvBrowser = new KeyedTree;
    trvBrowser->setObjectName(QStringLiteral("trvBrowser"));
    trvBrowser->setToolTip(treeTip);
    connect(trvBrowser, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { trvBrowser_NodeClick(n); });
    basMisc::PopupOnRightButtonUp(trvBrowser, popupName);
    outer->addWidget(trvBrowser, 1);

    fraDetails = new FrameStack;
    fraDetails->setFixedWidth(forms::TwipsToPixels(3660));
    // addFrame hands the new frame's form layout back through f, and the boxes below become its
    // rows in the order they are made.
    QFormLayout* f = nullptr;
    fraDatasource = addFrame(QStringLiteral("Datasource Details"), QStringLiteral("fraDatasource"), f);
    txtUsername = details::LineBox(f, QStringLiteral("Username"), QStringLiteral("txtUsername"));
    txtTimeOut = details::LineBox(f, QStringLiteral("Timeout"), QStringLiteral("txtTimeOut"));
    txtdbVer = details::WrapBox(f, QStringLiteral("DBMS"), QStringLiteral("txtdbVer"));
    txtPlatform = details::LineBox(f, QStringLiteral("Platform"), QStringLiteral("txtPlatform"));
    txtCompiler = details::WrapBox(f, QStringLiteral("Compiler"), QStringLiteral("txtCompiler"));
    outer->addWidget(fraDetails);
}

QPushButton* TreeBrowser::addButton(const QString& name, const QString& caption, const QString& tip, std::function<void()> onClick) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedHeight(forms::TwipsToPixels(330));
    connect(b, &QPushButton::clicked, this, [f = std::move(onClick)] { f(); });
    // buttons stand above the "Show System:" frame
    m_left->insertWidget(int(m_buttons.size()), b);
    // Appended only after the insertion, because the old count is the new button's index: 0 for
    // the first, 1 for the second, with Frame1 pushed down each time.
    m_buttons << b;
    return b;
}

QCheckBox* TreeBrowser::addSystemBox(const QString& name, const QString& caption, const QString& tip, std::function<void()> onClick) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setToolTip(tip);
    // clicked is not emitted by setChecked, so a window can preset a box without running onClick.
    connect(box, &QCheckBox::clicked, this, [f = std::move(onClick)] { f(); });
    m_system->addWidget(box);
    return box;
}

QGroupBox* TreeBrowser::addFrame(const QString& caption, const QString& name, QFormLayout*& form) {
    QGroupBox* frame = details::Frame(caption, name, form);
    fraDetails->Add(frame);
    return frame;
}

// Must follow the last addButton, as later buttons would not be measured. With a designed width of
// 92 pixels and captions needing 80 and 120, every button becomes 120 wide; the frame alone may
// grow beyond that for its own boxes.
void TreeBrowser::FinishControls() {
    int width = forms::TwipsToPixels(1380);
    for (QPushButton* b : m_buttons) width = std::max(width, b->sizeHint().width());
    for (QPushButton* b : m_buttons) b->setFixedWidth(width);
    Frame1->setFixedWidth(std::max(width, Frame1->sizeHint().width()));   // its boxes' captions whole
}

// Belongs at the end of the derived constructor: during TreeBrowser's own constructor a virtual
// call would not reach the derived overrides, and the derived controls would not exist yet.
void TreeBrowser::Form_Load() {
    platform::trap(objectName() + QStringLiteral(", Form_Load"), [this] {
        forms::SetTwipsSize(this, 8325, 4455, 8325, 4455);
        // the tree, which every button acts on, has the focus first
        trvBrowser->setFocus();
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        cmdRefresh_Click();
    });
}

void TreeBrowser::closeEvent(QCloseEvent* e) {
    // Runs before the close is accepted, so an override still finds the controls alive.
    Form_Unload();
    e->accept();
}

QString TreeBrowser::rootKey() const { return QStringLiteral("D:") + basGlobal::gDatasource; }

void TreeBrowser::showDatasource(int timeoutSeconds) {
    txtUsername->setText(basGlobal::gUsername);
    txtTimeOut->setText(QString::number(timeoutSeconds));
}

void TreeBrowser::showVersion(bool afterNodeClick) {
    // The pg_catalog qualifier keeps a function called version in some other schema from being
    // picked up.
    ado::Recordset rs = basMisc::OpenLogged(basGlobal::gServerProfile.modern() ? QStringLiteral("SELECT pg_catalog.version()")
                                                                              : QStringLiteral("SELECT version()"));
    // A recordset that is not open, or has no row, gives an empty version, which is still passed
    // on so that the boxes do not keep old values.
    const QString version = rs.IsOpen() && !rs.EOF_() ? rs.Fields(0).Text() : QString();
    if (rs.IsOpen()) rs.Close();
    showVersionText(version, afterNodeClick);
}

void TreeBrowser::showVersionText(const QString& version, bool afterNodeClick) {
    const basMisc::VersionParts v = basMisc::SplitVersion(version);
    txtdbVer->setPlainText(afterNodeClick && version.contains(QStringLiteral(" on ")) ? v.dbms + QLatin1Char(' ') : v.dbms);
    txtPlatform->setText(v.platform);
    txtCompiler->setPlainText(v.compiler);
}

void TreeBrowser::FollowAfterRemove(const QString& key) {
    QTreeWidgetItem* node = trvBrowser->Find(key);
    if (!node) return;
    QTreeWidgetItem* parent = node->parent();
    QTreeWidgetItem* next = nullptr;
    // The successor is found while the node is still in the tree, since its index is lost once it
    // is removed. Of children A, B and C, removing B picks C, removing C picks B, and removing an
    // only child picks the parent. A top-level node has no parent, so next stays null and the
    // details are hidden.
    if (parent) {
        const int at = parent->indexOfChild(node);
        next = at + 1 < parent->childCount() ? parent->child(at + 1) : at > 0 ? parent->child(at - 1) : parent;
    }
    trvBrowser->Remove(key);
    trvBrowser->setSelectedItem(next);
    if (next) {
        trvBrowser_NodeClick(next);
    } else {
        fraDetails->HideAll();
    }
}
