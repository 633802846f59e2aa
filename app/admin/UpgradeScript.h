#pragma once
// The text of an upgrade script: the logged statements in the order they ran, each ended so
// that psql runs the file as written, optionally each after a psql \connect line naming the
// user who ran it.
#include <QList>
#include <QString>

namespace upgrade {

struct LoggedStatement {
    QString username;
    QString query;
};

// The statement with CR LF line ends and a terminator; a statement whose last line ends in a
// "--" comment gets the terminator on a line of its own.
QString EndedStatement(const QString& query);
// "\connect - " and the user name as psql reads a quoted name.
QString ConnectLine(const QString& username);
// The whole script; every line ends with CR LF, and no rows give the empty text.
QString Script(const QList<LoggedStatement>& rows, bool withConnect);
// The version text as a number in the user's format, or in the C form; false when neither.
bool ParseVersion(const QString& text, double& value);

} // namespace upgrade
