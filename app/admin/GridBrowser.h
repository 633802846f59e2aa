#pragma once
// The list windows of server administration (users, groups): the rows of a helper view in a
// record grid whose recordset stands on the selected row, buttons along the bottom, the
// superuser test before a change, the drop question naming the object, the main window's
// popup on a right click, and "Access Denied!" when the server refuses to show the list.
//
// The list windows of the schema subsystem show names in a list with a details frame
// (schema::ObjectBrowser); these show whole rows, so they share this grid form instead.
#include "Refreshable.h"
#include "platform/ado/Ado.h"
#include <QString>
#include <QWidget>
#include <functional>

class DataGrid;
class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace admin {

struct GridKind {
    QString windowName;     // "frmUsers"
    QString caption;        // "Users"
    QString gridName;       // "dgUsers"
    QString gridTip;
    QString headerText, columnWidths;
    QString popupName;      // "mnuCTXUsers"
    QString refreshStatus;  // "Retrieving User Information..."
    QString noRightsText;   // the superuser test's refusal
    int cursorType = ado::adOpenForwardOnly;
    int widthTwips = 0, heightTwips = 0;        // opening size
    int minWidthTwips = 0, minHeightTwips = 0;  // least size
    // The drop: the grid column naming the object, the word of the question ("user"), its
    // title, the status text and the statement's keywords ("DROP USER ").
    QString nameColumn, dropWord, dropTitle, dropStatus, dropKeyword;
};

class GridBrowser : public QWidget, public Refreshable {
    Q_OBJECT
public:
    explicit GridBrowser(GridKind kind, QWidget* parent = nullptr);
    ~GridBrowser() override;

    DataGrid* grid() const { return m_grid; }
    ado::Recordset& recordset() { return m_rs; }
    // The server refused the list at the load: the opener unloads the window instead of showing it.
    bool Denied() const { return m_denied; }
    // A column of the selected row; "" when there is none or the value is Null.
    QString Selected(const QString& column) const;
    QPushButton* button(const QString& name) const;

protected:
    QPushButton* addButton(QBoxLayout* row, const QString& name, const QString& caption, const QString& tip,
                           std::function<void()> onClick);
    QVBoxLayout* body() const { return m_body; }
    // "Loading Form: ", the opening size, the first refresh: the last line of a constructor.
    void Form_Load();
    // Reloads the grid from the list query; `after` runs once the grid holds the rows.
    void Refresh(const QString& procedure, const std::function<void()>& after = {});
    virtual QString ListQuery() const = 0;
    // True for a superuser; otherwise says the kind's refusal.
    bool SuperUserTest() const;
    // The create flow: the superuser test, then `openEditor`.
    void CreateWith(const QString& procedure, const std::function<void()>& openEditor);
    // The drop flow on the selected row: nothing without one, the superuser test, the question
    // naming the object, the statement (shown, logged and run, but kept out of the revision
    // log, as every role change is), the refresh.
    void DropSelected(const QString& procedure);
    // Asks Yes or No with a question mark.
    static bool Confirm(const QString& prompt, const QString& title);
    static void Refuse(const QString& text);
    QString where(const QString& procedure) const;

    ado::Recordset m_rs;

private:
    GridKind m_kind;
    DataGrid* m_grid = nullptr;
    QVBoxLayout* m_body = nullptr;
    bool m_loaded = false;
    bool m_denied = false;
};

} // namespace admin
