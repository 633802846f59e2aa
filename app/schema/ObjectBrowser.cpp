/*
 * Provides the window shared by the schema browsers: a button column, a list of objects and a
 * frame of details, all laid out from a BrowserKind. cmdRefresh_Click opens the list query into
 * rsList and fills the list in the same order, so a list row's number is also its record's
 * position. Selecting an item moves rsList to that record and copies its fields into the detail
 * boxes. Drop and comment commands work on the same selection. The constructor does not call
 * Form_Load, which loads the list and should run once the buttons have been added.
 */
#include "ObjectBrowser.h"
#include "DetailsForm.h"
#include "SqlHelpers.h"
#include "Statements.h"
#include "Status.h"
#include "SystemFilter.h"
#include "PopupTrigger.h"
#include "basGlobal.h"
#include "frmComments.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace schema {

using forms::TwipsToPixels;

// A right press would otherwise select the item under the pointer, and the popup's commands would
// then act on another object than the one chosen.
void BrowserList::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) { e->accept(); return; }
    QListWidget::mousePressEvent(e);
}

void BrowserList::mouseMoveEvent(QMouseEvent* e) {
    // Dragging with the right button held could also move the selection. A move event reports no
    // single button, so the held ones are read from buttons().
    if (e->buttons() & Qt::RightButton) { e->accept(); return; }
    QListWidget::mouseMoveEvent(e);
}

// The kind is moved into m_kind, so the body reads m_kind throughout; the parameter is no longer
// dependable after the move.
ObjectBrowser::ObjectBrowser(BrowserKind kind, QWidget* parent) : QWidget(parent), m_kind(std::move(kind)) {
    setObjectName(m_kind.windowName);
    setWindowTitle(m_kind.caption);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(TwipsToPixels(45), TwipsToPixels(45), TwipsToPixels(45), TwipsToPixels(45));
    outer->setSpacing(TwipsToPixels(45));

    auto* left = new QWidget(this);
    m_buttons = new QVBoxLayout(left);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(TwipsToPixels(30));
    // A kind without a system box name gets no check box; ShowSystem then answers false.
    if (!m_kind.systemBoxName.isEmpty()) {
        auto* frame = new QGroupBox(QStringLiteral("Show System:"), left);
        frame->setObjectName(QStringLiteral("Frame1"));
        auto* fl = new QVBoxLayout(frame);
        m_system = new QCheckBox(m_kind.systemBoxCaption, frame);
        m_system->setObjectName(m_kind.systemBoxName);
        m_system->setToolTip(m_kind.systemBoxTip);
        fl->addWidget(m_system);
        frame->setMinimumSize(TwipsToPixels(1380), TwipsToPixels(525));
        m_buttons->addWidget(frame);
        // only a click by the user (or a test's click) refreshes, as the box's click handler
        connect(m_system, &QCheckBox::clicked, this, [this] { cmdRefresh_Click(); });
    }
    m_buttons->addStretch(1);
    outer->addWidget(left, 0);

    m_list = new BrowserList(this);
    m_list->setObjectName(m_kind.listName);
    m_list->setToolTip(m_kind.listTip);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(TwipsToPixels(m_kind.listWidthTwips) / 2);
    // The signal also comes when a selection is cleared or the list is emptied; List_Click ignores
    // the first, and the refresh blocks signals for the second.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { List_Click(); });
    if (!m_kind.popupName.isEmpty()) basMisc::PopupOnRightButtonUp(m_list, m_kind.popupName);
    outer->addWidget(m_list, 1);

    m_details = new QGroupBox(m_kind.detailsCaption, this);
    m_details->setObjectName(QStringLiteral("fraDetails"));
    m_details->setFixedWidth(TwipsToPixels(m_kind.detailsWidthTwips));
    outer->addWidget(m_details, 0);
    buildDetails();
}

ObjectBrowser::~ObjectBrowser() = default;

