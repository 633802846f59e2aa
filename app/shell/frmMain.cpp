/*
 * Builds the main window and runs it from construction to closing. The constructor makes the
 * panes, status bar and menus and registers the frame with the command registry, the window list
 * and the status surface; the destructor takes these registrations back. MDIForm_Load docks the
 * panes from the settings, runs the logon and then the checks that follow it. The flags gButtonBar
 * and gSQLPane decide which panes show: the view commands change them and MDIForm_Resize applies
 * them. Closing unloads the child windows first, then stores the layout and closes the connection.
 */
#include "frmMain.h"
#include "FrameKeys.h"
#include "Artwork.h"
#include "Commands.h"
#include "DatabaseSwitch.h"
#include "HelperObjects.h"
#include "ServerChecks.h"
#include "Settings.h"
#include "frmODBCLogon.h"
#include "MainCommands.h"
#include "ProgramPrinter.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowList.h"
#include "platform/sidebar/SideBar.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

using forms::TwipsToPixels;

namespace {
std::function<void(int)> g_loadStepHook;


// The Qt dock areas and the stored dock values.
int dockValueOf(Qt::DockWidgetArea a) {
    // Qt's areas are bit flags with an order of their own, so they are not stored as they are:
    // Qt::LeftDockWidgetArea is 1, which here means top, while left is kept as 3. dockSideBar and
    // dockSQLPane do the reverse mapping and must change together with this one.
    switch (a) {
    case Qt::TopDockWidgetArea: return 1;
    case Qt::BottomDockWidgetArea: return 2;
    case Qt::LeftDockWidgetArea: return 3;
    case Qt::RightDockWidgetArea: return 4;
    // Not docked gives 0, a value both dock functions ignore when it is read back.
    default: return 0;
    }
}

QLabel* thinBar(QWidget* parent, const QString& name) {
    auto* bar = new QLabel(parent);
    bar->setObjectName(name);
    bar->setFixedHeight(TwipsToPixels(105));
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Highlight);
    bar->setCursor(Qt::SizeAllCursor);   // the pane is dragged by it
    return bar;
}
} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Corvane"));
    setMinimumSize(TwipsToPixels(4800), TwipsToPixels(3500));
    // Naming this option alone switches off Qt's default tabbing, so panes cannot be stacked as
    // tabs over each other.
    setDockOptions(QMainWindow::AnimatedDocks);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    // A child window larger than the area stays reachable: the area scrolls to it.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    mdiArea->installEventFilter(this);
    forms::setMdiArea(mdiArea);
    // menu titles, buttons and the frame's keys (F10, Alt, Ctrl+F4) from any window
    qApp->installEventFilter(new basMisc::FrameKeys(mdiArea, menuBar(), this));

    buildPanes();
    buildStatusBar();
    // The frame's own commands are bound before the menus are made, since an item without a
    // binding is shown disabled. The binding listener follows once there are menu items for it to
    // switch.
    bindOwnCommands();
    buildMenus();
    buildPopupMenus();
    commands::setBindingListener([this](const QString& item) { itemBindingChanged(item); });
    commands::setPopupSource([this](const QString& name) { return menu(name); });

    forms::setChangeListener([this] { forms::RebuildWindowList(mnuWindow); });
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { forms::RebuildWindowList(mnuWindow); });
    // From here on status and log text can arrive, so the panels and the log box must exist
    // already.
    basMisc::setStatusSurface(this);
    // This sends a state change at once, which runs MDIForm_Resize through changeEvent. That needs
    // both panes and both view menu items, so the call has to stay after the build steps.
    setWindowState(Qt::WindowMaximized);
}

frmMain::~frmMain() {
    // The listener and the popup source hold this frame's address, so they go first, before
    // unbinding could call back into a frame being destroyed.
    commands::setBindingListener({});
    commands::setPopupSource({});
    unbindOwnCommands();
    // Registrations are withdrawn only where they still point to this frame, so one taken over by
    // another frame is left alone.
    if (basMisc::statusSurface() == this) basMisc::setStatusSurface(nullptr);
    if (forms::mdiArea() == mdiArea) {
        forms::setChangeListener({});
        forms::setMdiArea(nullptr);
    }
    if (basGlobal::gMainForm == this) basGlobal::gMainForm = nullptr;
    // The override cursor belongs to the application and would outlive the frame.
    setBusy(false);
}

