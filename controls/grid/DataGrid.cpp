// The display half of the grid: properties, the load, row and header clicks, change
// notifications, refresh and the layout.
#include "DataGrid.h"
#include <QStyle>
#include "GridText.h"
#include "controls/selector/PropertyBag.h"
#include "platform/forms/Twips.h"
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

using forms::TwipsToPixels;
using tabrix::fieldText;

namespace {
// Sizes are in twips, 1440 to the inch, so the design size is 3.5 by 1.25 inches.
constexpr int kDesignWidth = 5040, kDesignHeight = 1800, kToolsHeight = 465;
// LoadGrid stores each row's key under this role in column 0, and RowKey reads it back from there.
constexpr int kKeyRole = Qt::UserRole + 1;

// Left and width are twips; top and height are the same for the whole bar. A button starts
// disabled, and LoadGrid decides which ones the recordset allows.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip, int left,
                        int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    b->setGeometry(TwipsToPixels(left), TwipsToPixels(45), TwipsToPixels(width), TwipsToPixels(330));
    b->setEnabled(false);
    return b;
}
} // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DataGrid"));
    lvData = new QTreeWidget(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setRootIsDecorated(false);
    lvData->setUniformRowHeights(true);
    lvData->setSelectionMode(QAbstractItemView::SingleSelection);
    lvData->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvData->setAllColumnsShowFocus(true);
    lvData->setSortingEnabled(false);
    lvData->setColumnCount(0);
    lvData->header()->setSectionsClickable(true);
    lvData->header()->setStretchLastSection(false);
    // Mouse events of a scroll area arrive at its viewport, so the filter is set there and not on
    // the tree. Tracking makes moves arrive with no button held as well.
    lvData->viewport()->installEventFilter(this);
    lvData->viewport()->setMouseTracking(true);
    connect(lvData, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { lvData_ItemClick(item); });
    // Keys that move the selection move the recordset too, as a click does.
    connect(lvData, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        // A mouse click is left to itemClicked, otherwise one click would be handled twice. The
        // focus test keeps out changes of the current row made while the user is working
        // elsewhere.
        if (now && lvData->hasFocus() && QApplication::mouseButtons() == Qt::NoButton) lvData_ItemClick(now);
    });
    connect(lvData->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvData_ColumnClick(c); });

    picTools = new QWidget(this);
    picTools->setObjectName(QStringLiteral("picTools"));
    picTools->setFixedHeight(TwipsToPixels(kToolsHeight));
    cmdAdd = makeButton(picTools, QStringLiteral("cmdAdd"), tr("&Add"), QStringLiteral("Add a new record."), 45, 825);
    cmdEdit = makeButton(picTools, QStringLiteral("cmdEdit"), tr("&Edit"), QStringLiteral("Edit the selected record."), 900, 825);
    cmdDelete = makeButton(picTools, QStringLiteral("cmdDelete"), tr("&Delete"), QStringLiteral("Delete the selected record."),
                           1755, 825);
    cmdRefresh = makeButton(picTools, QStringLiteral("cmdRefresh"), tr("&Refresh"), QStringLiteral("Refresh the data."), 2610, 825);
    cmdSave = makeButton(picTools, QStringLiteral("cmdSave"), tr("&Save"), QStringLiteral("Save the changes to the record."), 45, 1680);
    cmdCancel = makeButton(picTools, QStringLiteral("cmdCancel"), tr("&Cancel"), QStringLiteral("Discard the changes."), 1755, 1680);
    // Save and Cancel stay enabled and are switched by showing and hiding. They share the bar with
    // the others: Save spans 45 to 1725, the place of Add and Edit, and Cancel 1755 to 3435, the
    // place of Delete and Refresh, so the two sets must not be visible together.
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    cmdSave->hide();
    cmdCancel->hide();
    lblInfo = new QLabel(QStringLiteral("0 Records"), picTools);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->move(TwipsToPixels(3510), TwipsToPixels(120));
    lblInfo->adjustSize();
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // The edit panel is a child of the grid placed over the list; Layout gives it the list's exact
    // area while the tool bar is shown.
    picEdit = new QWidget(this);
    picEdit->setObjectName(QStringLiteral("picEdit"));
    picEdit->setAutoFillBackground(true);
    picEdit->setGeometry(0, 0, TwipsToPixels(4515), TwipsToPixels(1005));
    picEdit->hide();
    scScroll = new QScrollBar(Qt::Vertical, picEdit);
    scScroll->setObjectName(QStringLiteral("scScroll"));
    scScroll->setSingleStep(10);
    scScroll->setPageStep(100);
    scScroll->setRange(0, 0);
    scScroll->setGeometry(TwipsToPixels(3960), 0, TwipsToPixels(240), TwipsToPixels(780));
    connect(scScroll, &QScrollBar::valueChanged, this, [this](int v) { scScroll_Change(v); });
    picScroll = new QWidget(picEdit);
    picScroll->setObjectName(QStringLiteral("picScroll"));
    picScroll->setGeometry(0, 0, TwipsToPixels(3630), TwipsToPixels(885));

    // The first label and box are built here as index 0. lblField, txtField and m_marks each get
    // one entry, so the same index means the same field in all three.
    auto* label = new QLabel(QStringLiteral("Field Label"), picScroll);
    label->setObjectName(QStringLiteral("lblField_0"));
    label->move(TwipsToPixels(45), TwipsToPixels(45));
    label->adjustSize();
    lblField << label;
    auto* box = new QPlainTextEdit(picScroll);
    box->setObjectName(QStringLiteral("txtField_0"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box is at least one text line high plus 10 pixels, whatever the font, even where 285
    // twips would be less.
    box->setGeometry(TwipsToPixels(45), TwipsToPixels(225), TwipsToPixels(3300),
                     std::max(TwipsToPixels(285), box->fontMetrics().height() + 10));
    box->installEventFilter(this);
    connect(box, &QPlainTextEdit::textChanged, this, [this] { txtField_Change(0); });
    txtField << box;
    m_marks << false;

    setMinimumSize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight));
    resize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight));
    // Qt holds back the resize event of a widget that is not yet visible, so the children are
    // placed by a direct call.
    Layout();
}

