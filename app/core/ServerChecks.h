#pragma once
// Questions about the session asked after every logon: is the server recent enough, is the
// datasource set up as the program expects, and is the logged-on user a superuser.
#include <QString>
#include <QStringList>

namespace basMisc {

// 0 when the server is release 7 or later, 1 when older or when its version cannot be read.
int Chk_ServerVersion();
// The release number at the start of characters 11 to 24 of a version() text ("7.1" of
// "PostgreSQL 7.1.3 on ..."); 0 when no digit stands there.
double ReleaseNumber(const QString& versionText);
// Warns when the datasource is read-only or uses an older protocol; changes nothing.
void Chk_DriverOptions();
// The warnings due for the READONLY and PROTOCOL values of a completed connection string.
QStringList DriverOptionWarnings(const QString& readOnly, const QString& protocol);
// Whether gUsername is a superuser; asked of the server once, until ResetSuperUser.
bool SuperUser();
// Called by a successful logon, so that the next SuperUser asks the server again.
void ResetSuperUser();

} // namespace basMisc
