#pragma once
// The text of an upgrade script: the logged statements in the order they ran, each ended so
// that psql runs the file as written, optionally each after a psql \connect line naming the
// user who ran it. psql reads the file, not the server: a row is written only when psql reads
// it as that one statement, under the string setting the script sets itself.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace upgrade {

struct LoggedStatement {
    QString username;
    QString query;
    QString when;   // the row's time stamp, to name it
};

// The statement with CR LF line ends and a terminator; a statement that ends in a "--"
// comment gets the terminator on a line of its own, also where that comment ends in ";".
QString EndedStatement(const QString& query, bool standardStrings = true);
// "\connect - " and the user name as psql reads a double-quoted argument; empty for a name
// psql cannot read as one argument (a control character, or no name).
QString ConnectLine(const QString& username);
// The session settings psql and the server read the following statements with: the file's
// encoding and the string setting its rows were checked under (servers after 7.x).
QString SettingsLines();

// Writes the script row by row, refusing what psql would read as anything but the row's one
// statement; without \connect lines, also a row of a role that is not a superuser, which would
// run with the rights of whoever runs the script.
class ScriptWriter {
public:
    ScriptWriter(bool withConnect, bool modern, const QString& writer, const QSet<QString>& superusers);
    // The row's text in the script, or empty when it is refused.
    QString Block(const LoggedStatement& row);

    int written = 0;
    int byOthers = 0;        // written rows recorded by users other than the writer
    QStringList refused;     // each refused row named, with the reason

private:
    bool m_connect, m_modern, m_started = false;
    QString m_writer;
    QSet<QString> m_superusers;
    int m_row = 0;
};

// The version text as a number in the user's format, or in the C form; false when neither.
bool ParseVersion(const QString& text, double& value);

} // namespace upgrade