// The listener captures this grid, so it has to be taken off before the grid goes; a recordset
// still in use elsewhere would otherwise call into a destroyed object.
DataGrid::~DataGrid() {
    if (m_Recordset && m_listener) m_Recordset.removeListener(m_listener);
}

// Finds a tool button by its exact object name, such as "cmdAdd"; an unknown name gives null.
QPushButton* DataGrid::button(const QString& name) const {
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdRefresh, cmdSave, cmdCancel})
        if (b->objectName() == name) return b;
    return nullptr;
}

// ---- Properties ----

void DataGrid::setHideFirstColumn(bool v) {
    // Only the value is stored; the columns change at the next LoadGrid. The same holds for the
    // widths and header texts below.
    m_hideFirstColumn = v;
    if (PropertyChanged) PropertyChanged(QStringLiteral("HideFirstColumn"));
}

void DataGrid::setColumnWidths(const QString& v) {
    m_columnWidths = v;
    if (PropertyChanged) PropertyChanged(QStringLiteral("ColumnWidths"));
}

void DataGrid::setHeaderText(const QString& v) {
    m_headerText = v;
    if (PropertyChanged) PropertyChanged(QStringLiteral("HeaderText"));
}

void DataGrid::setViewHeaders(bool v) {
    m_viewHeaders = v;
    // Takes effect at once, and LoadGrid applies the stored value again after each load.
    lvData->setHeaderHidden(!v);
    if (PropertyChanged) PropertyChanged(QStringLiteral("ViewHeaders"));
}

void DataGrid::setViewTools(bool v) {
    m_viewTools = v;
    picTools->setVisible(v);
    // The list has to be laid out again, since it takes over the bar's height when the bar is
    // hidden.
    Layout();
    if (PropertyChanged) PropertyChanged(QStringLiteral("ViewTools"));
}