// Makes one label and one read-only box for each detail of the kind, and files the box in m_boxes
// under its name, by which boxText and setBoxText find it. The kind of box follows from the
// detail: multi-line for a set height or for comments, a FitBox for wrapping text, otherwise a
// single line.
void ObjectBrowser::buildDetails() {
    m_detailsGrid = new QGridLayout(m_details);
    int row = 0;
    for (const DetailBox& d : m_kind.details) {
        auto* label = new QLabel(d.label, m_details);
        QWidget* box = nullptr;
        const bool comments = d.name == QLatin1String("txtComments");
        if (d.heightTwips > 0 || comments) {
            auto* text = new QPlainTextEdit(m_details);
            text->setReadOnly(true);
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // a definition or body is what is read here: at least its designed height, and
            // the larger share of what the frame has beside the comments
            text->setMinimumHeight(comments ? details::MultiLineHeight(text, 3) : TwipsToPixels(d.heightTwips));
            box = text;
        } else if (d.wraps) {
            box = details::FitBox(m_details);
        } else {
            auto* line = new QLineEdit(m_details);
            line->setReadOnly(true);
            box = line;
        }
        box->setObjectName(d.name);
        details::ReadOnlyLook(box);
        m_boxes.insert(d.name, box);
        if (comments) {
            // the comment box lies under its label and takes the rest of the frame
            m_detailsGrid->addWidget(label, row++, 0, 1, 2);
            // Comments use two grid rows, label above box, each across both columns; row is
            // therefore raised twice, and only the box's row stretches.
            m_detailsGrid->addWidget(box, row, 0, 1, 2);
            m_detailsGrid->setRowStretch(row++, 1);
        } else {
            m_detailsGrid->addWidget(label, row, 0, Qt::AlignTop);
            m_detailsGrid->addWidget(box, row, 1);
            // The stretch grows with the designed height: 1500 twips give 10 against 1 for the
            // comments. Heights under 150 would divide to 0, so the least is 1.
            if (d.heightTwips > 0) m_detailsGrid->setRowStretch(row, std::max(1, d.heightTwips / 150));
            ++row;
        }
    }
    // Without a comment box, the empty row after the last detail takes the spare height and the
    // boxes stay together at the top.
    if (!m_boxes.contains(QStringLiteral("txtComments"))) m_detailsGrid->setRowStretch(row, 1);
}

QPushButton* ObjectBrowser::addButton(const QString& name, const QString& caption, const QString& tip,
                                      std::function<void()> onClick) {
    auto* b = new QPushButton(caption, m_buttons->parentWidget());
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setMinimumSize(TwipsToPixels(1410), TwipsToPixels(330));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(b, &QPushButton::clicked, this, [f = std::move(onClick)] { f(); });
    // buttons stand above the "Show System:" frame and the stretch
    const int at = m_buttonsByName.size();
    // The count of buttons so far is the insert position, so buttons stand in the order they were
    // added. Names must be unique: a repeated one would replace its entry, the count would not
    // grow and the next button would land one place too early.
    m_buttons->insertWidget(at, b);
    m_buttonsByName.insert(name, b);
    return b;
}

QPushButton* ObjectBrowser::button(const QString& name) const { return m_buttonsByName.value(name); }

QString ObjectBrowser::where(const QString& procedure) const { return m_kind.windowName + QStringLiteral(", ") + procedure; }

