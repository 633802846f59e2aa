#pragma once
// The report manager: the report catalogue as a tree of categories and reports, the selected
// report's author and description, and the commands that view, add and remove reports.
#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmReportManager : public QWidget {
    Q_OBJECT
public:
    explicit frmReportManager(QWidget* parent = nullptr);

    void Form_Load();
    void Refresh_List();
    void trvReports_NodeClick(QTreeWidgetItem* node);
    void cmdView_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();

    // The key of a tree node ("ROOT::", "CAT::<category>", "REP:<index>:<name>").
    static QString NodeKey(const QTreeWidgetItem* node);

    QPushButton* cmdView;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QTreeWidget* trvReports;
    QGroupBox* fraReport;
    QLineEdit* txtAuthor;
    QPlainTextEdit* txtDescription;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
