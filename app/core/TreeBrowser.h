#pragma once
// The browsers that show the database as a tree under its datasource (tables, indexes): the
// buttons at the left above a "Show System:" frame, the tree, and a stack of details frames
// beside it whose first is the datasource's (user name, timeout and the server's version in
// its three parts). Lists of objects without a tree derive from schema::ObjectBrowser instead.
//
// A window adds its buttons, filter boxes and own frames in its constructor, then calls
// FinishControls() and Form_Load():
//
//     frmIndexes::frmIndexes() : TreeBrowser("frmIndexes", "Indexes", "Browse Indexes and Indexed Columns", "mnuCTXIndexes") {
//         cmdAddIndex = addButton("cmdAddIndex", "&Create Index", "Create a new Index", [this] { cmdAddIndex_Click(); });
//         chkIndexes = addSystemBox("chkIndexes", "Indexes", "Select to show system Indexes", [this] { cmdRefresh_Click(); });
//         fraIndex = addFrame("Index Details", "fraIndex", form);   // its rows go into `form`
//         FinishControls();
//         Form_Load();
//     }
#include "FrameStack.h"
#include "KeyedTree.h"
#include "Refreshable.h"
#include <QWidget>
#include <functional>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class TreeBrowser : public QWidget, public Refreshable {
    Q_OBJECT
public:
    // `popupName` is the main window's popup menu a right click over the tree brings up.
    TreeBrowser(const QString& windowName, const QString& caption, const QString& treeTip, const QString& popupName,
                QWidget* parent = nullptr);

    // Sizes the window, gives the tree the focus, logs "Loading Form: " and refreshes; the
    // last line of a window's constructor.
    void Form_Load();
    virtual void Form_Unload() {}
    virtual void trvBrowser_NodeClick(QTreeWidgetItem* node) = 0;

    KeyedTree* trvBrowser = nullptr;
    FrameStack* fraDetails = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* fraDatasource = nullptr;
    QLineEdit *txtUsername = nullptr, *txtTimeOut = nullptr, *txtPlatform = nullptr;
    QPlainTextEdit *txtdbVer = nullptr, *txtCompiler = nullptr;   // long values, shown whole

protected:
    // A button under the ones added before, 330 twips high.
    QPushButton* addButton(const QString& name, const QString& caption, const QString& tip, std::function<void()> onClick);
    // A box of the "Show System:" frame; a click by the user runs onClick.
    QCheckBox* addSystemBox(const QString& name, const QString& caption, const QString& tip, std::function<void()> onClick);
    // A details frame on the stack after the ones added before; its rows go into `form`.
    QGroupBox* addFrame(const QString& caption, const QString& name, QFormLayout*& form);
    // The buttons and the filter frame take one width: the designed one, or more where a
    // caption needs it.
    void FinishControls();

    // "D:" + the datasource: the root node's key.
    QString rootKey() const;
    // The datasource frame's user name and timeout.
    void showDatasource(int timeoutSeconds);
    // The server's version in the three boxes. After a click on the datasource node the DBMS
    // box keeps the blank that begins " on " (one character more than after a refresh).
    void showVersion(bool afterNodeClick = false);
    // The same from a version text already read with another statement.
    void showVersionText(const QString& version, bool afterNodeClick = false);

    // Removes a node (and its children) after its object was dropped; the node that takes its
    // place (the next sibling, else the one before, else the parent) is selected and its
    // details shown as a click would, so that no action reads a frame of the dropped object.
    void FollowAfterRemove(const QString& key);

    void closeEvent(QCloseEvent* e) override;

private:
    QVBoxLayout* m_left = nullptr;
    QVBoxLayout* m_system = nullptr;
    QList<QPushButton*> m_buttons;
};
