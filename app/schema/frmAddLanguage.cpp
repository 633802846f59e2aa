/*
 * Writes CREATE LANGUAGE from a name, a trusted flag, a handler function and, for older servers, a
 * compiler text. FillChoices fills the handler selector with a query that depends on the server
 * profile. `head` writes the opening clause for both PreviewSQL and BuildStatement, which then add
 * the handler and the compiler text. Only BuildStatement insists on a name and a handler.
 */
#include "frmAddLanguage.h"
#include "SelectorFill.h"
#include "SqlText.h"
#include "Status.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmLanguages.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

frmAddLanguage::frmAddLanguage(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddLanguage"), QStringLiteral("Create Language"), 4275, 2160,
                    QStringLiteral("Creating new language...")},
                   parent) {
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Enter a name for the language."));
    form()->addRow(QStringLiteral("Language Name:"), txtName);
    chkTrusted = new QCheckBox(this);
    chkTrusted->setObjectName(QStringLiteral("chkTrusted"));
    chkTrusted->setToolTip(QStringLiteral("Specifies whether or not the language is trusted."));
    form()->addRow(QStringLiteral("Trusted?:"), chkTrusted);
    kxsHandler = new Kx_AdoSelector(this);
    kxsHandler->setObjectName(QStringLiteral("kxsHandler"));
    kxsHandler->setToolTip(QStringLiteral("Select the Handler Function to use for this language."));
    form()->addRow(QStringLiteral("Handler:"), kxsHandler);
    // The compiler box is created for every server, but its text reaches the SQL only when the
    // profile is not modern.
    txtCompiler = new QLineEdit(this);
    txtCompiler->setObjectName(QStringLiteral("txtCompiler"));
    txtCompiler->setToolTip(QStringLiteral("Enter the compiler for the language. This field is currently unused by PostgreSQL."));
    form()->addRow(QStringLiteral("Compiler (Unused):"), txtCompiler);
    watch(txtName);
    watch(chkTrusted);
    watch(txtCompiler);
    connect(kxsHandler, &Kx_AdoSelector::ItemSelected, this, [this] { Gen_SQL(); });
    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create Language"),
                                QStringLiteral("Create the new language."), [this] { cmdCreate_Click(); });
    // Comes after the widgets are built, since FillChoices needs kxsHandler and the preview reads
    // all the inputs.
    Form_Load();
}

// A call handler returns language_handler and takes no arguments on modern servers (the type's
// input function, language_handler_in, returns it too); 7.x handlers return opaque like many
// other functions, so there every function is offered.
void frmAddLanguage::FillChoices() {
    basMisc::BeginStatus(QStringLiteral("Retrieving handler names..."));
    schema::FillSelector(kxsHandler,
                         basGlobal::gServerProfile.modern()
                             ? QStringLiteral("SELECT function_name, function_name FROM corvane_functions WHERE function_returns = 'language_handler' AND function_arguments = '' ORDER BY function_name")
                             : QStringLiteral("SELECT function_name, function_name FROM corvane_functions ORDER BY function_name"));
    basMisc::EndStatus();
}

// For the name plx with the box ticked, a modern server gets CREATE TRUSTED LANGUAGE and plx as an
// identifier. An older one gets CREATE TRUSTED PROCEDURAL LANGUAGE and plx as a string literal.
QString frmAddLanguage::head() const {
    // The keyword carries its own trailing blank, so leaving it out does not leave a double space.
    const QString trusted = chkTrusted->isChecked() ? QStringLiteral("TRUSTED ") : QString();
    if (basGlobal::gServerProfile.modern())
        return QStringLiteral("CREATE ") + trusted + QStringLiteral("LANGUAGE ") + basMisc::QuoteIdent(txtName->text());
    return QStringLiteral("CREATE ") + trusted + QStringLiteral("PROCEDURAL LANGUAGE ") + basMisc::QuoteLiteral(txtName->text());
}

// Modern servers know no LANCOMPILER: the preview and the statement leave it out there.
QString frmAddLanguage::PreviewSQL() const {
    // The indented lines are for reading; BuildStatement puts the same clauses on one line.
    QStringList lines{head(), QStringLiteral("  HANDLER ") + kxsHandler->Text()};
    if (!basGlobal::gServerProfile.modern()) lines << QStringLiteral("  LANCOMPILER ") + basMisc::QuoteLiteral(txtCompiler->text());
    return lines.join(QStringLiteral("\r\n"));
}

// Name and handler are both required, and the first empty one ends the attempt. The compiler text
// may stay empty and is then written as an empty literal on older servers.
std::optional<QString> frmAddLanguage::BuildStatement() {
    if (txtName->text().isEmpty()) return Refuse(QStringLiteral("You must enter a name for the language!"));
    if (kxsHandler->Text().isEmpty()) return Refuse(QStringLiteral("You must select a handler for the language!"));
    // PostgreSQL folds unquoted names to lower case, so a handler with capitals in its name would
    // not be found without the quoting.
    QString sql = head() + QStringLiteral(" HANDLER ") + basMisc::QuoteIdent(kxsHandler->Text());
    if (!basGlobal::gServerProfile.modern()) sql += QStringLiteral(" LANCOMPILER ") + basMisc::QuoteLiteral(txtCompiler->text());
    return sql;
}

void frmAddLanguage::RefreshBrowser() { RefreshBrowserOf<frmLanguages>(); }