void frmMain::buildPanes() {
    // The bottom pane: SQL view, log view, the two buttons, the logo and the version.
    picSQLPane = new QDockWidget(this);
    picSQLPane->setObjectName(QStringLiteral("picSQLPane"));
    picSQLPane->setWindowTitle(QStringLiteral("SQL View"));
    // Moved by the platform's own drag, which lands it only on the sides allowed here; the
    // side it is on is read back when the frame closes.
    picSQLPane->setFeatures(QDockWidget::DockWidgetMovable);
    picSQLPane->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    lblSQLBar = thinBar(picSQLPane, QStringLiteral("lblSQLBar"));
    picSQLPane->setTitleBarWidget(lblSQLBar);

    m_sqlPaneBody = new QWidget(picSQLPane);
    m_sqlPaneBody->setAutoFillBackground(true);
    m_sqlPaneBody->setBackgroundRole(QPalette::Mid);
    // The body gets the pane's height less its title bar: at 15 twips to a pixel, 1425 twips are
    // 95 pixels and the 105 of the bar are 7, which leaves 88.
    m_sqlPaneBody->setMinimumHeight(TwipsToPixels(1425) - lblSQLBar->height());
    picSQLPane->setWidget(m_sqlPaneBody);

    cmdSQL = new QPushButton(QStringLiteral("&SQL"), m_sqlPaneBody);
    cmdSQL->setObjectName(QStringLiteral("cmdSQL"));
    cmdSQL->setToolTip(QStringLiteral("Open a new SQL window."));
    cmdSQL->setDefault(true);
    cmdCopy = new QPushButton(QStringLiteral("&Copy SQL"), m_sqlPaneBody);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setToolTip(QStringLiteral("Copy the contents of the SQL pane to the clipboard."));

    lblSQLPane = new QLabel(QStringLiteral("SQL View"), m_sqlPaneBody);
    lblSQLPane->setObjectName(QStringLiteral("lblSQLPane"));
    txtSQLPane = new QPlainTextEdit(m_sqlPaneBody);
    txtSQLPane->setObjectName(QStringLiteral("txtSQLPane"));
    lblLog = new QLabel(QStringLiteral("Log View"), m_sqlPaneBody);
    lblLog->setObjectName(QStringLiteral("lblLog"));
    txtLog = new QPlainTextEdit(m_sqlPaneBody);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    for (QPlainTextEdit* box : {txtSQLPane, txtLog}) {
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    imgLogo = new QLabel(m_sqlPaneBody);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    const QSize logo(TwipsToPixels(2400), TwipsToPixels(1260));
    imgLogo->setFixedSize(logo);
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(basMisc::LogoPicture(logo));
    lblVersion = new QLabel(m_sqlPaneBody);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setStyleSheet(QStringLiteral("color: rgb(255, 255, 192);"));

    // The buttons; the SQL view and the log view side by side, two fifths and three fifths of
    // the room, each under its caption; the logo at the right with the version over its foot.
    auto* row = new QHBoxLayout(m_sqlPaneBody);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(0);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 4, 6, 0);
    buttons->setSpacing(4);
    for (QPushButton* b : {cmdSQL, cmdCopy}) {
        b->setFixedSize(80, 26);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    row->addLayout(buttons);
    const int gap = TwipsToPixels(15);
    for (const auto& [label, box, share] : {std::tuple{lblSQLPane, txtSQLPane, 2}, std::tuple{lblLog, txtLog, 3}}) {
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, gap, 0, gap);
        column->setSpacing(gap);
        column->addWidget(label);
        column->addWidget(box, 1);
        box->setMinimumWidth(0);
        row->addLayout(column, share);
    }
    row->addWidget(imgLogo, 0, Qt::AlignTop);
    // Laying the version label out inside the logo label draws it over the picture; the bottom
    // margin of half its height lifts it off the edge.
    auto* over = new QVBoxLayout(imgLogo);
    over->setContentsMargins(0, 0, TwipsToPixels(50), lblVersion->sizeHint().height() / 2);
    over->addStretch();
    over->addWidget(lblVersion, 0, Qt::AlignRight);
    connect(cmdSQL, &QPushButton::clicked, this, [this] { cmdSQL_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    addDockWidget(Qt::BottomDockWidgetArea, picSQLPane);

    // The side bar.
    picSideBar = new QDockWidget(this);
    picSideBar->setObjectName(QStringLiteral("picSideBar"));
    picSideBar->setWindowTitle(QStringLiteral("Side Bar"));
    picSideBar->setFeatures(QDockWidget::DockWidgetMovable);
    picSideBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    lblToolbar = thinBar(picSideBar, QStringLiteral("lblToolbar"));
    picSideBar->setTitleBarWidget(lblToolbar);
    sbMain = new sidebar::SideBar(picSideBar);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setAutoFillBackground(true);
    QPalette pal = sbMain->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Mid));
    pal.setColor(QPalette::Text, pal.color(QPalette::HighlightedText));
    sbMain->setPalette(pal);
    // The designed 1200 twips leave no room for this desktop's captions; the bar takes what
    // its longest caption needs.
    sbMain->setMinimumWidth(std::max(TwipsToPixels(1200), sbMain->fontMetrics().horizontalAdvance(QStringLiteral("Datasources")) + 24));
    picSideBar->setWidget(sbMain);
    connect(sbMain, &sidebar::SideBar::FolderItemClick, this, [this](const QString& n) { sbMain_FolderItemClick(n); });
    connect(sbMain, &sidebar::SideBar::FolderItemHiLite, this, [this](const QString& n) { sbMain_FolderItemHiLite(n); });
    addDockWidget(Qt::LeftDockWidgetArea, picSideBar);
    picSideBar->hide();   // shown by the layout settings

    // Qt can size only panes that are already docked, so this follows both addDockWidget calls.
    resizeDocks({picSideBar}, {sbMain->minimumWidth()}, Qt::Horizontal);
    resizeDocks({picSQLPane}, {TwipsToPixels(1425)}, Qt::Vertical);
}

