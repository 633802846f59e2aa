#pragma once
// The command line "corvane DSN USER PASSWORD": its words taken once, the password then
// overwritten in the process's own argument memory so that other local users cannot read it
// in /proc/<pid>/cmdline for the rest of the session.
#include <QStringList>

namespace basMisc {

// The words after the program's name (after the platform's own options are taken out); the
// third word's characters in argv are overwritten in place.
QStringList TakeCommandLine(int argc, char** argv);

} // namespace basMisc
