#pragma once
// The add-report window: a report file with its name, category, author, description and SQL
// (read out of the file by the browse button) and its three switches, appended to the
// catalogue by the add button.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmReportAdd : public QWidget {
    Q_OBJECT
public:
    explicit frmReportAdd(QWidget* parent = nullptr);

    void Form_Load();
    void cmdBrowseFile_Click();
    void cmdAdd_Click();

    QLineEdit* txtFile;
    QPushButton* cmdBrowseFile;
    QLineEdit* txtName;
    QLineEdit* txtCategory;
    QLineEdit* txtAuthor;
    QPlainTextEdit* txtDescription;
    QPlainTextEdit* txtSQL;
    QCheckBox* chkTableCache;
    QCheckBox* chkSequenceCache;
    QCheckBox* chkGroupTree;
    QPushButton* cmdAdd;
};
