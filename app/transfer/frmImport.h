#pragma once
// The text import window: a two-page wizard that loads a delimited or quoted text file into
// one table of the current database. Page 0 takes the file (with its encoding), the table and
// its columns; page 1 the column order and the file's format. "Import Data" runs the import
// with a progress box that can stop it; refused records go to the log file as error blocks.
#include "ImportRun.h"
#include <QPointer>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmImport : public QWidget {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);

    void Form_Load();
    void cmdBrowse_Click();
    void cboEncoding_Click();
    void cboTables_Click();
    void cmdSelect_Click();
    void cmdDeSelect_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void tabWizard_Click(int previousTab);
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdImport_Click();
    // Ends a running import after the records read so far (the progress box's Stop).
    void cmdStop_Click();

    bool isImporting() const { return m_run != nullptr; }

    QLabel* picStrip = nullptr;
    QTabWidget* tabWizard = nullptr;
    // page 0
    QLabel* Label1 = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtSample = nullptr;
    QLabel* lblEncoding = nullptr;
    QComboBox* cboEncoding = nullptr;
    QVector<QLabel*> Label3;          // (0) "Import to Table:", (1) "Column Order"
    QComboBox* cboTables = nullptr;
    QComboBox* cboTableoid = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* lstColumns = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdDeSelect = nullptr;
    // page 1
    QGroupBox* Frame1 = nullptr;
    QVector<QRadioButton*> optDelimiter;
    QLineEdit* txtDelimChar = nullptr;
    QLineEdit* txtDelimAscii = nullptr;
    QCheckBox* chkTrailing = nullptr;
    QGroupBox* Frame2 = nullptr;
    QVector<QRadioButton*> optQuote;
    QLineEdit* txtQuoteChar = nullptr;
    QLineEdit* txtQuoteAscii = nullptr;
    QGroupBox* Frame3 = nullptr;
    QVector<QRadioButton*> optPick;
    QLineEdit* txtPickChar = nullptr;
    QLineEdit* txtPickAscii = nullptr;
    QListWidget* lstOColumns = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    // outside the pages
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdImport = nullptr;

    // Page navigation: set by the buttons, so a tab click alone is put back.
    bool bTabNav = false;
    bool bTabRevert = false;

signals:
    // While an import runs, after each batch: what the progress box shows.
    void importProgress(qint64 imported, qint64 errors);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildPage0(QWidget* page);
    void buildPage1(QWidget* page);
    void showSample();
    void moveColumn(int step);
    // The settings of the controls as an import job, or nothing after a warning.
    std::optional<transfer::ImportJob> readSettings();
    void runImport(transfer::ImportJob job);

    QPointer<transfer::ImportRun> m_run;
};
