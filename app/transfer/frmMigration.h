#pragma once
// The database migration wizard: the source (an Access file or an ODBC datasource) and the
// options, the tables to create, the tables whose rows are copied, the foreign keys, and the
// run itself (Migrate_Data), which creates everything in the connected database.
#include "MigrationText.h"
#include "platform/catalog/Catalog.h"
#include <QHash>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmMigration : public QWidget {
    Q_OBJECT
public:
    explicit frmMigration(QWidget* parent = nullptr);
    ~frmMigration() override;

    QLabel* picStrip;
    QTabWidget* tabWizard;
    QPushButton* cmdTypeMap;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdMigrate;
    QPushButton* cmdOK;
    QPushButton* cmdStop;  // stops a run between batches of rows

    // page 0
    std::array<QRadioButton*, 2> optType;
    QGroupBox* fraAccess;
    QLineEdit* txtFile;
    QPushButton* cmdBrowse;
    std::array<QLineEdit*, 2> txtUID;
    std::array<QLineEdit*, 2> txtPWD;
    QGroupBox* fraODBC;
    QComboBox* cboDatasource;
    QCheckBox* chkNotNull;
    QCheckBox* chkIndexes;
    QCheckBox* chkPrimaryKey;
    QCheckBox* chkLCaseTables;
    QCheckBox* chkLCaseColumns;
    QCheckBox* chkLCaseIndexes;
    // pages 1 to 3
    QListWidget* lstTables;
    QListWidget* lstData;
    QListWidget* lstForeignKeys;
    std::array<QPushButton*, 3> cmdSelect;
    std::array<QPushButton*, 3> cmdDeselect;
    // page 4
    QPlainTextEdit* txtStatus;
    QProgressBar* pbStatus;

    void Form_Load();
    void optType_Click(int index);
    void cmdBrowse_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdMigrate_Click();
    void cmdOK_Click();
    void cmdStop_Click();
    void cmdSelect_Click(int index);
    void cmdDeselect_Click(int index);
    void cmdTypeMap_Click();
    void tabWizard_Click(int previousTab);
    void txtStatus_Change();

    int dbConnect();
    void Load_Data();
    void Load_ForeignKeys();
    bool In_Data_List(const QString& name);
    void Migrate_Data();

    // The wizard's source, open from a successful Next on page 0 while the window lives.
    catalog::Source* SourceConnection() const { return m_source.get(); }
    catalog::Catalog SourceCatalog;
    bool Running() const { return m_running; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showPage(int page);
    void statusLine(const QString& text);
    migration::Options options() const;
    // The steps of a run, each in its own transaction (a table whose rows are copied is
    // created and filled in one, so a stop or a failure leaves no half-made table behind).
    void startRun();
    void migrateTable(const QString& name, bool copy);
    QStringList columnDefinitions(const catalog::Table& t, const migration::Options& o, bool* largeObjects);
    void createTable(const catalog::Table& t, const QStringList& definitions, const migration::Options& o);
    void copyRows(const catalog::Table& t, const migration::Options& o);
    void createIndexes(const catalog::Table& t);
    void createForeignKeys();
    void finishRun(qint64 elapsedMs);
    // The type a column is created with, once the server knows it as one type name.
    QString resolvedType(const QString& column, const QString& type);
    void checkStop();

    std::unique_ptr<catalog::Source> m_source;
    bool bTabNav = false;
    bool bTabRevert = false;
    bool m_running = false;
    bool m_stop = false;
    bool m_inStatusChange = false;
    QHash<QString, QString> m_resolvedTypes;   // per run: a type text and what it resolved to
    QString m_copying;                         // the table whose rows are being copied
    qint64 m_copied = 0;                       // and how many of them are in
};
