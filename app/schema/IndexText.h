#pragma once
// Small texts of the index browser that depend on nothing but their input: the Length box of an
// indexed column and the split of the server's version text into the datasource frame's boxes.
#include <QString>

namespace schema {

// The Length box: for numeric, the precision and scale packed into the type modifier (less
// the 4-byte header) as "10,2". The scale takes the low 11 bits as a signed number, so
// numeric(5,-2), which newer servers allow, shows "5,-2"; a numeric declared without
// precision has no modifier (length 0) and shows nothing. Any other type shows the length.
QString IndexColumnLength(const QString& type, long long length);

struct IndexVersionParts {
    QString dbms, platform, compiler;
};
// "PostgreSQL 15.4 on x86_64-pc-linux-gnu, compiled by gcc 12.2.0, 64-bit" into the release
// (before " on "), the platform (up to ", compiled by ") and the compiler (after it). A text
// without " on " is all release; one without ", compiled by " has no compiler.
IndexVersionParts SplitIndexVersion(const QString& version);

} // namespace schema