qint32 DataGrid::RowCount() const { return lvData->topLevelItemCount(); }

// Counted from 1; 0 means that no row is selected.
qint32 DataGrid::CurrentRow() const { return selectedPosition(); }

// Binds the grid to a recordset and fills it. The old listener is removed while m_Recordset still
// holds the old recordset, as its number means nothing to the new one; 0 stands for no listener.
// PropertyChanged runs before the load, so its handler still sees the old rows. An unset recordset
// is accepted and leaves an empty grid.
void DataGrid::setRecordset(const ado::Recordset& rs) {
    if (m_Recordset && m_listener) m_Recordset.removeListener(m_listener);
    m_listener = 0;
    m_Recordset = rs;
    if (m_Recordset) m_listener = m_Recordset.addListener([this](int reason, ado::Recordset&) { onRecordsetChange(reason); });
    if (PropertyChanged) PropertyChanged(QStringLiteral("Recordset"));
    LoadGrid();
}

// Sets the stored values only: no widget is touched and PropertyChanged is not called.
void DataGrid::InitProperties() {
    m_viewTools = true;
    m_viewHeaders = true;
    m_lockData = false;
    m_hideFirstColumn = false;
    m_headerText.clear();
    m_columnWidths.clear();
}

// Fills the fields directly, without the setters. The tool bar follows at the next Layout, the
// headers and columns at the next LoadGrid.
void DataGrid::ReadProperties(const PropertyBag& bag) {
    m_viewTools = bag.ReadProperty(QStringLiteral("ViewTools"), true).toBool();
    m_viewHeaders = bag.ReadProperty(QStringLiteral("ViewHeaders"), true).toBool();
    m_lockData = bag.ReadProperty(QStringLiteral("LockData"), false).toBool();
    m_hideFirstColumn = bag.ReadProperty(QStringLiteral("HideFirstColumn"), false).toBool();
    m_headerText = bag.ReadProperty(QStringLiteral("HeaderText"), QString()).toString();
    m_columnWidths = bag.ReadProperty(QStringLiteral("ColumnWidths"), QString()).toString();
}

// Names and defaults must stay equal to those in ReadProperties, or a property missing from the
// bag would read back as something else.
void DataGrid::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("ViewTools"), m_viewTools, true);
    bag.WriteProperty(QStringLiteral("ViewHeaders"), m_viewHeaders, true);
    bag.WriteProperty(QStringLiteral("LockData"), m_lockData, false);
    bag.WriteProperty(QStringLiteral("HideFirstColumn"), m_hideFirstColumn, false);
    bag.WriteProperty(QStringLiteral("HeaderText"), m_headerText, QString());
    bag.WriteProperty(QStringLiteral("ColumnWidths"), m_columnWidths, QString());
}

// ---- Helpers ----

QList<int> DataGrid::shownFields() const {
    QList<int> out;
    if (!m_Recordset || !m_Recordset.IsOpen()) return out;
    const int f = m_Recordset.FieldCount();
    // The first field is hidden only if another is left to show: with three fields the result is
    // 1, 2, with a single field it is 0. A list that is not empty also tells LoadGrid that the
    // recordset is open.
    for (int i = (m_hideFirstColumn && f > 1) ? 1 : 0; i < f; ++i) out << i;
    return out;
}

// Turns the index of an edit box into a field index by the same rule as shownFields: with the
// first column hidden, box 0 edits field 1. It reads the recordset without a check, so one must be
// set.
int DataGrid::fieldOfBox(int box) const { return (m_hideFirstColumn && m_Recordset.FieldCount() > 1) ? box + 1 : box; }