void frmMain::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // The first panel takes the room left over, so its width of 0 is never used; the others get at
    // least 100, 220 and 180 pixels at the right.
    const int widths[4] = {0, 100, 220, 180};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        if (i == 0) StatusBar1->addWidget(m_panels[i], 1);
        else {
            m_panels[i]->setMinimumWidth(widths[i]);
            StatusBar1->addPermanentWidget(m_panels[i]);
        }
    }
    m_panels[0]->setText(QStringLiteral("Status"));
    setStatusBar(StatusBar1);
}

// ---------------------------------------------------------------------------------------------
// The load

void frmMain::setLoadStepHook(std::function<void(int)> hook) { g_loadStepHook = std::move(hook); }

// Loads in stages under separate traps. A failure in the first or the last runs finish and ends
// the load; one in the two traps between them does not. A logon that returns without a session is
// not an error: it leaves gAbort at -1, which the caller must test afterwards.
void frmMain::MDIForm_Load() {
    using namespace basGlobal;
    const QString where = QStringLiteral("frmMain, MDIForm_Load");
    // Tells the hook the number before the step runs; an exception thrown by the hook inside a
    // trap counts as that step failing.
    auto step = [](int n) {
        if (g_loadStepHook) g_loadStepHook(n);
    };
    // Step 13, also what an error leaves behind: the cursor back, the status ended.
    auto finish = [&] {
        // setBusy clears the frame's own flag; the loop then removes override cursors pushed
        // elsewhere, since Qt keeps them on a stack.
        setBusy(false);
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        basMisc::EndStatus();
    };

    const bool started = platform::trap(where, [&] {
        step(1);
        basMisc::WriteLogFile(QStringLiteral("Loading Form: ") + objectName());
        step(2);
        gAbort = 0;
        step(3);
        // A setting that is empty or not a number becomes 0, which leaves the pane at the side
        // where buildPanes put it.
        dockSideBar(basMisc::ReadSetting(basMisc::settings::ButtonBarPos).toInt());
        dockSQLPane(basMisc::ReadSetting(basMisc::settings::SQLPanePos).toInt());
        step(4);
        // Returns with the session open; its Cancel ends the process. Without a session (an
        // end of the process that did not happen) nothing after it can run.
        if (!basMisc::ShowLogon(this)) gAbort = -1;
    }, finish);
    if (!started) return;
    if (gAbort == -1) {
        // The trap ended without an error here, so finish has not run yet.
        finish();
        return;
    }

    // The version label and the side bar are cosmetic: a failure in either is reported but
    // must not keep the server, driver and helper-object checks from running.
    platform::trap(where, [&] {
        step(5);
        lblVersion->setText(QStringLiteral("Version ") + basMisc::ProgramVersion());
    });
    platform::trap(where, [&] {
        step(6);
        buildSideBar();
    });

    const bool checked = platform::trap(where, [&] {
        basMisc::AfterLogon(this, step);
        step(12);
        basMisc::SelectSavedPrinter(basMisc::ReadSetting(basMisc::settings::Printer));
    }, finish);
    if (!checked) return;
    step(13);
    finish();
}

