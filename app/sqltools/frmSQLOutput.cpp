#include <QKeyEvent>
#include "Statements.h"
#include "frmSQLOutput.h"
#include "platform/forms/Layout.h"
#include "QueryAnalysis.h"
#include "SqlText.h"
#include "Status.h"
#include "platform/forms/Twips.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "SqlHelpers.h"
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTableView>


frmSQLOutput::frmSQLOutput(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSQLOutput"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SQL Output"));
    picTools = new QWidget(this);
    picTools->setObjectName(QStringLiteral("picTools"));
    auto button = [&](const char* name, const char* text, const char* tip, int left, int width) {
        auto* b = new QPushButton(QString::fromLatin1(text), picTools);
        b->setObjectName(QString::fromLatin1(name));
        if (tip) b->setToolTip(QString::fromLatin1(tip));
        b->setFixedSize(forms::TwipsToPixels(width), forms::TwipsToPixels(330));
        return b;
    };
    cmdAdd = button("cmdAdd", "&Add", "Add a new record.", 45, 825);
    cmdEdit = button("cmdEdit", "&Edit", "Edit the selected record.", 945, 825);
    cmdDelete = button("cmdDelete", "&Delete", "Delete the selected record.", 1845, 825);
    cmdSave = button("cmdSave", "&Save", nullptr, 45, 1275);
    cmdCancel = button("cmdCancel", "&Cancel", nullptr, 1395, 1275);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->hide();
    cmdCancel->hide();
    lblInfo = new QLabel(QStringLiteral("0 Records"), picTools);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // Add, Edit and Delete, or Save and Cancel while a record is edited, then the record count.
    auto* tools = new QHBoxLayout(picTools);
    tools->setContentsMargins(forms::TwipsToPixels(45), forms::TwipsToPixels(45), 0, forms::TwipsToPixels(45));
    tools->setSpacing(forms::TwipsToPixels(75));
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdSave, cmdCancel}) tools->addWidget(b);
    tools->addWidget(lblInfo);
    tools->addStretch(1);

    lvData = new QTableView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    model = new sqltools::ResultModel(this);
    lvData->setModel(model);
    lvData->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvData->setSelectionMode(QAbstractItemView::SingleSelection);
    lvData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvData->setWordWrap(false);
    // One fixed row height and no row header: the view then never measures rows, which keeps
    // a million of them as quick as ten.
    lvData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvData->verticalHeader()->setDefaultSectionSize(lvData->fontMetrics().height() + 4);
    lvData->verticalHeader()->hide();
    lvData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lvData->horizontalHeader()->setHighlightSections(false);
    connect(lvData->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { lvData_ItemClick(); });

    // The edit panel: a label and a box per field, one under the other, scrolled when they
    // are more than the panel shows.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("picEdit"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->hide();
    picEdit = area;
    picScroll = new QWidget;
    picScroll->setObjectName(QStringLiteral("picScroll"));
    picScroll->setAutoFillBackground(true);
    auto* fields = new QVBoxLayout(picScroll);
    fields->setContentsMargins(3, 3, 3, 3);
    fields->setSpacing(1);
    fields->addStretch(1);
    area->setWidget(picScroll);
    scScroll = area->verticalScrollBar();
    scScroll->setObjectName(QStringLiteral("scScroll"));
    scScroll->setSingleStep(10);
    scScroll->setPageStep(100);

    auto* label = new QLabel(QStringLiteral("Field Label"), picScroll);
    label->setObjectName(QStringLiteral("lblField"));
    lblField.push_back(label);
    auto* box = new QPlainTextEdit(picScroll);
    box->setObjectName(QStringLiteral("txtField"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);   // Tab goes to the next field
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 2 + 12);
    fields->insertWidget(0, label);
    fields->insertWidget(1, box);
    txtField.push_back(box);
    txtFieldTag.push_back(false);
    box->installEventFilter(this);
    connect(box, &QPlainTextEdit::textChanged, this, [this] { txtField_Change(0); });

    // The rows, with the edit panel over them while a record is added or edited; the tools below.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lvData, 0, 0);
    layout->addWidget(picEdit, 0, 0);
    layout->addWidget(picTools, 1, 0);
    layout->setRowStretch(0, 1);
    forms::SetTwipsSize(this, 8160, 3195, 5820, 3600);

    // Rows of a large result arrive a block per turn of the event loop: the grid paints and
    // scrolls meanwhile.
    tmrRows = new QTimer(this);
    tmrRows->setInterval(0);
    connect(tmrRows, &QTimer::timeout, this, [this] { tmrRows_Timer(); });

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

frmSQLOutput::~frmSQLOutput() = default;

void frmSQLOutput::Form_Load() {
    platform::trap(QStringLiteral("frmSQLOutput, Form_Load"),
                   [&] { basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName()); });
}