QTreeWidgetItem* DataGrid::selectedItem() const {
    const auto sel = lvData->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// Positions count from 1 in this class while Qt's indexes count from 0, hence the + 1 here and the
// - 1 in RowKey and selectRow.
int DataGrid::selectedPosition() const {
    QTreeWidgetItem* it = selectedItem();
    return it ? lvData->indexOfTopLevelItem(it) + 1 : 0;
}

// Keys run "R1", "R2" and so on, and are given afresh at each load, so a key does not identify a
// record across a refresh. A position outside the list gives an empty string.
QString DataGrid::RowKey(qint32 position) const {
    QTreeWidgetItem* it = lvData->topLevelItem(position - 1);
    return it ? it->data(0, kKeyRole).toString() : QString();
}

void DataGrid::selectRow(qint32 position) {
    QTreeWidgetItem* it = lvData->topLevelItem(position - 1);
    if (!it) return;
    // Without the block the new current row would come back through currentItemChanged as if a key
    // had been pressed. The recordset is not moved here; a caller that needs both also calls
    // moveToPosition.
    const QSignalBlocker block(lvData);
    lvData->setCurrentItem(it);
    it->setSelected(true);
}

QStringList DataGrid::rowData(QTreeWidgetItem* item) const {
    QStringList out;
    if (!item) return out;
    // One entry for each shown column, so a hidden first field is missing from what RowClick hands
    // over.
    for (int c = 0; c < lvData->columnCount(); ++c) out << tabrix::cellValue(item, c);
    return out;
}

QString DataGrid::positionText() const {
    return QStringLiteral("Record %1 of %2").arg(selectedPosition()).arg(RowCount());
}

void DataGrid::setCounter(const QString& text) {
    lblInfo->setText(text);
    lblInfo->adjustSize();
}

// Edit and Delete need a row as well as the recordset's support; Add needs no row and is set in
// LoadGrid. With locked data nothing is changed, which leaves the buttons as LoadGrid disabled
// them.
void DataGrid::applyEditRule() {
    if (m_lockData) return;
    const bool rows = RowCount() > 0;
    cmdEdit->setEnabled(m_Recordset && m_Recordset.Supports(ado::adUpdate) && rows);
    cmdDelete->setEnabled(m_Recordset && m_Recordset.Supports(ado::adDelete) && rows);
}

// Saves the present widths, with any the user has dragged, in the form LoadGrid reads: twips in
// shown-column order, each followed by a semicolon, as in "1500;900;".
void DataGrid::rewriteColumnWidths() {
    QString w;
    for (int c = 0; c < lvData->columnCount(); ++c)
        w += QString::number(double(forms::PixelsToTwips(lvData->columnWidth(c)))) + QLatin1Char(';');
    m_columnWidths = w;
}

// Walks from the first record, so position 3 takes two MoveNext calls and the cost grows with the
// position. If the recordset has fewer records, the walk stops at EOF.
void DataGrid::moveToPosition(qint32 position) {
    if (!m_Recordset || !m_Recordset.IsOpen() || (m_Recordset.BOF() && m_Recordset.EOF_())) return;
    m_Recordset.MoveFirst();
    for (qint32 i = 1; i < position && !m_Recordset.EOF_(); ++i) m_Recordset.MoveNext();
}

// ---- Load ----

void DataGrid::LoadGrid() {
    // All actions are off while the rows are replaced; the end of the method turns back on what
    // the recordset and the lock allow.
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdRefresh->setEnabled(false);
    cmdSave->hide();
    cmdCancel->hide();

    // Clearing and selecting would otherwise emit signals that lead to lvData_ItemClick, which
    // moves the recordset this method is reading.
    const QSignalBlocker block(lvData);
    lvData->clear();
    const QList<int> shown = shownFields();
    const QStringList headers = tabrix::splitEntries(m_headerText);
    const int fieldCount = (m_Recordset && m_Recordset.IsOpen()) ? m_Recordset.FieldCount() : 0;
    const QStringList widths = tabrix::widthEntries(m_columnWidths, fieldCount);
    QStringList captions;
    // Header texts go by shown position, not by field index. With two texts for three columns, the
    // third takes its field's name.
    for (int j = 0; j < shown.size(); ++j)
        captions << (j < headers.size() ? headers[j] : m_Recordset.Fields(shown[j]).Name());
    lvData->setColumnCount(int(shown.size()));
    lvData->setHeaderLabels(captions);
    // a shown column is never narrower than its caption ("Create dbs" in a 1000-twip column)
    const int margins = 2 * lvData->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, lvData->header()) + 8;
    for (int j = 0; j < shown.size(); ++j) {
        const int designed = TwipsToPixels(int(tabrix::leadingNumber(j < widths.size() ? widths[j] : QString())));
        const int caption = lvData->header()->fontMetrics().horizontalAdvance(captions[j]) + margins;
        // A designed width of 0 stays 0 and keeps the column out of sight; only a positive width
        // is raised. With a caption needing 70 pixels, 40 becomes 70 and 90 stays 90.
        lvData->setColumnWidth(j, designed > 0 ? std::max(designed, caption) : designed);
    }
    lvData->setHeaderHidden(!m_viewHeaders);

    m_nextRow = 1;
    setCounter(QStringLiteral("Record 0 of 0"));
    // BOF and EOF together mean that there are no records; the counter then stays at "Record 0 of
    // 0" and no row is selected.
    if (!shown.isEmpty() && !(m_Recordset.BOF() && m_Recordset.EOF_())) {
        // The rows are collected and added in one call, so the tree is not updated for every
        // single row.
        QList<QTreeWidgetItem*> items;
        for (m_Recordset.MoveFirst(); !m_Recordset.EOF_(); m_Recordset.MoveNext()) {
            auto* item = new QTreeWidgetItem;
            for (int j = 0; j < shown.size(); ++j) tabrix::setCell(item, j, fieldText(m_Recordset.Fields(shown[j])));
            item->setData(0, kKeyRole, QStringLiteral("R%1").arg(m_nextRow));
            items << item;
            ++m_nextRow;
        }
        lvData->addTopLevelItems(items);
        // The loop ends at EOF. Going back to the first record makes the recordset agree with row
        // 1, selected next; the click handling relies on list order and record order being the
        // same.
        m_Recordset.MoveFirst();
        selectRow(1);
        setCounter(positionText());
    }
    if (!m_lockData && m_Recordset) {
        cmdAdd->setEnabled(m_Recordset.Supports(ado::adAddNew));
        applyEditRule();
    }
    // Refresh stays available with locked data and without a recordset, since cmdRefresh_Click
    // tests the recordset itself.
    cmdRefresh->setEnabled(true);
}

