#pragma once
// Changing the session to another datasource without leaving the program: the File menu's
// "Select db" and the compulsory new logon after a server older than release 7. The main
// window's handlers call these.
#include <functional>
class QWidget;

namespace basMisc {

// Asks, closes every child window, shows a new logon dialog owned by `mainWindow`, checks the
// new datasource and server, checks or creates the helper objects and reads the revision
// tracking parameters of the new database. Errors are reported as "frmMain, mnuSelectdb_Click".
void mnuSelectdb_Click(QWidget* mainWindow);

// A new logon that returns only with a session on a server of release 7 or later. It does
// not check the helper objects; that is the caller's. Errors: "frmMain, Force_Selectdb".
void Force_Selectdb(QWidget* mainWindow);

// What follows every logon, at start-up and after a switch alike, in this order: the server's
// release (with a compulsory new logon while it is too old), the driver options, the helper
// objects, the revision tracking parameters. Stops where gAbort becomes -1. `step` is told
// each step's number (7 to 11 of the main window's load) before it runs.
void AfterLogon(QWidget* mainWindow, const std::function<void(int)>& step = {});

// gTracking and gTrackVer from rows 2 and 3 of corvane_param of the session's database;
// raises platform::Error when the tracking version is no number.
void ReadTrackingParameters();

} // namespace basMisc