void ObjectBrowser::Refuse(const QString& text) { ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Error")); }

// Buttons must exist before this runs, since the Tab chain is built from those in the layout at
// that moment.
void ObjectBrowser::Form_Load() {
    platform::trap(where(QStringLiteral("Form_Load")), [this] {
        if (!m_kind.loadLineInRefresh) basMisc::LogLine(QStringLiteral("Loading Form: ") + m_kind.windowName);
        // the opening size is also the least one unless the kind gives another
        forms::SetTwipsSize(this, m_kind.widthTwips, m_kind.heightTwips,
                            m_kind.minWidthTwips ? m_kind.minWidthTwips : m_kind.widthTwips,
                            m_kind.minHeightTwips ? m_kind.minHeightTwips : m_kind.heightTwips);
        // Tab goes as the eye does: the buttons, the filter, the list, then the details; the
        // list, which every button acts on, has the focus first
        QList<QWidget*> chain;
        // The layout also holds the stretch and perhaps the frame; for these the cast gives null
        // and they are passed over.
        for (int i = 0; i < m_buttons->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(m_buttons->itemAt(i)->widget())) chain << b;
        if (m_system) chain << m_system;
        chain << m_list;
        for (QWidget* d : m_details->findChildren<QWidget*>())
            if (d->focusPolicy() & Qt::TabFocus) chain << d;
        // setTabOrder links two widgets at a time, so neighbours are linked in sequence from the
        // start of the chain.
        for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
        m_list->setFocus();
    });
    // Stands outside the trap above because the refresh has one of its own, with its own procedure
    // name and status clean-up.
    cmdRefresh_Click();
}

void ObjectBrowser::Form_Unload() {
    try {
        if (rsList.IsOpen()) rsList.Close();
    } catch (...) {
        // closing never stops the window from going
    }
    // Assigned even when Close has thrown, so the window does not hold on to the old recordset.
    rsList = ado::Recordset();
}

void ObjectBrowser::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QWidget::closeEvent(e);
}

bool ObjectBrowser::ShowSystem() const { return m_system && m_system->isChecked(); }

QString ObjectBrowser::SelectedName() const {
    QListWidgetItem* item = m_list->currentItem();
    // The current item can remain when nothing is selected any more, so both are asked. Otherwise
    // a command could act on an object that is not highlighted.
    return item && item->isSelected() ? item->text() : QString();
}

int ObjectBrowser::SelectedIndex() const {
    QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? m_list->row(item) : -1;
}

// A box that is neither a line edit nor a plain text edit reads as empty text.
QString ObjectBrowser::boxText(const QString& name) const {
    QWidget* b = box(name);
    if (auto* l = qobject_cast<QLineEdit*>(b)) return l->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(b)) return t->toPlainText();
    return {};
}

void ObjectBrowser::setBoxText(const QString& name, const QString& text) {
    QWidget* b = box(name);
    if (auto* l = qobject_cast<QLineEdit*>(b)) {
        l->setText(text);
        // setText leaves the cursor at the end, which would scroll a long value so that only its
        // tail shows.
        l->setCursorPosition(0);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(b)) {
        t->setPlainText(text);
    }
}

void ObjectBrowser::clearDetails() {
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) setBoxText(it.key(), QString());
}

// The order by the name column fixes the sequence that list and recordset share.
QString ObjectBrowser::ListQuery(bool showSystem) const {
    QString sql = QStringLiteral("SELECT * FROM ") + m_kind.helperView;
    if (!showSystem)
        sql += QStringLiteral(" WHERE ") +
               SystemConditions(m_kind.nameColumn, m_kind.oidColumn, m_kind.furtherHiddenPrefixes);
    return sql + QStringLiteral(" ORDER BY ") + m_kind.nameColumn;
}