void frmMain::MDIForm_Activate() {
    txtLog->moveCursor(QTextCursor::End);
    txtLog->ensureCursorVisible();
    txtLog->horizontalScrollBar()->setValue(0);   // the last line shown from its start
}

// Brings the panes and their check marks in line with the two flags. Showing or hiding a pane can
// resize the MDI area, which calls this again through eventFilter; the flags have not changed by
// then, so the panes settle and the repetition ends.
void frmMain::MDIForm_Resize() {
    platform::trap(QStringLiteral("frmMain, MDIForm_Resize"), [&] {
        // A minimised frame has nothing to arrange; restoring it brings another state change,
        // which runs this again.
        if (isMinimized()) return;
        const bool bar = basGlobal::gButtonBar;
        mnuWindowViewBB->setChecked(bar);
        picSideBar->setVisible(bar);
        const bool pane = basGlobal::gSQLPane;
        mnuWindowViewSQLPane->setChecked(pane);
        picSQLPane->setVisible(pane);
        forms::ArrangeIcons();
    });
}

// Returns false only when a child refuses to close. An error while saving or closing the
// connection stays in the trap, so the frame still closes.
bool frmMain::MDIForm_Unload() {
    // Children first, each by its own rules; one that refuses keeps the frame open.
    if (!forms::UnloadAll()) return false;
    platform::trap(QStringLiteral("frmMain, MDIForm_Unload"), [&] {
        using namespace basMisc;
        WriteSetting(settings::ButtonBar, mnuWindowViewBB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        WriteSetting(settings::SQLPane, mnuWindowViewSQLPane->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        WriteSettingNumber(settings::ButtonBarPos, quint32(sideBarDock()));
        WriteSettingNumber(settings::SQLPanePos, quint32(sqlPaneDock()));
        QCoreApplication::processEvents();
        // There may be no open session, since Main also closes the frame after a logon that was
        // given up.
        if (basGlobal::gConnection.IsOpen()) basGlobal::gConnection.Close();
    });
    return true;
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (MDIForm_Unload()) e->accept();
    else e->ignore();
}

void frmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    MDIForm_Resize();
}

void frmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) MDIForm_Resize();
    // Qt sends this event when activation is lost as well, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) MDIForm_Activate();
}

// The area's size changes with the frame's and with its panes': minimised windows stay along
// its foot.
bool frmMain::eventFilter(QObject* o, QEvent* e) {
    if (o == mdiArea && e->type() == QEvent::Resize) MDIForm_Resize();
    return QMainWindow::eventFilter(o, e);
}

void frmMain::mnuWindowViewSQLPane_Click() {
    platform::trap(QStringLiteral("frmMain, mnuWindowViewSQLPane_Click"), [&] {
        // isHidden tells whether the pane itself was hidden, even while the frame is off the
        // screen, when isVisible would be false for both states.
        const bool show = picSQLPane->isHidden();
        picSQLPane->setVisible(show);
        mnuWindowViewSQLPane->setChecked(show);
        // Without this the next MDIForm_Resize would set the pane back from the old flag.
        basGlobal::gSQLPane = show;
    });
}

