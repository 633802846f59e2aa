// The schema windows' commands: the Schema menu items (the side bar runs the same items) and
// the popup items of the database, view, sequence, trigger, function, language and index browsers.
#include "Commands.h"
#include "frmDatabases.h"
#include "frmFunctions.h"
#include "frmIndexes.h"
#include "frmLanguages.h"
#include "frmSequences.h"
#include "frmTriggers.h"
#include "frmViews.h"

namespace {
using commands::Bind;
using commands::OnWindow;
using commands::OpenOnce;

// Ties each menu or popup item's name to an action. The names are plain strings, so the compiler
// does not notice a misspelt one; the handlers are member pointers, so a renamed method fails to
// compile. A mnuSchema item opens its browser through OpenOnce, whose text has the "window,
// procedure" form used for error places, and a mnuCTX item runs a method of the browser through
// OnWindow. A new browser needs both kinds of line here, plus its header above.
void bind() {
    Bind(QStringLiteral("mnuSchemaDatabases"), OpenOnce<frmDatabases>(QStringLiteral("frmMain, mnuSchemaDatabases_Click")));
    Bind(QStringLiteral("mnuCTXDatabase_Create"), OnWindow(&frmDatabases::cmdCreatedb_Click));
    Bind(QStringLiteral("mnuCTXDatabase_Drop"), OnWindow(&frmDatabases::cmdDropdb_Click));
    Bind(QStringLiteral("mnuCTXDatabase_UserDSN"), OnWindow(&frmDatabases::cmdUserDSN_Click));
    Bind(QStringLiteral("mnuCTXDatabase_SystemDSN"), OnWindow(&frmDatabases::cmdSystemDSN_Click));
    // The window class is spelled out here because the method is inherited: the type of
    // &frmDatabases::cmdComment_Click names the base class that declares it, so deduction would
    // yield ObjectBrowser instead of frmDatabases. Handlers a window declares itself, such as
    // cmdCreatedb_Click, need no template argument.
    Bind(QStringLiteral("mnuCTXDatabase_Comment"), OnWindow<frmDatabases>(&frmDatabases::cmdComment_Click));
    Bind(QStringLiteral("mnuCTXDatabase_Refresh"), OnWindow<frmDatabases>(&frmDatabases::cmdRefresh_Click));

    Bind(QStringLiteral("mnuSchemaViews"), OpenOnce<frmViews>(QStringLiteral("frmMain, mnuSchemaViews_Click")));
    Bind(QStringLiteral("mnuCTXViews_Create"), OnWindow(&frmViews::cmdCreateView_Click));
    Bind(QStringLiteral("mnuCTXViews_Drop"), OnWindow(&frmViews::cmdDropView_Click));
    Bind(QStringLiteral("mnuCTXViews_Comment"), OnWindow<frmViews>(&frmViews::cmdComment_Click));
    Bind(QStringLiteral("mnuCTXViews_Data"), OnWindow(&frmViews::cmdViewData_Click));
    // cmdRefresh_Click is virtual, so a call through this pointer reaches a window's own override
    // when it has one.
    Bind(QStringLiteral("mnuCTXViews_Refresh"), OnWindow<frmViews>(&frmViews::cmdRefresh_Click));

    Bind(QStringLiteral("mnuSchemaTriggers"), OpenOnce<frmTriggers>(QStringLiteral("frmMain, mnuSchemaTriggers_Click")));
    Bind(QStringLiteral("mnuCTXTriggers_Create"), OnWindow(&frmTriggers::cmdCreateTrig_Click));
    Bind(QStringLiteral("mnuCTXTriggers_Drop"), OnWindow(&frmTriggers::cmdDropTrig_Click));
    Bind(QStringLiteral("mnuCTXTriggers_Comment"), OnWindow<frmTriggers>(&frmTriggers::cmdComment_Click));
    Bind(QStringLiteral("mnuCTXTriggers_Refresh"), OnWindow<frmTriggers>(&frmTriggers::cmdRefresh_Click));

    Bind(QStringLiteral("mnuSchemaFunctions"), OpenOnce<frmFunctions>(QStringLiteral("frmMain, mnuSchemaFunctions_Click")));
    // The item name ends in _Add where the other browsers use _Create, so copying a block from
    // another browser needs this name checked.
    Bind(QStringLiteral("mnuCTXFunctions_Add"), OnWindow(&frmFunctions::cmdCreateFunc_Click));
    Bind(QStringLiteral("mnuCTXFunctions_Drop"), OnWindow(&frmFunctions::cmdDropFunc_Click));
    Bind(QStringLiteral("mnuCTXFunctions_Comment"), OnWindow<frmFunctions>(&frmFunctions::cmdComment_Click));
    Bind(QStringLiteral("mnuCTXFunctions_Refresh"), OnWindow<frmFunctions>(&frmFunctions::cmdRefresh_Click));

    Bind(QStringLiteral("mnuSchemaLanguages"), OpenOnce<frmLanguages>(QStringLiteral("frmMain, mnuSchemaLanguages_Click")));
    Bind(QStringLiteral("mnuCTXLanguages_Create"), OnWindow(&frmLanguages::cmdCreateLang_Click));
    Bind(QStringLiteral("mnuCTXLanguages_Drop"), OnWindow(&frmLanguages::cmdDropLang_Click));
    Bind(QStringLiteral("mnuCTXLanguages_Comment"), OnWindow<frmLanguages>(&frmLanguages::cmdComment_Click));
    Bind(QStringLiteral("mnuCTXLanguages_Refresh"), OnWindow<frmLanguages>(&frmLanguages::cmdRefresh_Click));

    Bind(QStringLiteral("mnuSchemaSequences"), OpenOnce<frmSequences>(QStringLiteral("frmMain, mnuSchemaSequences_Click")));
    Bind(QStringLiteral("mnuCTXSequences_Create"), OnWindow(&frmSequences::cmdCreateSeq_Click));
    Bind(QStringLiteral("mnuCTXSequences_Drop"), OnWindow(&frmSequences::cmdDropSeq_Click));
    Bind(QStringLiteral("mnuCTXSequences_Comment"), OnWindow<frmSequences>(&frmSequences::cmdComment_Click));
    Bind(QStringLiteral("mnuCTXSequences_Refresh"), OnWindow<frmSequences>(&frmSequences::cmdRefresh_Click));

    Bind(QStringLiteral("mnuSchemaIndexes"), OpenOnce<frmIndexes>(QStringLiteral("frmMain, mnuSchemaIndexes_Click")));
    // Item and handler names differ: _Create runs cmdAddIndex_Click.
    Bind(QStringLiteral("mnuCTXIndexes_Create"), OnWindow(&frmIndexes::cmdAddIndex_Click));
    Bind(QStringLiteral("mnuCTXIndexes_Drop"), OnWindow(&frmIndexes::cmdDropIndex_Click));
    // Unlike the other Comment lines, this one leaves the window class to deduction, which takes
    // the class that declares the method; the Refresh line below still names it.
    Bind(QStringLiteral("mnuCTXIndexes_Comment"), OnWindow(&frmIndexes::cmdComment_Click));
    Bind(QStringLiteral("mnuCTXIndexes_Refresh"), OnWindow<frmIndexes>(&frmIndexes::cmdRefresh_Click));
}
} // namespace

// Nothing else here calls bind, and the unnamed namespace hides it from other source files, so
// this line is its only way into the command table. Without it the file would still compile, but
// none of the items above would be bound.
CORVANE_COMMANDS(bind);