void ObjectBrowser::cmdRefresh_Click() {
    platform::trap(
        where(QStringLiteral("cmdRefresh_Click")),
        [this] {
            if (m_kind.loadLineInRefresh) basMisc::LogLine(QStringLiteral("Loading Form: ") + m_kind.windowName);
            basMisc::BeginStatus(m_kind.refreshStatus);
            {
                // Clearing the list would otherwise send a selection change and run List_Click in
                // the middle of the refresh.
                const QSignalBlocker quiet(m_list);
                m_list->clear();
            }
            clearDetails();
            if (rsList.IsOpen()) rsList.Close();
            // The old rows are dropped before the new query is sent. Should it fail, list, boxes
            // and recordset are all empty together, and the IsOpen tests elsewhere hold.
            rsList = ado::Recordset();
            const QString sql = ListQuery(ShowSystem());
            rsList = basMisc::OpenLogged(sql, m_kind.cursorType, ado::adLockReadOnly);
            if (rsList.IsOpen()) {
                const QSignalBlocker quiet(m_list);
                // Adds one item for each record without skipping or sorting; leaving a record out
                // would shift every later item against its row.
                for (; !rsList.EOF_(); rsList.MoveNext()) m_list->addItem(rsList.Fields(m_kind.nameColumn).Text());
                // The loop ends past the last record, so the recordset is put back on the first;
                // an empty one has no record to move to.
                if (rsList.RecordCount() > 0) rsList.MoveFirst();
            }
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// Rewinds first, because the index counts from the first record and the previous selection has
// left the recordset elsewhere. Callers must make sure that something is selected, as
// SelectedIndex is -1 otherwise.
ado::Recordset& ObjectBrowser::SelectedRow() {
    if (rsList.IsOpen() && rsList.RecordCount() > 0) rsList.MoveFirst();
    basMisc::MoveRS(rsList, SelectedIndex());
    return rsList;
}

QString ObjectBrowser::SelectedValue(const QString& column) const {
    // Nothing selected, no open recordset or a row beyond its end gives an empty string instead of
    // an error.
    if (SelectedIndex() < 0 || !rsList.IsOpen() || SelectedIndex() >= rsList.RecordCount()) return {};
    // moving the shared recordset to the row changes no state the window shows
    return const_cast<ObjectBrowser*>(this)->SelectedRow().Fields(column).Text();
}

// A detail without a column is skipped here and keeps its text, so it must be filled separately.
void ObjectBrowser::FillDetails(ado::Recordset& row) {
    for (const DetailBox& d : m_kind.details)
        if (!d.column.isEmpty()) setBoxText(d.name, row.Fields(d.column).Text());
}

void ObjectBrowser::List_Click() {
    if (SelectedName().isEmpty()) return;
    // An empty status text means that this kind shows no status, so Begin and End are both left
    // out, also on failure.
    const bool status = !m_kind.selectStatus.isEmpty();
    platform::trap(
        where(m_kind.listName + QStringLiteral("_Click")),
        [&] {
            if (status) basMisc::BeginStatus(m_kind.selectStatus);
            if (rsList.IsOpen() && SelectedIndex() < rsList.RecordCount()) FillDetails(SelectedRow());
            if (status) basMisc::EndStatus();
        },
        [&] {
            if (status) basMisc::EndStatus();
        });
}

// Goes through its checks in order: a selection, DropRefused, then the user's answer. Only after
// these is the statement built and run, and the list is read again so that it no longer offers the
// dropped object.
void ObjectBrowser::DropSelected(const QString& procedure) {
    const bool status = !m_kind.dropStatus.isEmpty();
    platform::trap(
        where(procedure),
        [&] {
            if (SelectedName().isEmpty()) {
                Refuse(m_kind.dropNoSelection);
                return;
            }
            if (DropRefused()) return;
            // Anything but Yes leaves the object alone.
            if (ui::MsgBox(m_kind.dropConfirm, ui::vbYesNo | ui::vbQuestion, m_kind.dropConfirmTitle) != ui::vbYes)
                return;
            if (status) basMisc::BeginStatus(m_kind.dropStatus);
            RunDrop(DropStatement());
            cmdRefresh_Click();
            if (status) basMisc::EndStatus();
        },
        [&] {
            if (status) basMisc::EndStatus();
        });
}

void ObjectBrowser::RunDrop(const QString& sql) { basMisc::ExecuteChange(sql); }

void ObjectBrowser::cmdComment_Click() {
    platform::trap(where(QStringLiteral("cmdComment_Click")), [this] {
        // The OID comes from the details box, not the recordset. A refresh empties that box, so a
        // comment cannot be opened for an object that is no longer selected after it.
        const QString oid = boxText(QStringLiteral("txtOID"));
        if (oid.isEmpty()) {
            Refuse(m_kind.commentNoSelection);
            return;
        }
        // Both globals are set before the comment window opens, so that it finds the form and
        // object it is for. The key is read as a 64-bit number because OIDs can exceed a signed
        // 32-bit integer.
        basGlobal::gCommentForm = m_kind.windowName;
        basGlobal::gCommentOID = oid.toLongLong();
        frmComments::Open();
    });
}

} // namespace schema
