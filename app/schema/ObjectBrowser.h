#pragma once
// The object browser every list window of the schema and administration windows derives from:
// a list filled from a helper view (one recordset kept open, the only source of the details),
// the "Show System:" filter, a details frame of read-only boxes, the drop flow that names the
// object, the comment hand-over, the main window's popup on a right click, and the layout
// (buttons at the left, the list and the details frame following the window's size).
//
// A window states what differs in a BrowserKind and a few overrides:
//
//     frmViews::frmViews() : ObjectBrowser(kind()) {       // kind(): names, texts, columns
//         cmdCreateView = addButton("cmdCreateView", "&Create View", "Create a new View.",
//                                   [this] { cmdCreateView_Click(); });
//         ...
//         Form_Load();                                     // last line of the constructor
//     }
//     void frmViews::cmdDropView_Click() { DropSelected(QStringLiteral("cmdDropView_Click")); }
//     QString frmViews::DropStatement() const { return "DROP VIEW " + QuoteIdent(SelectedName()); }
//
// The window's objectName is its class name ("frmViews"): the comment editor and the command
// table find it by that name.
//
// A window of another subsystem folder (users, groups) derives the same way. Its library
// includes these headers but does not name corvane_schema among its LIBS: the program links
// every subsystem whole, and a library reached both whole and plainly is defined twice. Its
// tests link corvane_schema beside it.
#include "Refreshable.h"
#include "platform/ado/Ado.h"
#include <QList>
#include <QListWidget>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class QGridLayout;

namespace schema {

// One read-only box of the details frame.
struct DetailBox {
    QString name;            // "txtOwner"
    QString label;           // "Owner"
    QString column;          // the list recordset's column that fills it; empty: filled by the window
    int heightTwips = 0;     // 0: one line; otherwise a multi-line box of that height
    bool wraps = false;      // a one-line value that may be long: wraps and grows to show it whole
};

// What a kind of object states for its browser.
struct BrowserKind {
    QString windowName;        // "frmViews": objectName, "Loading Form: " line, trap places
    QString caption;           // "Views"
    QString listName;          // "lstView"
    QString listTip;
    QString systemBoxName = QStringLiteral("chkSystem");  // empty: no "Show System:" frame
    QString systemBoxCaption;  // "Views"
    QString systemBoxTip;
    QString detailsCaption;    // "View Details"
    QString popupName;         // "mnuCTXViews"; empty: no popup

    // The list: helperView's rows ordered by nameColumn, with the system filter on oidColumn
    // and nameColumn (plus furtherHiddenPrefixes) while the box is clear. Override ListQuery
    // where the list comes from elsewhere.
    QString helperView;        // "corvane_views"
    QString nameColumn;        // "view_name"
    QString oidColumn;         // "view_oid"
    QStringList furtherHiddenPrefixes;
    int cursorType = ado::adOpenDynamic;

    QString refreshStatus;     // "Retrieving View Names..."
    QString selectStatus;      // "Retrieving View Info..."; empty: the selection shows none
    bool loadLineInRefresh = false;   // the "Loading Form: " line is written by every refresh

    // The details frame, top to bottom. The box named "txtOID" holds the selected object's
    // identifier (empty: nothing selected); "txtComments" stretches to the frame's bottom.
    QList<DetailBox> details;

    // The drop's texts: nothing selected, the question and its title, the status text
    // (empty: the drop shows no status message of its own).
    QString dropNoSelection, dropConfirm, dropConfirmTitle, dropStatus;
    // The comment hand-over's refusal when txtOID is empty; empty: the kind has no comments.
    QString commentNoSelection;

    // Sizes in twips: opening and least outer size, the list's width at the opening size
    // (it takes what the window gains), the details frame's width.
    int widthTwips = 8325, heightTwips = 4455;
    int minWidthTwips = 0, minHeightTwips = 0;   // 0: the opening size
    int listWidthTwips = 2985, detailsWidthTwips = 3660;
};

// A list that a right click does not select in: the popup acts on the entry selected before.
class BrowserList : public QListWidget {
public:
    using QListWidget::QListWidget;
protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

class ObjectBrowser : public QWidget, public Refreshable {
    Q_OBJECT
public:
    explicit ObjectBrowser(BrowserKind kind, QWidget* parent = nullptr);
    ~ObjectBrowser() override;

    // Reloads the list: the refresh button, the show-system box, the popup's Refresh, the
    // window's own load and drop, its editor after a create and the comment editor.
    void cmdRefresh_Click() override;
    // Hands the selected object to the comment editor.
    void cmdComment_Click();

    const BrowserKind& kind() const { return m_kind; }
    QListWidget* list() const { return m_list; }
    QCheckBox* systemBox() const { return m_system; }
    QGroupBox* detailsFrame() const { return m_details; }
    // A details box by name (a QLineEdit or QPlainTextEdit); nullptr when the kind has none.
    QWidget* box(const QString& name) const { return m_boxes.value(name); }
    QString boxText(const QString& name) const;
    void setBoxText(const QString& name, const QString& text);
    QPushButton* button(const QString& name) const;

    // The selected entry's text ("" when none) and index (-1).
    QString SelectedName() const;
    int SelectedIndex() const;
    bool ShowSystem() const;
    // The list recordset, standing on the selected entry's row (MoveFirst, then MoveRS).
    ado::Recordset& SelectedRow();
    ado::Recordset& listRecordset() { return rsList; }
    // A column of the selected entry's row ("" when nothing is selected).
    QString SelectedValue(const QString& column) const;

protected:
    // Adds a button under the ones added before (1410 x 330 twips), named and captioned.
    QPushButton* addButton(const QString& name, const QString& caption, const QString& tip,
                           std::function<void()> onClick);
    // Logs "Loading Form: ", sizes the window and refreshes; the last line of a window's constructor.
    void Form_Load();
    void Form_Unload();

    // The list query for the box's state.
    virtual QString ListQuery(bool showSystem) const;
    // The details of the selected entry: the boxes with a column, from the list row. The
    // selection's status message and trap are the base's.
    virtual void FillDetails(ado::Recordset& row);
    // The pattern's selection: no-op without a selection, else status, FillDetails, end status.
    virtual void List_Click();

    // The drop flow: refused without a selection, then DropRefused, the question, the status,
    // DropStatement, RunDrop, refresh. `procedure` names the handler in error reports.
    void DropSelected(const QString& procedure);
    // Refusals of the kind; true when one was shown (the drop stops).
    virtual bool DropRefused() { return false; }
    virtual QString DropStatement() const = 0;
    // Runs the drop: shown in the SQL view, logged, run, recorded in the revision log.
    virtual void RunDrop(const QString& sql);

    // A message box with an exclamation mark, OK and the title "Error".
    static void Refuse(const QString& text);
    // "frmViews, <procedure>"
    QString where(const QString& procedure) const;

    void closeEvent(QCloseEvent* e) override;

    ado::Recordset rsList;

private:
    void buildDetails();
    void clearDetails();

    BrowserKind m_kind;
    QVBoxLayout* m_buttons = nullptr;
    QListWidget* m_list = nullptr;
    QCheckBox* m_system = nullptr;
    QGroupBox* m_details = nullptr;
    QGridLayout* m_detailsGrid = nullptr;
    QMap<QString, QWidget*> m_boxes;
    QMap<QString, QPushButton*> m_buttonsByName;
};

} // namespace schema