bool frmSQLOutput::isPlainTable(const QString& asWritten, const QString& bare) const {
    if (basMisc::ObjectExists(bare, 5) != 0) return false;
    // The view test by name alone misses materialized views, schema-qualified names and
    // names that are no relation at all (a WITH query); the server resolves the name as
    // the statements would.
    // Before to_regclass() a cast names the relation, and a missing one is an error (below).
    const QString lit = basMisc::QuoteLiteral(asWritten);
    const QString sql = QStringLiteral("SELECT c.relkind FROM pg_catalog.pg_class c WHERE c.oid OPERATOR(pg_catalog.=) ") +
                        (basGlobal::gServerProfile.hasToRegclass() ? QStringLiteral("pg_catalog.to_regclass(") + lit + QLatin1Char(')')
                                                                   : lit + QStringLiteral("::pg_catalog.regclass"));
    try {
        ado::Recordset rs = basMisc::OpenLogged(sql);
        if (rs.EOF_()) return false;
        const QString kind = rs.Fields(0).Text();
        return kind == QLatin1String("r") || kind == QLatin1String("p") || kind == QLatin1String("f");
    } catch (const platform::Error& e) {
        // A name the server cannot even parse is no table to write to.
        platform::logDiagnostic(QStringLiteral("frmSQLOutput, isPlainTable: ") + e.Description);
        return false;
    }
}

void frmSQLOutput::Display(ado::Recordset& rsQuery) {
    platform::trap(QStringLiteral("frmSQLOutput, Display"), [&] {
        m_rs = rsQuery;
        const QString source = m_rs.Source();
        const sqltools::QueryAnalysis a = sqltools::AnalyseQuery(
            source, [this](const QString& w, const QString& b) { return isPlainTable(w, b); });
        szTable = a.szTable;
        szWhere = a.szWhere;
        bEditable = a.bEditable;
        setWindowTitle(QStringLiteral("SQL Output - ") + source);
        cmdAdd->setEnabled(bEditable);
        cmdEdit->setEnabled(bEditable);
        cmdDelete->setEnabled(bEditable);
        LoadGrid();
        lvData->setFocus();   // the rows take the keys first, not Add
    });
}

void frmSQLOutput::LoadGrid() {
    platform::trap(
        QStringLiteral("frmSQLOutput, LoadGrid"),
        [&] {
            cmdSave->hide();
            cmdCancel->hide();
            basMisc::BeginStatus(QStringLiteral("Loading Data..."));
            model->load(m_rs);
            fitColumns();
            lblInfo->setText(QStringLiteral("Record 0 of 0"));
            lblInfo->adjustSize();
            if (model->rowCount() > 0) selectRow(0);
            if (model->moreRows()) tmrRows->start();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmSQLOutput::tmrRows_Timer() {
    platform::trap(
        QStringLiteral("frmSQLOutput, tmrRows_Timer"),
        [&] {
            // about a hundredth of a second of rows at a time
            model->fetchMore(8192);
            if (!model->moreRows()) tmrRows->stop();
            if (!picEdit->isVisible()) showCounter();
        },
        [this] { tmrRows->stop(); });
}

void frmSQLOutput::readAllRows() {
    if (!model->moreRows()) return;
    tmrRows->stop();
    basMisc::BeginStatus(QStringLiteral("Loading Data..."));
    model->fetchAll();
    basMisc::EndStatus();
}

void frmSQLOutput::fitColumns() {
    // wide enough for the header and the values of the first screen of rows, within reason;
    // the user can still drag them
    QHeaderView* h = lvData->horizontalHeader();
    const int rows = std::max(1, lvData->viewport()->height() / std::max(1, lvData->verticalHeader()->defaultSectionSize()));
    h->setResizeContentsPrecision(std::max(rows, 40));
    const int widest = std::max(forms::TwipsToPixels(6000), 200);
    for (int c = 0; c < model->columnCount(); ++c) {
        lvData->resizeColumnToContents(c);
        if (h->sectionSize(c) > widest) h->resizeSection(c, widest);
    }
}

int frmSQLOutput::selectedRow() const {
    const QModelIndex i = lvData->selectionModel()->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmSQLOutput::selectRow(int row) {
    if (row < 0 || row >= model->rowCount()) {
        lvData->selectionModel()->clear();
        return;
    }
    lvData->selectionModel()->setCurrentIndex(model->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void frmSQLOutput::showCounter() {
    const int n = model->rowCount();
    const int r = selectedRow();
    // while rows still arrive the count is the rows so far, marked with a "+"
    lblInfo->setText(n == 0 ? QStringLiteral("Record 0 of 0")
                            : QStringLiteral("Record %1 of %2%3").arg(r + 1).arg(n).arg(model->moreRows() ? QStringLiteral("+") : QString()));
    lblInfo->adjustSize();
}

void frmSQLOutput::lvData_ItemClick() {
    platform::trap(QStringLiteral("frmSQLOutput, lvData_ItemClick"), [&] {
        if (picEdit->isVisible()) return;   // the counter shows the mode meanwhile
        showCounter();
    });
}

void frmSQLOutput::Form_Unload() {
    // Releasing the reference never fails the close.
    try {
        tmrRows->stop();
        m_rs = ado::Recordset();
        model->load(m_rs);
    } catch (...) {
    }
}

void frmSQLOutput::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

bool frmSQLOutput::eventFilter(QObject* watched, QEvent* e) {
    // Escape in a box cancels the edit, as the Cancel button does
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && picEdit->isVisible()) {
        for (QPlainTextEdit* box : txtField)
            if (box == watched) {
                cmdCancel_Click();
                return true;
            }
    }
    if (e->type() == QEvent::FocusIn) {
        for (size_t i = 0; i < txtField.size(); ++i)
            if (txtField[i] == watched) txtField_GotFocus(int(i));
    }
    return QWidget::eventFilter(watched, e);
}
