/*
 * Shows the rows of a list query in a grid and carries out the create and drop flows on them. The
 * GridKind given at construction supplies names, texts and sizes, and a derived class supplies the
 * query. Refresh() opens m_rs and hands it to the grid; Selected() and DropSelected() then read
 * the row on which that same recordset stands, so grid and statement share one position. A refused
 * list is remembered in m_denied, which the opener reads after construction.
 */
#include "GridBrowser.h"
#include "Commands.h"
#include "ServerChecks.h"
#include "Statements.h"
#include "SqlText.h"
#include "Status.h"
#include "StatusSurface.h"
#include "controls/grid/DataGrid.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/ui/Dialogs.h"
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {
// Equals -2147217887 once cast to a signed number. Refresh() takes it as a refusal of the list
// even if the SQLState says something else.
constexpr qint32 kErrorsOccurred = qint32(0x80040E21);  // DB_E_ERRORSOCCURRED
}

// The kind is moved from before the body runs, so the body reads m_kind. Form_Load() is left to
// the derived constructor, because a virtual call to ListQuery() from here would not reach the
// derived class.
GridBrowser::GridBrowser(GridKind kind, QWidget* parent) : QWidget(parent), m_kind(std::move(kind)) {
    setObjectName(m_kind.windowName);
    setWindowTitle(m_kind.caption);
    m_body = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_kind.gridName);
    if (!m_kind.gridTip.isEmpty()) m_grid->setToolTip(m_kind.gridTip);
    m_grid->setViewTools(false);
    m_grid->setHideFirstColumn(true);
    m_grid->setHeaderText(m_kind.headerText);
    m_grid->setColumnWidths(m_kind.columnWidths);
    m_grid->MouseUp = [this](qint16 button, qint16, float, float) {
        if (button != 2 || m_kind.popupName.isEmpty()) return;
        if (QMenu* menu = commands::PopupMenu(m_kind.popupName)) menu->popup(QCursor::pos());
    };
    m_body->addWidget(m_grid, 2);
}

GridBrowser::~GridBrowser() = default;

QString GridBrowser::where(const QString& procedure) const { return m_kind.windowName + QStringLiteral(", ") + procedure; }

QPushButton* GridBrowser::addButton(QBoxLayout* row, const QString& name, const QString& caption, const QString& tip,
                                    std::function<void()> onClick) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    // 1170 twips are 0.8125 inch, or 78 pixels at 96 dpi.
    b->setMinimumWidth(forms::TwipsToPixels(1170));
    connect(b, &QPushButton::clicked, this, [f = std::move(onClick)] { f(); });
    row->addWidget(b);
    return b;
}

QPushButton* GridBrowser::button(const QString& name) const { return findChild<QPushButton*>(name); }

void GridBrowser::Form_Load() {
    basMisc::LogLine(QStringLiteral("Loading Form: ") + m_kind.windowName);
    forms::SetTwipsSize(this, m_kind.widthTwips, m_kind.heightTwips);
    // expandedTo() takes the larger value per side, so a bigger minimum set earlier stays. A zero
    // width skips the height too.
    if (m_kind.minWidthTwips)
        setMinimumSize(minimumSize().expandedTo(
            QSize(forms::TwipsToPixels(m_kind.minWidthTwips), forms::TwipsToPixels(m_kind.minHeightTwips))));
    cmdRefresh_Click();
    // Set after the first refresh, so a refusal during it does not unload a window still under
    // construction.
    m_loaded = true;
}

void GridBrowser::Refresh(const QString& procedure, const std::function<void()>& after) {
    bool denied = false;
    platform::trap(
        where(procedure),
        [&] {
            basMisc::BeginStatus(m_kind.refreshStatus);
            if (m_rs.IsOpen()) m_rs.Close();
            try {
                m_rs = basMisc::OpenLogged(ListQuery(), m_kind.cursorType);
            } catch (const platform::Error& e) {
                // the server's refusal to show the list is no fault of the program's
                if (e.SQLState != QLatin1String(platform::err::InsufficientPrivilege) && e.Number != kErrorsOccurred) throw;
                // Noted here and acted on after the trap, as the return leaves just the lambda.
                denied = true;
                basMisc::EndStatus();
                ui::MsgBox(QStringLiteral("Access Denied!"), ui::vbOKOnly | ui::vbExclamation);
                return;
            }
            m_grid->setRecordset(m_rs);
            if (after) after();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
    if (denied) {
        m_denied = true;
        if (m_loaded) forms::Unload(this);
    }
}

// With no current row the text is empty, which DropSelected() takes as nothing selected.
QString GridBrowser::Selected(const QString& column) const {
    if (!m_rs.IsOpen() || m_rs.BOF() || m_rs.EOF_()) return {};
    return m_rs.Fields(column).Text();
}

bool GridBrowser::SuperUserTest() const {
    if (basMisc::SuperUser()) return true;
    Refuse(m_kind.noRightsText);
    return false;
}

void GridBrowser::CreateWith(const QString& procedure, const std::function<void()>& openEditor) {
    platform::trap(where(procedure), [&] {
        if (SuperUserTest()) openEditor();
    });
}

void GridBrowser::DropSelected(const QString& procedure) {
    platform::trap(
        where(procedure),
        [&] {
            const QString name = Selected(m_kind.nameColumn);
            if (name.isEmpty() || !SuperUserTest()) return;
            if (!Confirm(QStringLiteral("Are you sure you wish to delete ") + m_kind.dropWord + QStringLiteral(" '") + name +
                             QStringLiteral("'?"),
                         m_kind.dropTitle))
                return;
            basMisc::BeginStatus(m_kind.dropStatus);
            // The keyword text must end in a space, as in "DROP USER ", since the name follows
            // directly.
            const QString sql = m_kind.dropKeyword + basMisc::QuoteIdent(name);
            basMisc::SetSQLView(sql);
            basMisc::ExecuteLogged(sql);
            // A throw from the statement skips this refresh, so the grid keeps its rows.
            cmdRefresh_Click();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

bool GridBrowser::Confirm(const QString& prompt, const QString& title) {
    return ui::MsgBox(prompt, ui::vbYesNo | ui::vbQuestion, title) == ui::vbYes;
}

void GridBrowser::Refuse(const QString& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error")); }

} // namespace admin