void DataGrid::onRecordsetChange(int reason) {
    // While m_selfChange is set nothing is reloaded, so code that sets it has to bring the list up
    // to date itself.
    if (m_selfChange) return;
    switch (reason) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 11: {
        // A change still pending on the recordset has nothing to show yet.
        if (m_Recordset.IsOpen() && m_Recordset.EditMode() != 0) return;
        // Read before LoadGrid, which always goes back to row 1. If row 5 was selected and only
        // four rows remain, the first row stays selected.
        const int was = selectedPosition();
        LoadGrid();
        // The record the host reads stays the one of the row shown selected.
        if (was > 1 && was <= RowCount()) {
            selectRow(was);
            moveToPosition(was);
            setCounter(positionText());
        }
        break;
    }
    case ado::adRsnClose: {
        // Emptying the list must not be taken for a move of the selection, hence the block.
        const QSignalBlocker block(lvData);
        lvData->clear();
        lvData->setColumnCount(0);
        break;
    }
    default: break;
    }
}

// ---- Clicks ----

void DataGrid::lvData_ItemClick(QTreeWidgetItem* item) {
    if (!item || !m_Recordset || !m_Recordset.IsOpen() || (m_Recordset.BOF() && m_Recordset.EOF_())) return;
    // A key press can lead here before Qt has marked the row as selected, and the counter and
    // RowClick below both read the selection.
    if (!item->isSelected()) selectRow(lvData->indexOfTopLevelItem(item) + 1);
    // The row's place in the list is its record's place in the recordset (see the header).
    moveToPosition(lvData->indexOfTopLevelItem(item) + 1);
    setCounter(positionText());
    // The host is called last, when the recordset already stands on the clicked record, so it may
    // read the fields from there.
    if (RowClick) RowClick(selectedPosition(), rowData(selectedItem()));
}

