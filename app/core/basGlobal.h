#pragma once
// Program-wide state of the main program. Each value is set where its owner says (the logon,
// the settings read at start, the main window's load) and read everywhere else.
#include "ServerProfile.h"
#include "SessionState.h"
#include "platform/ado/Ado.h"
#include "exporters/interface/_qvExporter.h"
#include <vector>
#include <QString>
#include <QStringList>
#include <optional>

class frmMain;
namespace basGlobal {

// The session's state, under the names the whole program uses.
inline ado::Connection& gConnection = Session::instance().connection;
inline QString& gDatasource = Session::instance().datasource;
inline QString& gUsername = Session::instance().username;
inline QString& gPassword = Session::instance().password;
inline QString& gConnectString = Session::instance().connectString;
inline ServerProfile& gServerProfile = Session::instance().profile;

inline frmMain* gMainForm = nullptr;  // the one main window, made by Main

inline std::vector<std::shared_ptr<Stemwyn::_qvExporter>> gExporters{nullptr};  // found at start; one empty element when none

inline int gAbort = 0;                 // -1 aborts the start or the logon
inline bool gCmdLinePwdUsed = false;     // the command line's password has been offered once
inline std::optional<QStringList> gCommandLine;  // datasource, user, password; unset: the process's own arguments

// Settings mirrored from the registry at start-up.
inline bool gLogging = false;
inline bool gMaskPassword = true;
inline QString gLogFile;
inline bool gButtonBar = true;
inline bool gSQLPane = true;

inline bool& gTracking = Session::instance().tracking;
inline float& gTrackVer = Session::instance().trackVer;

inline qint64 gCommentOID = 0;           // 64-bit: a column's key lies above 2^32
inline QString gCommentForm;

} // namespace basGlobal
