#pragma once
// The SQL window: the user types, loads and saves SQL and runs it; a SELECT goes to a new
// result viewer or to an exporter plug-in, anything else is executed and recorded in the
// revision log. Every request opens a new window, numbered "SQL - n".
#include "SqlFile.h"
#include <QString>
#include <QWidget>

class Kx_AdoSelector;
class QPlainTextEdit;
class QPushButton;

class frmSQL : public QWidget {
    Q_OBJECT
public:
    explicit frmSQL(QWidget* parent = nullptr);

    // The base title "SQL - n", set by the opener right after the window is shown.
    QString szTitle;
    bool bEdited = false;
    QString szFileTitle;
    // The file dialog's file name: kept between Load and Save.
    QString CommonDialog1_FileName;
    // The encoding and line ends of the file last loaded, kept when it is saved.
    sqltools::SqlFileForm fileForm;

    QPlainTextEdit* txtSQL = nullptr;
    Kx_AdoSelector* kxsExporters = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSQLWizard = nullptr;
    QPushButton* cmdExecute = nullptr;

    // The query text with CR LF line ends, as the program reads and writes it.
    QString SQLText() const;
    void setSQLText(const QString& text);

    void Form_Load();
    // Asks about an edited text; false when the user's text would be lost (a Save that was
    // asked for but did not happen), which keeps the window open.
    bool Form_Unload();
    void cmdExecute_Click();
    void cmdLoad_Click();
    // True when the text was written.
    bool cmdSave_Click();
    void cmdSQLWizard_Click();
    void txtSQL_Change();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_agreedToClose = false;
    // The output choices from gExporters, keeping the chosen one where it is still installed.
    void LoadExporterList(const QString& choice);
    void Get_Filename();
    void setTitleWithFile();
};

namespace sqltools {
// Opens a new SQL window numbered with the lowest number no open SQL window has; the Tools
// menu and the side bar call it.
frmSQL* NewSQLWindow();
}