void DataGrid::lvData_ColumnClick(int column) {
    // The column is passed counted from 1 among the shown columns, together with its caption.
    if (HeaderClick) HeaderClick(column + 1, lvData->headerItem()->text(column));
}

void DataGrid::lvData_DblClick() {
    if (DblClick) DblClick();
}

// Passes a mouse event to the host as bit masks: 1, 2 and 4 for the left, right and middle button,
// and for Shift, Ctrl and Alt. A left press with Shift and Ctrl gives button 1 and shift 3. The
// event is cast without a check, so only mouse events may be passed in.
void DataGrid::mouseEvent(const MouseHandler& h, QEvent* e) {
    if (!h) return;
    auto* me = static_cast<QMouseEvent*>(e);
    // On release the button is no longer among the held ones, so press and release use the one
    // that changed; a move has no such button and reports those held down.
    const Qt::MouseButtons b = e->type() == QEvent::MouseMove ? me->buttons() : Qt::MouseButtons(me->button());
    qint16 button = 0, shift = 0;
    if (b & Qt::LeftButton) button |= 1;
    if (b & Qt::RightButton) button |= 2;
    if (b & Qt::MiddleButton) button |= 4;
    if (me->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (me->modifiers() & Qt::ControlModifier) shift |= 2;
    if (me->modifiers() & Qt::AltModifier) shift |= 4;
    h(button, shift, float(me->position().x()), float(me->position().y()));
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lvData->viewport()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: mouseEvent(MouseDown, e); break;
        case QEvent::MouseMove: mouseEvent(MouseMove, e); break;
        case QEvent::MouseButtonRelease: mouseEvent(MouseUp, e); break;
        case QEvent::MouseButtonDblClick: {
            // the first click of the pair has moved the recordset to the row already
            if (QTreeWidgetItem* it = lvData->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint()))
                if (!it->isSelected()) lvData_ItemClick(it);
            lvData_DblClick();
            // The event ends here, so the tree does no double-click handling of its own.
            return true;
        }
        default: break;
        }
        // The tree still gets the event and does its own selecting, so MouseDown reaches the host
        // before the pressed row is selected.
        return false;
    }
    // Events from outside the viewport come from the edit boxes, which install this same filter.
    // The box's index tells txtField_GotFocus which field was entered.
    if (e->type() == QEvent::FocusIn)
        for (int i = 0; i < txtField.size(); ++i)
            if (watched == txtField[i]) txtField_GotFocus(i);
    return QWidget::eventFilter(watched, e);
}

// ---- Refresh and layout ----

void DataGrid::cmdRefresh_Click() {
    // Must come before the load, which sets the columns from m_columnWidths and would otherwise
    // undo the widths the user dragged.
    rewriteColumnWidths();
    if (m_Recordset && m_Recordset.State() != ado::adStateClosed) m_Recordset.Requery();
    LoadGrid();
}

void DataGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void DataGrid::Layout() {
    const int w = width(), h = height();
    // Without the tool bar the list takes the whole area, and the edit panel keeps its last
    // geometry.
    if (!m_viewTools) {
        picTools->hide();
        lvData->setGeometry(0, 0, w, h);
        return;
    }
    picTools->show();
    const int th = picTools->height();
    // The bar keeps its fixed height at the bottom and the list gets the rest: a grid 200 pixels
    // high with a bar of 31 leaves 169.
    picTools->setGeometry(0, h - th, w, th);
    lvData->setGeometry(0, 0, w, h - th);
    picEdit->setGeometry(0, 0, lvData->width(), lvData->height());
    // The field area gives up the scroll bar's width, and the bar fills that strip. Its height is
    // kept, because it follows the fields in it and not the visible panel.
    picScroll->resize(picEdit->width() - scScroll->width(), picScroll->height());
    scScroll->setGeometry(picScroll->width(), 0, scScroll->width(), picEdit->height());
}
