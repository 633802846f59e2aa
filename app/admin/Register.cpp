// The server administration commands of the main window's menus, popup menus and side bar.
#include "Commands.h"
#include "frmGroups.h"
#include "frmPrivileges.h"
#include "frmPsql.h"
#include "frmRexec.h"
#include "frmTracking.h"
#include "frmTunedb.h"
#include "frmUsers.h"

namespace {
// The users and groups windows close again at once when the server refuses to list them.
template <class T>
commands::Handler OpenUnlessDenied(const QString& where) {
    // The text is captured by value because the handler runs after this call has returned.
    return [where] {
        platform::trap(where, [] {
            // The first refresh belongs to the window's construction, so Denied() is settled here
            // and a refused window is unloaded without being shown.
            T* w = forms::DefaultInstance<T>();
            if (w->Denied()) forms::Unload(w);
            else forms::Show(w);
        });
    };
}

void bind() {
    // OpenUnlessDenied() needs a window type with Denied(), as GridBrowser has; the two list
    // windows are its uses here.
    commands::Bind(QStringLiteral("mnuSystemUsers"), OpenUnlessDenied<frmUsers>(QStringLiteral("frmMain, mnuSystemUsers_Click")));
    commands::Bind(QStringLiteral("mnuSystemGroups"), OpenUnlessDenied<frmGroups>(QStringLiteral("frmMain, mnuSystemGroups_Click")));
    commands::Bind(QStringLiteral("mnuSystemTracking"), commands::OpenOnce<frmTracking>(QStringLiteral("frmMain, mnuSystemTracking_Click")));
    commands::Bind(QStringLiteral("mnuSchemaPrivileges"),
                   commands::OpenOnce<frmPrivileges>(QStringLiteral("frmMain, mnuSchemaPrivileges_Click")));

    // Entries of the popup that GridBrowser opens on a right click, whose popupName is the part
    // before the underscore, as in mnuCTXUsers.
    commands::Bind(QStringLiteral("mnuCTXUsers_Refresh"), commands::OnWindow(&frmUsers::cmdRefresh_Click));
    commands::Bind(QStringLiteral("mnuCTXUsers_Create"), commands::OnWindow(&frmUsers::cmdCreate_Click));
    commands::Bind(QStringLiteral("mnuCTXUsers_Drop"), commands::OnWindow(&frmUsers::cmdDrop_Click));
    commands::Bind(QStringLiteral("mnuCTXUsers_Modify"), commands::OnWindow(&frmUsers::cmdModify_Click));
    commands::Bind(QStringLiteral("mnuCTXGroups_Refresh"), commands::OnWindow(&frmGroups::cmdRefresh_Click));
    commands::Bind(QStringLiteral("mnuCTXGroups_Create"), commands::OnWindow(&frmGroups::cmdCreate_Click));
    commands::Bind(QStringLiteral("mnuCTXGroups_Drop"), commands::OnWindow(&frmGroups::cmdDrop_Click));

    commands::Bind("mnuUtilitiesrExec", commands::OpenOnce<frmRexec>("frmMain, mnuUtilitiesrExec_Click"));
    commands::Bind("mnuUtilitiesPsql", commands::OpenOnce<frmPsql>("frmMain, mnuUtilitiesPsql_Click"));
    // Open is bound directly, so how that window opens is decided in frmTunedb and not by
    // OpenOnce().
    commands::Bind("mnuSystemTunedb", &frmTunedb::Open);
}
} // namespace
// bind() has internal linkage and is not called above, so the bindings depend on this line.
CORVANE_COMMANDS(bind);
