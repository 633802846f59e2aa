#pragma once
// How the psql launcher starts psql: the argument lists for psql and for the terminal it runs
// in, and where those programs are found. No password is ever among the arguments (others can
// read a process's arguments); psql asks for it in the terminal.
#include <QString>
#include <QStringList>

namespace psqllaunch {

// psql's arguments: -U user, -h host, -p port (when the session has one), -d database (as the
// dbname of a connection string, so that psql reads it as a name whatever it holds), and -E in
// debug mode. Each value is one argument, empty or not, whatever it holds.
QStringList PsqlArguments(const QString& user, const QString& host, const QString& port, const QString& database,
                          bool debug);
// The terminal's arguments: psql and its own after -e, the form every X terminal accepts.
QStringList TerminalArguments(const QString& psql, const QStringList& psqlArgs);

// The program as it will be started: a path when it names an executable file, a bare name
// looked up on PATH; empty when there is no such program.
QString FindProgram(const QString& program);

} // namespace psqllaunch
