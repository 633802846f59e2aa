/*
 * Runs a two-page import wizard. The first page picks the file, its encoding, the table and the
 * columns; the second sets the delimiter, quoting and value mark conversion and the column order.
 * Next copies the ticked columns to the second page, and Import turns the widgets into a
 * transfer::ImportJob through readSettings and passes it to runImport. While an import runs, m_run
 * points to it: that pointer blocks a second start, turns closing the window into a stop request
 * and is cleared before the result is shown.
 */
#include "frmImport.h"
#include "ImportFile.h"
#include "ImportStatements.h"
#include "Statements.h"
#include "Status.h"
#include "WizardPages.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Form size in twips, the unit that SetTwipsSize takes in Form_Load. Sizes set directly on Qt
// widgets go through tw first.
constexpr int kWidth = 5925, kHeight = 4665;
int tw(int twips) { return forms::TwipsToPixels(twips); }

void warn(const QString& text) { ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Error")); }

// Makes one radio button. Qt makes radio buttons with the same parent exclude each other, so the
// group box passed as parent is what forms the group; buttons of different frames do not affect
// one another.
QRadioButton* option(const QString& name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setLayoutDirection(Qt::RightToLeft);  // caption left of the button
    return b;
}

// Makes a narrow entry box for a character or a code. The callers pass a maxLength of 1 for a
// single character and 3 for a decimal value.
QLineEdit* box(const QString& name, const QString& text, const QString& tip, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setToolTip(tip);
    e->setMaxLength(maxLength);
    e->setFixedWidth(tw(645));
    return e;
}

QPushButton* button(const QString& name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// A code box holds a whole number from 0 to 255.
std::optional<int> code(const QLineEdit* e) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    const QString t = e->text().trimmed();
    // Takes one to three digits and nothing else, after trimming: " 13 " gives 13, while an empty
    // box, "-1" or "1a" gives no value. Three digits can still be too large, so "300" passes here
    // and is turned away by the range test below.
    if (!digits.match(t).hasMatch()) return std::nullopt;
    const int n = t.toInt();
    if (n > 255) return std::nullopt;
    return n;
}

// Draws the vertical colour gradient for the strip at the left edge. The label scales its
// contents, so the picture follows the window's height although it is drawn at one size.
QPixmap stripPicture() {
    QPixmap p(tw(465), tw(4335));
    QPainter painter(&p);
    QLinearGradient g(0, 0, 0, p.height());
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    g.setColorAt(1, QColor(0x6f, 0x9f, 0xcf));
    painter.fillRect(p.rect(), g);
    return p;
}
} // namespace

// Builds both pages before the page-change handler is connected, so adding the tabs does not run
// tabWizard_Click. Form_Load comes last because it uses widgets of the pages as well as the
// navigation buttons.
frmImport::frmImport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Data"));

    picStrip = new QLabel(this);
    picStrip->setObjectName(QStringLiteral("picStrip"));
    picStrip->setPixmap(stripPicture());
    picStrip->setScaledContents(true);
    picStrip->setFixedWidth(tw(465));

    tabWizard = new QTabWidget(this);
    tabWizard->setObjectName(QStringLiteral("tabWizard"));
    // The pages get no parent here: addTab hands them to the tab widget, which then owns them and
    // everything built inside them.
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    tabWizard->addTab(page0, QStringLiteral(" "));
    tabWizard->addTab(page1, QStringLiteral(" "));
    tabWizard->tabBar()->setMaximumHeight(tw(100) + 4);  // a low strip: pages are told apart by content
    buildPage0(page0);
    buildPage1(page1);
    wizard::ConnectPages(tabWizard, this, [this](int previous) { tabWizard_Click(previous); });

    cmdPrevious = button(QStringLiteral("cmdPrevious"), QStringLiteral("&Previous"), QStringLiteral("Move back a stage"), this);
    cmdNext = button(QStringLiteral("cmdNext"), QStringLiteral("&Next"), QStringLiteral("Move forward a stage"), this);
    cmdImport = button(QStringLiteral("cmdImport"), QStringLiteral("&Import Data"), QStringLiteral("Run the defined import"), this);
    // Import stays disabled until cmdNext_Click has filled the column order on the second page.
    cmdImport->setEnabled(false);
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { cmdPrevious_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrevious);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdImport);
    auto* right = new QVBoxLayout;
    right->addWidget(tabWizard, 1);
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, tw(105), tw(90));
    outer->addWidget(picStrip);
    outer->addLayout(right, 1);

    Form_Load();
}

