#include "MSysConf.h"
#include "Statements.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/ui/Dialogs.h"

namespace basSQL {

void CreateMSysConf() {
    platform::trap(
        QStringLiteral("basSQL, CreateMSysConf"),
        [] {
            basMisc::BeginStatus(QStringLiteral("Creating MSysConf Table..."));
            // 7.x servers read the quoted type names as their types; later servers know "int"
            // only as a keyword, so there the type names stand bare.
            const QString sql =
                basGlobal::gServerProfile.modern()
                    ? QStringLiteral("CREATE TABLE msysconf(Config integer NOT NULL, chValue varchar(255), nValue int4, Comments varchar(255))")
                    : QStringLiteral("CREATE TABLE msysconf(Config ") + basMisc::QuoteIdent(QStringLiteral("int")) +
                          QStringLiteral(" NOT NULL, chValue varchar(255), nValue ") + basMisc::QuoteIdent(QStringLiteral("int4")) +
                          QStringLiteral(", Comments varchar(255))");
            // recorded once it has run: a statement that failed is no change to replay
            basMisc::ExecuteChange(sql, basMisc::SqlView::Leave);
            // Row 101 starts at 0: clients that read the table keep no user name and password in
            // the files they link the tables from unless the user allows it in the tuning window.
            for (const char* row : {"INSERT INTO msysconf VALUES ('101', '', '0', 'Allow local storage of passwords in attachments')",
                                    "INSERT INTO msysconf VALUES ('102', '', '10', 'Background population delay')",
                                    "INSERT INTO msysconf VALUES ('103', '', '100', 'Background population size')"}) {
                const QString ins = QString::fromLatin1(row);
                basMisc::ExecuteLogged(ins);
            }
            basMisc::EndStatus();
            ui::MsgBox(QStringLiteral("The MSysConf table has been created with default values."), ui::vbExclamation | ui::vbOKOnly);
        },
        [] { basMisc::EndStatus(); });
}

} // namespace basSQL
