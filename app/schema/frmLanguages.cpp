/*
 * Sets up the shared object browser for procedural languages. languagesKind() states the source
 * view, the detail boxes and the messages; the constructor hands that to ObjectBrowser, adds the
 * buttons and then loads the form. What differs for languages sits in the two drop overrides,
 * which both work from the selected name: one refuses the built-in languages, the other words the
 * statement.
 */
#include "frmLanguages.h"
#include "SqlText.h"
#include "basGlobal.h"
#include "frmAddLanguage.h"
#include "platform/err/Err.h"

using namespace schema;

namespace {
BrowserKind languagesKind() {
    BrowserKind k;
    k.windowName = QStringLiteral("frmLanguages");
    k.caption = QStringLiteral("Languages");
    k.listName = QStringLiteral("lstLang");
    k.systemBoxCaption = QStringLiteral("Languages");
    k.systemBoxTip = QStringLiteral("Select to view system languages.");
    k.detailsCaption = QStringLiteral("Language Details");
    k.popupName = QStringLiteral("mnuCTXLanguages");
    k.helperView = QStringLiteral("corvane_languages");
    k.nameColumn = QStringLiteral("language_name");
    k.oidColumn = QStringLiteral("language_oid");
    // An ADO forward-only cursor is meant for one pass from start to end; the sequence and trigger
    // browsers leave this field at its default.
    k.cursorType = ado::adOpenForwardOnly;
    k.refreshStatus = QStringLiteral("Retrieving Language Names...");
    k.details = {
        {QStringLiteral("txtOID"), QStringLiteral("OID"), QStringLiteral("language_oid")},
        {QStringLiteral("txtTrusted"), QStringLiteral("Trusted?"), QStringLiteral("language_is_trusted")},
        {QStringLiteral("txtHandler"), QStringLiteral("Handler"), QStringLiteral("language_handler")},
        {QStringLiteral("txtCompiler"), QStringLiteral("Compiler"), QStringLiteral("language_compiler"), 0, true},
        {QStringLiteral("txtComments"), QStringLiteral("Comments"), QStringLiteral("language_comments")},
    };
    k.dropNoSelection = QStringLiteral("You must select a language to delete!");
    k.dropConfirm = QStringLiteral("Are you sure you wish to delete this Language?");
    k.dropConfirmTitle = QStringLiteral("Confirm Language Delete");
    k.commentNoSelection = QStringLiteral("You must select a language to edit the comment for.");
    // A twip is 1/1440 inch, 15 to a pixel at 96 dpi: the minimum of 8325 is 555 pixels, just
    // under the width of about 562.
    k.widthTwips = 8435;
    k.minWidthTwips = 8325;
    return k;
}
} // namespace

frmLanguages::frmLanguages(QWidget* parent) : ObjectBrowser(languagesKind(), parent) {
    cmdCreateLang = addButton(QStringLiteral("cmdCreateLang"), QStringLiteral("&Create Language"),
                              QStringLiteral("Create a new language."), [this] { cmdCreateLang_Click(); });
    cmdDropLang = addButton(QStringLiteral("cmdDropLang"), QStringLiteral("&Drop Language"),
                            QStringLiteral("Delete the selected language."), [this] { cmdDropLang_Click(); });
    cmdComment = addButton(QStringLiteral("cmdComment"), QStringLiteral("&Edit Comment"),
                           QStringLiteral("Edit the comment for the selected language."), [this] { cmdComment_Click(); });
    cmdRefresh = addButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"),
                           QStringLiteral("Refresh the list of languages."), [this] { cmdRefresh_Click(); });
    Form_Load();
}

void frmLanguages::cmdCreateLang_Click() {
    platform::trap(where(QStringLiteral("cmdCreateLang_Click")),
                   [] { forms::Show(forms::DefaultInstance<frmAddLanguage>()); });
}

// The name is upper-cased first, so "sql" and "SQL" both match; the whole name must match, so
// "plpgsql" passes. A true result means the user has already been told why.
bool frmLanguages::DropRefused() {
    const QString name = SelectedName().toUpper();
    if (name == QLatin1String("C") || name == QLatin1String("SQL") || name == QLatin1String("INTERNAL")) {
        Refuse(QStringLiteral("You cannot delete the languages: 'C', 'sql' or 'internal'!"));
        return true;
    }
    return false;
}

QString frmLanguages::DropStatement() const {
    // Newer servers take the name as an identifier; older ones get the PROCEDURAL form with the
    // name as a string literal, as in DROP PROCEDURAL LANGUAGE 'plperl'. The two quoting functions
    // are therefore not interchangeable.
    if (basGlobal::gServerProfile.modern()) return QStringLiteral("DROP LANGUAGE ") + basMisc::QuoteIdent(SelectedName());
    return QStringLiteral("DROP PROCEDURAL LANGUAGE ") + basMisc::QuoteLiteral(SelectedName());
}
