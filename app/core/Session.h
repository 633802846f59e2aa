#pragma once
// The session: opening gConnection for a datasource, user and password, the globals and the
// status panels that describe it, and the end of the process that Cancel in a logon asks for.
#include <QString>
#include <functional>

namespace basMisc {

// "DSN=...;UID=...;PWD={...}": the password always braced (the driver decodes + and %xx in an
// unbraced one), the datasource braced where it holds ; { or }, and a user name the driver's
// UID cannot carry passed as the client library's own option, so that no typed value can add
// keys of its own and every value reaches the server as typed.
QString LogonConnectString(const QString& datasource, const QString& user, const QString& password);

// Closes the open session, if any, and opens gConnection anew. On success the session
// globals, the server profile, the main window's caption and status panels and the saved
// logon values describe the new session. Raises platform::Error (AuthenticationFailed for a
// refused logon); gConnectString then holds the attempt's values and the connection is closed.
void Logon(const QString& datasource, const QString& user, const QString& password);

// Status panels 1, 3 and 4: "Ready", "Connected to: " + gDatasource, "Username: " + gUsername.
void ShowSessionStatus();

// Ends the process at once (Cancel in a logon dialog). Tests install a hook that records the
// request instead; an empty hook restores the default.
void EndProcess();
void setEndProcessHook(std::function<void()> hook);

} // namespace basMisc