// Builds the page for file, encoding, table and columns. It has to run before buildPage1, since
// both append to Label3 and the positions there follow the call order.
void frmImport::buildPage0(QWidget* page) {
    Label1 = new QLabel(QStringLiteral("Import File:"), page);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtFile = new QLineEdit(page);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setToolTip(QStringLiteral("Enter a filename to import from"));
    cmdBrowse = button(QStringLiteral("cmdBrowse"), QStringLiteral("..."), QStringLiteral("Browse for a file to import from"), page);
    cmdBrowse->setFixedWidth(tw(345) + 8);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });

    Label2 = new QLabel(QStringLiteral("Sample:"), page);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtSample = new QPlainTextEdit(page);
    txtSample->setObjectName(QStringLiteral("txtSample"));
    txtSample->setToolTip(QStringLiteral("Displays a sample of the import file"));
    txtSample->setReadOnly(true);
    txtSample->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSample->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSample->setMinimumHeight(tw(1170));

    // The file's encoding: UTF-8 unless the user names a single-byte code page.
    lblEncoding = new QLabel(QStringLiteral("Encoding:"), page);
    lblEncoding->setObjectName(QStringLiteral("lblEncoding"));
    cboEncoding = new QComboBox(page);
    cboEncoding->setObjectName(QStringLiteral("cboEncoding"));
    cboEncoding->setToolTip(QStringLiteral("Select the character encoding of the import file"));
    cboEncoding->addItems(transfer::ImportEncodings());
    // The activated signal comes from a choice by the user and not from setCurrentIndex or
    // addItem, so filling the box in code does not trigger a read of the sample.
    connect(cboEncoding, &QComboBox::activated, this, [this] { cboEncoding_Click(); });

    auto* tableLabel = new QLabel(QStringLiteral("Import to Table:"), page);
    tableLabel->setObjectName(QStringLiteral("Label3_0"));
    cboTables = new QComboBox(page);
    cboTables->setObjectName(QStringLiteral("cboTables"));
    cboTables->setToolTip(QStringLiteral("Select the table to import to"));
    // Also activated, not currentIndexChanged: Form_Load can fill the list and reset its index
    // without starting a column query for each change.
    connect(cboTables, &QComboBox::activated, this, [this] { cboTables_Click(); });
    // Hidden companion of cboTables. Row i here holds the oid of the table in row i there, so both
    // must be filled, cleared and moved together.
    cboTableoid = new QComboBox(page);
    cboTableoid->setObjectName(QStringLiteral("cboTableoid"));
    cboTableoid->hide();

    Label4 = new QLabel(QStringLiteral("Import to Columns:"), page);
    Label4->setObjectName(QStringLiteral("Label4"));
    lstColumns = new QListWidget(page);
    lstColumns->setObjectName(QStringLiteral("lstColumns"));
    lstColumns->setToolTip(QStringLiteral("Select the Columns to import data to"));
    lstColumns->setMinimumHeight(tw(1410));
    cmdSelect = button(QStringLiteral("cmdSelect"), QStringLiteral("&Select All"), QStringLiteral("Select all listed columns"), page);
    cmdDeSelect = button(QStringLiteral("cmdDeSelect"), QStringLiteral("&Deselect All"), QStringLiteral("Deselect all listed columns"), page);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdDeSelect, &QPushButton::clicked, this, [this] { cmdDeSelect_Click(); });

    auto* g = new QGridLayout(page);
    g->addWidget(Label1, 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(0);
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(cmdBrowse);
    g->addLayout(fileRow, 0, 1);
    g->addWidget(Label2, 1, 0, Qt::AlignTop);
    g->addWidget(txtSample, 1, 1);
    g->addWidget(lblEncoding, 2, 0);
    g->addWidget(cboEncoding, 2, 1);
    g->addWidget(tableLabel, 3, 0);
    g->addWidget(cboTables, 3, 1);
    auto* choose = new QVBoxLayout;
    choose->addWidget(Label4);
    choose->addStretch();
    choose->addWidget(cmdSelect);
    choose->addWidget(cmdDeSelect);
    g->addLayout(choose, 4, 0);
    g->addWidget(lstColumns, 4, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    Label3 << tableLabel;
}

// Builds the page for the format and the column order. The defaults set here are a comma as
// delimiter, a trailing delimiter expected, a single quote as quote mark and no value mark
// conversion.
void frmImport::buildPage1(QWidget* page) {
    Frame1 = new QGroupBox(QStringLiteral("Delimiter"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The position in optDelimiter matters: readSettings goes by index, 0 for the character box
    // and 1 for the decimal value. The quote and value mark groups work likewise, with "None" in
    // front at index 0.
    optDelimiter << option(QStringLiteral("optDelimiter_0"), QStringLiteral("Character"),
                           QStringLiteral("Specify a character to use as a delimiter"), Frame1)
                 << option(QStringLiteral("optDelimiter_1"), QStringLiteral("Ascii Value"),
                           QStringLiteral("Specify a decimal Ascii value to use as a delimiter"), Frame1);
    txtDelimChar = box(QStringLiteral("txtDelimChar"), QStringLiteral(","), QStringLiteral("Enter the delimiting character"), 1, Frame1);
    txtDelimAscii = box(QStringLiteral("txtDelimAscii"), QString(),
                        QStringLiteral("Enter the decimal Ascii value of the delimiting character"), 3, Frame1);
    chkTrailing = new QCheckBox(QStringLiteral("Expect trailing delimiter?"), Frame1);
    chkTrailing->setObjectName(QStringLiteral("chkTrailing"));
    chkTrailing->setToolTip(QStringLiteral("Should the import wizard expect to find a trailing delimiter after the last Column?"));
    chkTrailing->setLayoutDirection(Qt::RightToLeft);
    chkTrailing->setChecked(true);
    optDelimiter[0]->setChecked(true);
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(optDelimiter[0], 0, 0);
    g1->addWidget(txtDelimChar, 0, 1);
    g1->addWidget(optDelimiter[1], 1, 0);
    g1->addWidget(txtDelimAscii, 1, 1);
    g1->addWidget(chkTrailing, 2, 0, 1, 2);

    Frame2 = new QGroupBox(QStringLiteral("Quoting"), page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    optQuote << option(QStringLiteral("optQuote_0"), QStringLiteral("None"),
                       QStringLiteral("Specify that there is no character 'quoting' each column"), Frame2)
             << option(QStringLiteral("optQuote_1"), QStringLiteral("Character"),
                       QStringLiteral("Specify to use a character as a quote mark"), Frame2)
             << option(QStringLiteral("optQuote_2"), QStringLiteral("Ascii Value"),
                       QStringLiteral("Specify a decimal Ascii value to use as a quote mark"), Frame2);
    txtQuoteChar = box(QStringLiteral("txtQuoteChar"), QStringLiteral("'"), QStringLiteral("Enter the quote mark character"), 1, Frame2);
    txtQuoteAscii = box(QStringLiteral("txtQuoteAscii"), QString(),
                        QStringLiteral("Enter the decimal Ascii value to use as a quote mark"), 3, Frame2);
    optQuote[1]->setChecked(true);
    auto* g2 = new QGridLayout(Frame2);
    g2->addWidget(optQuote[0], 0, 0);
    g2->addWidget(optQuote[1], 1, 0);
    g2->addWidget(txtQuoteChar, 1, 1);
    g2->addWidget(optQuote[2], 2, 0);
    g2->addWidget(txtQuoteAscii, 2, 1);

    Frame3 = new QGroupBox(QStringLiteral("Pick Value Mark Conversion"), page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    optPick << option(QStringLiteral("optPick_0"), QStringLiteral("None"),
                      QStringLiteral("Specify not to search for Pick VMs  (Ascii 253)"), Frame3)
            << option(QStringLiteral("optPick_1"), QStringLiteral("Character"),
                      QStringLiteral("Specify to convert Pick VMs to a character"), Frame3)
            << option(QStringLiteral("optPick_2"), QStringLiteral("Ascii Value"),
                      QStringLiteral("Specify to convert Pick VMs to a decimal Ascii value"), Frame3);
    txtPickChar = box(QStringLiteral("txtPickChar"), QString(), QStringLiteral("Enter a character to convert Pick VMs to"), 1, Frame3);
    // The prefilled 13 takes effect when the third option is chosen. With the default option,
    // "None", readSettings does not look at this box.
    txtPickAscii = box(QStringLiteral("txtPickAscii"), QStringLiteral("13"),
                       QStringLiteral("Enter a decimal Ascii value to convert Pick VMs to"), 3, Frame3);
    optPick[0]->setChecked(true);
    auto* g3 = new QGridLayout(Frame3);
    g3->addWidget(optPick[0], 0, 0);
    g3->addWidget(optPick[1], 1, 0);
    g3->addWidget(txtPickChar, 1, 1);
    g3->addWidget(optPick[2], 2, 0);
    g3->addWidget(txtPickAscii, 2, 1);

    auto* orderLabel = new QLabel(QStringLiteral("Column Order"), page);
    orderLabel->setObjectName(QStringLiteral("Label3_1"));
    Label3 << orderLabel;
    lstOColumns = new QListWidget(page);
    lstOColumns->setObjectName(QStringLiteral("lstOColumns"));
    lstOColumns->setToolTip(QStringLiteral("Lists the Columns that data will be imported to in order"));
    cmdUp = button(QStringLiteral("cmdUp"), QString(), QStringLiteral("Move the selected Column up the list"), page);
    cmdDown = button(QStringLiteral("cmdDown"), QString(), QStringLiteral("Move the selected Column down the list"), page);
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdUp->setFixedSize(tw(435), tw(540));
    cmdDown->setFixedSize(tw(435), tw(540));
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });

    auto* formats = new QVBoxLayout;
    formats->addWidget(Frame1);
    formats->addWidget(Frame2);
    formats->addWidget(Frame3);
    formats->addStretch();
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(cmdUp);
    arrows->addStretch();
    arrows->addWidget(cmdDown);
    auto* order = new QGridLayout;
    order->addWidget(orderLabel, 0, 0);
    order->addWidget(lstOColumns, 1, 0);
    order->addLayout(arrows, 1, 1);
    auto* h = new QHBoxLayout(page);
    h->addLayout(formats);
    h->addLayout(order, 1);
}

// Fills the table list and puts the wizard in its starting state. The page and button settings
// stand after the trap, so they are applied even when the table query fails and the list stays
// empty or partly filled.
void frmImport::Form_Load() {
    basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
    forms::SetTwipsSize(this, kWidth, kHeight, kWidth, kHeight);
    platform::trap(
        QStringLiteral("frmImport, Form_Load"),
        [this] {
            cboTables->clear();
            cboTableoid->clear();
            basMisc::BeginStatus(QStringLiteral("Retrieving Table Names..."));
            ado::Recordset rs = basMisc::OpenLogged(transfer::TableListQuery());
            while (!rs.EOF_()) {
                // Name and oid are added in the same pass, which is what keeps the two combo boxes
                // aligned row by row.
                cboTables->addItem(rs.Fields(QStringLiteral("table_name")).Text());
                cboTableoid->addItem(rs.Fields(QStringLiteral("table_oid")).Text());
                rs.MoveNext();
            }
            rs.Close();
            // Qt makes the first item added to an empty combo box current. Resetting both boxes to
            // -1 leaves no table chosen, so the user has to pick one, and that pick is what loads
            // the columns.
            cboTables->setCurrentIndex(-1);
            cboTableoid->setCurrentIndex(-1);
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
    wizard::ShowPage(tabWizard, bTabNav, 0);
    cmdPrevious->setEnabled(false);
    cmdImport->setEnabled(false);
    // the file is what the wizard asks first, not the page strip
    txtFile->setFocus();
}



void frmImport::closeEvent(QCloseEvent* e) {
    // An import owns the window until it ends: closing asks it to stop instead.
    if (m_run) {
        cmdStop_Click();
        // The close request is dropped, not postponed: when the run has ended the window does not
        // close on account of it.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void frmImport::cmdBrowse_Click() {
    platform::trap(QStringLiteral("frmImport, cmdBrowse_Click"), [this] {
        const QString name = ui::OpenFileName(QStringLiteral("Select Import File"), QStringLiteral("All Files (*.*)|*.*"));
        // A cancelled dialog keeps the earlier file name and its sample.
        if (name.isEmpty()) return;
        txtFile->setText(name);
        showSample();
    });
}

void frmImport::cboEncoding_Click() {
    platform::trap(QStringLiteral("frmImport, cboEncoding_Click"), [this] {
        // The same file is read again with the newly chosen encoding, so the user can judge from
        // the sample whether the choice fits. Without a file name there is nothing to show.
        if (!txtFile->text().isEmpty()) showSample();
    });
}

// Shows the first lines of the file, at most 5 being asked for, decoded with the chosen encoding.
// The box is emptied first, so if reading raises an error the sample of an earlier file does not
// remain beside the new name.
void frmImport::showSample() {
    txtSample->clear();
    const QStringList lines = transfer::ReadFirstLines(txtFile->text(), cboEncoding->currentText(), 5);
    QString text;
    for (const QString& l : lines) text += l + QLatin1Char('\n');
    txtSample->setPlainText(text);
}

// Loads the columns of the chosen table. The oid for the query comes from the hidden combo box at
// the same row, not from the table's name.
void frmImport::cboTables_Click() {
    platform::trap(
        QStringLiteral("frmImport, cboTables_Click"),
        [this] {
            const int i = cboTables->currentIndex();
            if (i < 0) return;
            cboTableoid->setCurrentIndex(i);
            // Emptied before the oid is checked and the query runs, so that a failure does not
            // leave the columns of the previous table under the new table's name.
            lstColumns->clear();
            bool ok = false;
            const quint32 oid = cboTableoid->currentText().toUInt(&ok);
            // Text that is not an unsigned number, an empty one included, ends here. The error is
            // caught by the surrounding trap, and no query is sent with a made-up oid.
            if (!ok) throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("frmImport"));
            basMisc::BeginStatus(QStringLiteral("Retrieving Column Names..."));
            ado::Recordset rs = basMisc::OpenLogged(transfer::ColumnListQuery(oid));
            while (!rs.EOF_()) {
                auto* item = new QListWidgetItem(rs.Fields(QStringLiteral("column_name")).Text(), lstColumns);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Sets the state explicitly because Qt draws no check box for an item that has the
                // checkable flag but no check state. Columns start unticked, so the user opts in
                // to each one.
                item->setCheckState(Qt::Unchecked);
                rs.MoveNext();
            }
            rs.Close();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmImport::cmdSelect_Click() {
    for (int i = 0; i < lstColumns->count(); ++i) lstColumns->item(i)->setCheckState(Qt::Checked);
}

void frmImport::cmdDeSelect_Click() {
    for (int i = 0; i < lstColumns->count(); ++i) lstColumns->item(i)->setCheckState(Qt::Unchecked);
}

// Goes from the first page to the second. The ticks are read at this moment, so a later change on
// the first page counts only after Next is pressed again.
void frmImport::cmdNext_Click() {
    platform::trap(QStringLiteral("frmImport, cmdNext_Click"), [this] {
        // Set before the page changes: the same flag is passed to ShowPage here and to GuardPage
        // in tabWizard_Click, which runs on a page change.
        bTabNav = true;
        if (tabWizard->currentIndex() != 0) return;
        // The order list is rebuilt on every move to the second page. This prevents duplicates,
        // but an order arranged with the arrows is lost after Previous and Next, and the columns
        // stand in the table's listing order again.
        lstOColumns->clear();
        for (int i = 0; i < lstColumns->count(); ++i)
            if (lstColumns->item(i)->checkState() == Qt::Checked) lstOColumns->addItem(lstColumns->item(i)->text());
        wizard::ShowPage(tabWizard, bTabNav, 1);
        cmdImport->setEnabled(true);
        cmdPrevious->setEnabled(true);
        cmdNext->setEnabled(false);
    });
}

// Mirror of cmdNext_Click. It leaves lstOColumns and the format settings untouched, and Import is
// disabled again because it belongs to the second page.
void frmImport::cmdPrevious_Click() {
    platform::trap(QStringLiteral("frmImport, cmdPrevious_Click"), [this] {
        bTabNav = true;
        if (tabWizard->currentIndex() != 1) return;
        cmdImport->setEnabled(false);
        cmdPrevious->setEnabled(false);
        cmdNext->setEnabled(true);
        wizard::ShowPage(tabWizard, bTabNav, 0);
    });
}

// Runs on each page change and leaves the decision to wizard::GuardPage, which gets both flags and
// the page that was left.
void frmImport::tabWizard_Click(int previousTab) {
    platform::trap(QStringLiteral("frmImport, tabWizard_Click"),
                   [&] { wizard::GuardPage(tabWizard, bTabNav, bTabRevert, previousTab); });
}

void frmImport::cmdUp_Click() {
    platform::trap(QStringLiteral("frmImport, cmdUp_Click"), [this] { moveColumn(-1); });
}

void frmImport::cmdDown_Click() {
    platform::trap(QStringLiteral("frmImport, cmdDown_Click"), [this] { moveColumn(1); });
}

// Moves the selected column by one place, step being -1 for up and 1 for down. The tests before
// the move stop at either end of the list, so i + step is a valid row.
void frmImport::moveColumn(int step) {
    const int i = lstOColumns->currentRow();
    // The row test has to come first: with row -1 there is no current item to ask whether it is
    // selected.
    if (i < 0 || !lstOColumns->currentItem()->isSelected()) {
        warn(QStringLiteral("You must select a column to move!"));
        return;
    }
    if (step < 0 && i == 0) {
        warn(QStringLiteral("This column is already at the top!"));
        return;
    }
    if (step > 0 && i == lstOColumns->count() - 1) {
        warn(QStringLiteral("This column is already at the bottom!"));
        return;
    }
    // takeItem removes the item and passes ownership to the caller, and insertItem gives it back
    // to the list. With three columns, moving row 1 down leaves two items and inserts at 2, the
    // end. The selection then follows the item, so repeated clicks keep moving the same column.
    QListWidgetItem* item = lstOColumns->takeItem(i);
    lstOColumns->insertItem(i + step, item);
    lstOColumns->setCurrentRow(i + step);
}

// Turns the widgets into an ImportJob. The checks run one after another, and the first that fails
// shows its message and returns nothing, so the user sees one message at a time and no half-filled
// job gets out.
std::optional<transfer::ImportJob> frmImport::readSettings() {
    transfer::ImportJob job;
    job.file = txtFile->text();
    if (job.file.isEmpty()) {
        warn(QStringLiteral("You must select a file to export to!"));
        return std::nullopt;
    }
    QFile probe(job.file);
    // Opens the file as a test, because a file can exist and still be unreadable. The handle is
    // closed again at once, as the job carries the name and not the open file.
    if (!probe.exists() || !probe.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("The specified file could not be read."));
        return std::nullopt;
    }
    probe.close();
    if (lstOColumns->count() == 0) {
        warn(QStringLiteral("You must select at least one column to import to!"));
        return std::nullopt;
    }
    job.encoding = cboEncoding->currentText();
    // Built from the chosen encoding, since the decimal codes below are turned into characters by
    // this decoder. What a code above 127 stands for depends on the encoding.
    transfer::ImportDecoder decoder(job.encoding);
    transfer::ImportFormat& f = job.format;

    if (optQuote[1]->isChecked()) {
        if (txtQuoteChar->text().isEmpty()) {
            warn(QStringLiteral("You must enter a quoting character!"));
            return std::nullopt;
        }
        f.quote = txtQuoteChar->text().at(0);
    } else if (optQuote[2]->isChecked()) {
        const auto n = code(txtQuoteAscii);
        if (!n) {
            warn(QStringLiteral("You must enter a quoting character value!"));
            return std::nullopt;
        }
        f.quote = decoder.codeChar(*n);
    } else {
        // An absent quote is how the job says that columns are not quoted, as opposed to any
        // particular character.
        f.quote.reset();
    }

    if (optPick[1]->isChecked()) {
        if (txtPickChar->text().isEmpty()) {
            warn(QStringLiteral("You must enter a replacement Pick Value Mark character!"));
            return std::nullopt;
        }
        // Unlike the quote and the delimiter, the replacement is a string, so the character is
        // taken with left(1) and the decoded one below is wrapped in a QString.
        f.valueMarkTo = txtPickChar->text().left(1);
    } else if (optPick[2]->isChecked()) {
        const auto n = code(txtPickAscii);
        if (!n) {
            warn(QStringLiteral("You must enter a replacement Pick Value Mark character value!"));
            return std::nullopt;
        }
        f.valueMarkTo = QString(decoder.codeChar(*n));
    } else {
        f.valueMarkTo.reset();
    }

    // A delimiter is required, so this group has no "None" and the else branch stands for the
    // decimal value.
    if (optDelimiter[0]->isChecked()) {
        if (txtDelimChar->text().isEmpty()) {
            warn(QStringLiteral("You must enter a delimiting character!"));
            return std::nullopt;
        }
        f.delimiter = txtDelimChar->text().at(0);
    } else {
        const auto n = code(txtDelimAscii);
        if (!n) {
            warn(QStringLiteral("You must enter a delimiting character value!"));
            return std::nullopt;
        }
        f.delimiter = decoder.codeChar(*n);
    }
    f.trailingDelimiter = chkTrailing->isChecked();

    // A column list that is not empty implies a chosen table: the columns come from
    // cboTables_Click, and both lists can be changed on the first page alone, before Next.
    job.table = cboTables->currentText();
    // The row order is kept as the order of job.columns, which makes the arrows on the second page
    // meaningful.
    for (int i = 0; i < lstOColumns->count(); ++i) job.columns << lstOColumns->item(i)->text();
    return job;
}

void frmImport::cmdImport_Click() {
    // A run in progress makes a second click do nothing. Without this test m_run would be
    // overwritten and the first run could no longer be stopped.
    if (m_run) return;
    std::optional<transfer::ImportJob> job;
    // There are two ways out: trap returns false when reading the settings raised an error, and
    // the job is empty when a check failed. In both cases the user has already been told.
    if (!platform::trap(QStringLiteral("frmImport, cmdImport_Click"), [&] { job = readSettings(); }) || !job) return;
    runImport(std::move(*job));
}

void frmImport::cmdStop_Click() {
    // Asks the run to stop and returns. With no run active, m_run is null and the call does
    // nothing, so the progress box and closeEvent can both use it freely.
    if (m_run) m_run->stop();
}

// Carries out one import from start to result message. The call to run->run() does not return
// until the import has ended, and the signals it sends on the way drive the progress box, the
// status panel and importProgress.
void frmImport::runImport(transfer::ImportJob job) {
    // Copied before the job is moved into the run, because the result message still needs the
    // name.
    const QString file = job.file;
    auto* run = new transfer::ImportRun(std::move(job), this);
    m_run = run;
    // The progress box is modal, so no other window closes or changes under the run.
    QProgressDialog progress(QStringLiteral("Importing Records..."), QStringLiteral("&Stop"), 0, 1000, this);
    progress.setObjectName(QStringLiteral("dlgImportProgress"));
    progress.setWindowTitle(QStringLiteral("Data Import"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // By default QProgressDialog resets and hides itself on reaching its maximum. Both automatisms
    // are off, so the box stays up until the run has returned, even when the last block has been
    // read.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    connect(&progress, &QProgressDialog::canceled, this, [this] { cmdStop_Click(); });
    // The handler holds a reference to the local progress box, so the signal must not arrive after
    // this method has returned. That holds while run() reports during its own call.
    connect(run, &transfer::ImportRun::progressed, this,
            [this, &progress](qint64 imported, qint64 errors, qint64 read, qint64 total) {
                const QString text = QStringLiteral("Inserting Data - ") + QString::number(imported) + QStringLiteral(" Records");
                if (StatusSurface* s = basMisc::statusSurface()) s->setPanel(1, text);
                progress.setLabelText(errors ? text + QStringLiteral(", ") + QString::number(errors) + QStringLiteral(" Errors")
                                             : text);
                // Scales the amount read to the box's range of 0 to 1000, since a 64-bit total may
                // not fit its int range: 512 of 2048 gives 512 * 1000 / 2048 = 250. The total is
                // tested to avoid dividing by zero, and the value is capped at 1000.
                if (total > 0) progress.setValue(int(std::min<qint64>(1000, read * 1000 / total)));
                emit importProgress(imported, errors);
            });

    progress.setValue(0);  // shown at once: from here on the run owns the input
    basMisc::BeginStatus(QStringLiteral("Importing Records..."));
    const bool ran = platform::trap(QStringLiteral("frmImport, cmdImport_Click"), [run] { run->run(); },
                                    [] { basMisc::EndStatus(); });
    progress.close();
    const qint64 imported = run->imported(), errors = run->errors();
    const bool stopped = run->stopped() || !ran, logFailed = run->logFailed();
    // Cleared before the message boxes appear, so the window can be closed again and a new import
    // can start. The counts were copied into locals first, since the run is given up for deletion
    // on the next line.
    m_run = nullptr;
    run->deleteLater();
    // The failure path has already ended the status in the function passed to trap, so here it is
    // done for success alone and each outcome ends it once.
    if (ran) basMisc::EndStatus();
    // A lost session was reported with the count and the offer to log on again: that box is
    // the run's last word.
    if (!ran && (basGlobal::gConnection.LinkLost() || !basGlobal::gConnection.IsOpen())) return;

    // Gives for example "Data import complete. 120 records were imported from data.csv"; the lines
    // about errors are appended below when there were some.
    QString text = QStringLiteral("Data import ") + (stopped ? QStringLiteral("stopped. ") : QStringLiteral("complete. ")) +
                   QString::number(imported) + QStringLiteral(" records were imported from ") + file;
    // Tested ahead of the plain error count, because otherwise a failed log would be announced as
    // errors that were logged.
    if (logFailed) {
        // the run stopped at the first block it could not write
        text += QStringLiteral("\r\n") + QString::number(errors) + QStringLiteral(" Errors occured and could not be logged to ") +
                basGlobal::gLogFile;
    } else if (errors) {
        text += QStringLiteral("\r\n") + QString::number(errors) + QStringLiteral(" Errors occured and were logged to ") +
                basGlobal::gLogFile;
    }
    // Errors or a stop change the icon and keep the window open, so the settings are still there
    // for another try.
    const bool clean = errors == 0 && !stopped;
    ui::MsgBox(text, clean ? ui::vbInformation : ui::vbExclamation, QStringLiteral("Data Import"));
    // Stays the last statement, as nothing here should use the window after it has been unloaded.
    if (clean) forms::Unload(this);
}
