#pragma once
// Texts the browsers show that depend on nothing but what the catalogue gives: the server's
// version text split for the datasource frame, and a column's Length box.
#include <QString>

namespace basMisc {

struct VersionParts {
    QString dbms, platform, compiler;
};
// "PostgreSQL 7.1.3 on i686-pc-linux-gnu, compiled by GCC 2.96" into the release (before
// " on "), the platform (up to ", compiled by ") and the compiler (after it). A text without
// " on " has no platform; one without ", compiled by " has no compiler.
VersionParts SplitVersion(const QString& version);

// The Length box of a column: for numeric, the precision and scale packed into the type
// modifier (less the 4-byte header) as "10,2". The scale is the low 11 bits taken as a signed
// number, so numeric(5,-2), which newer servers allow, shows "5,-2"; a numeric declared
// without precision has no modifier and shows nothing. Any other type shows the length.
QString ColumnLengthText(const QString& type, long long length);

} // namespace basMisc
