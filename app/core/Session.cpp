#include "Session.h"
#include "Status.h"
#include "Statements.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "utilities/KxUtils.h"
#include "ServerChecks.h"
#include "Settings.h"
#include "OneQuery.h"
#include <QApplication>
#include <QWidget>
#include <cstdlib>

namespace basMisc {

namespace {
std::function<void()> g_endProcess;
} // namespace

QString LogonConnectString(const QString& datasource, const QString& user, const QString& password) {
    return QStringLiteral("DSN=") + ado::connectionValue(datasource) + QLatin1Char(';') + ado::connectionUser(user) +
           QStringLiteral(";PWD=") + ado::connectionPassword(password);
}

void Logon(const QString& datasource, const QString& user, const QString& password) {
    using namespace basGlobal;
    gConnectString = LogonConnectString(datasource, user, password);
    if (gConnection.State() != ado::adStateClosed) gConnection.Close();
    // An empty name would reach the driver manager's default datasource.
    if (datasource.isEmpty())
        throw platform::Error(platform::err::InvalidArgument, QStringLiteral("No datasource is selected."),
                              QStringLiteral("frmODBCLogon"));
    InstallOneQueryCheck();
    // The program's own reads are small: each comes whole with its statement, in one exchange.
    gConnection.setCursorLocation(ado::adUseClient);
    gConnection.Open(gConnectString);
    ServerProfile profile;
    try {
        profile = ServerProfile::read(gConnection);
        // DBAs see the program by name in pg_stat_activity (from 9.0, which has the setting)
        if (profile.atLeast(9))
            // Unlogged: the logon's own setting, sent before the session it opens is set up.
            basMisc::ExecuteUnlogged(QStringLiteral("SELECT pg_catalog.set_config('application_name', 'Corvane', false)"));
    } catch (...) {
        gConnection.Close();
        throw;
    }
    gServerProfile = profile;
    gDatasource = datasource;
    gUsername = user;
    gPassword = password;
    ResetSuperUser();

    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("frmMain")) w->setWindowTitle(gDatasource + QStringLiteral(" - Corvane v") + ProgramVersion());
    ShowSessionStatus();

    WriteSetting(settings::DataSource, datasource);
    WriteSetting(settings::Username, user);
}

void ShowSessionStatus() {
    if (StatusSurface* s = statusSurface()) {
        s->setPanel(1, QStringLiteral("Ready"));
        s->setPanel(3, QStringLiteral("Connected to: ") + basGlobal::gDatasource);
        s->setPanel(4, QStringLiteral("Username: ") + basGlobal::gUsername);
    }
}

void EndProcess() {
    if (g_endProcess) {
        g_endProcess();
        return;
    }
    // At once: no window's unload runs and nothing is saved.
    std::exit(0);
}

void setEndProcessHook(std::function<void()> hook) { g_endProcess = std::move(hook); }

} // namespace basMisc