// Works like mnuWindowViewSQLPane_Click, with gButtonBar as the flag that has to follow the pane.
void frmMain::mnuWindowViewBB_Click() {
    platform::trap(QStringLiteral("frmMain, mnuWindowViewBB_Click"), [&] {
        const bool show = picSideBar->isHidden();
        picSideBar->setVisible(show);
        mnuWindowViewBB->setChecked(show);
        basGlobal::gButtonBar = show;
    });
}

void frmMain::cmdSQL_Click() {
    platform::trap(QStringLiteral("frmMain, cmdSQL_Click"), [&] {
        runItem(QStringLiteral("mnuToolsSQL"));
    });
}

void frmMain::cmdCopy_Click() {
    platform::trap(QStringLiteral("frmMain, cmdCopy_Click"), [&] {
        // Taken straight from the box, so lines end in LF here, unlike the CR LF text that
        // SQLPaneText returns.
        QApplication::clipboard()->setText(txtSQLPane->toPlainText());
        setPanel(1, QStringLiteral("SQL Copied to clipboard."));
        StatusBar1->repaint();
    });
}

// ---------------------------------------------------------------------------------------------
// Docking

int frmMain::sideBarDock() const { return dockValueOf(dockWidgetArea(picSideBar)); }
int frmMain::sqlPaneDock() const { return dockValueOf(dockWidgetArea(picSQLPane)); }

// A stored value the pane cannot take (only an outside edit can store one) leaves it where it is.
void frmMain::dockSideBar(int v) {
    if (v != 3 && v != 4) return;
    // Docking again can change whether the pane shows, so its state is noted first and put back
    // afterwards.
    const bool hidden = picSideBar->isHidden();
    addDockWidget(v == 3 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, picSideBar);
    picSideBar->setHidden(hidden);
}

void frmMain::dockSQLPane(int v) {
    if (v != 1 && v != 2) return;
    const bool hidden = picSQLPane->isHidden();
    addDockWidget(v == 1 ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea, picSQLPane);
    picSQLPane->setHidden(hidden);
}

// ---------------------------------------------------------------------------------------------
// The output surface

void frmMain::showLog(const QString& text, int caret) {
    // The program keeps CR LF; the view shows LF, so the caret moves back by one per line break.
    const int breaksBefore = int(text.left(caret).count(QLatin1String("\r\n")));
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    txtLog->setPlainText(shown);
    QTextCursor c = txtLog->textCursor();
    // For "abc\r\ndef" with the caret at 8, one break lies before it, so the caret goes to 7, the
    // end of the shown "abc\ndef". The clamp keeps a caret outside the text within it, because Qt
    // refuses a position out of range.
    c.setPosition(std::clamp(caret - breaksBefore, 0, int(shown.size())));
    txtLog->setTextCursor(c);
    txtLog->ensureCursorVisible();
    // Lines are read from their start; the view lays its text out later, so once it has.
    QTimer::singleShot(0, txtLog, [box = txtLog] { box->horizontalScrollBar()->setValue(0); });
}

// Callers count panels from 1 and m_panels counts from 0, so panel 2 is m_panels[1]. An index
// outside 1 to 4 gives an empty string here and is ignored by setPanel.
QString frmMain::panel(int index) const {
    return index >= 1 && index <= 4 ? m_panels[index - 1]->text() : QString();
}

void frmMain::setPanel(int index, const QString& text) {
    if (index >= 1 && index <= 4) m_panels[index - 1]->setText(text);
}

void frmMain::setBusy(bool busy) {
    // Calls do not nest: two setBusy(true) in a row push one cursor, and a single setBusy(false)
    // ends the busy state.
    if (busy == m_busy) return;
    m_busy = busy;
    // The restore is tested first because the load's finish may have emptied the cursor stack
    // already.
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void frmMain::setSQLPaneText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    txtSQLPane->setPlainText(shown);
}

QString frmMain::SQLPaneText() const {
    QString t = txtSQLPane->toPlainText();
    // The box returns LF, so "a\nb" with 3 characters comes back as 4. A break that was passed in
    // as a lone LF also leaves as CR LF.
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}
