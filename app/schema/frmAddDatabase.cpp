/*
 * Builds a CREATE DATABASE statement from a single text box. Every edit is folded to lower case
 * and then previewed, and the create button goes through the inherited Create. The preview and the
 * executed statement come from the same method, so they have the same text.
 */
#include "frmAddDatabase.h"
#include "SqlText.h"
#include "Statements.h"
#include "frmDatabases.h"
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

frmAddDatabase::frmAddDatabase(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddDatabase"), QStringLiteral("Create Database"), 4485, 1365,
                    QStringLiteral("Creating Database...")},
                   parent) {
    txtDatabase = new QLineEdit(this);
    txtDatabase->setObjectName(QStringLiteral("txtDatabase"));
    txtDatabase->setToolTip(QStringLiteral("Enter the name for the new database."));
    form()->addRow(QStringLiteral("Database Name"), txtDatabase);
    connect(txtDatabase, &QLineEdit::textChanged, this, [this] { txtDatabase_Change(); });
    cmdCreatedb = addCreateButton(QStringLiteral("cmdCreatedb"), QStringLiteral("&Create Database"),
                                  QStringLiteral("Create the new database."), [this] { cmdCreatedb_Click(); });
    // Called after the widgets exist, because PreviewSQL and BuildStatement read txtDatabase
    // through its pointer.
    Form_Load();
}

// Names are kept in lower case as typed, with the caret after the last character.
void frmAddDatabase::txtDatabase_Change() {
    const QString lower = txtDatabase->text().toLower();
    if (lower != txtDatabase->text()) {
        // Without the blocker, setText would emit textChanged and enter this handler a second
        // time. It lasts only to the end of this block.
        const QSignalBlocker quiet(txtDatabase);
        txtDatabase->setText(lower);
    }
    txtDatabase->setCursorPosition(int(lower.size()));
    Gen_SQL();
}

QString frmAddDatabase::PreviewSQL() const {
    return QStringLiteral("CREATE DATABASE ") + basMisc::QuoteIdent(txtDatabase->text());
}

std::optional<QString> frmAddDatabase::BuildStatement() {
    const QString name = txtDatabase->text();
    // Each refusal returns at once, so the user sees one message at a time.
    if (name.isEmpty()) return Refuse(QStringLiteral("You must specify a database name!"));
    if (name.contains(QLatin1Char(' '))) return Refuse(QStringLiteral("Database names may not contain spaces!"));
    return PreviewSQL();
}

// Outside a transaction (the session is in autocommit), and not recorded in the revision log.
void frmAddDatabase::RunCreate(const QString& sql) { basMisc::ExecuteLogged(sql); }

void frmAddDatabase::RefreshBrowser() { RefreshBrowserOf<frmDatabases>(); }
