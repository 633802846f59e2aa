// psql's argument list for the session and the terminal's around it: every value one argument,
// whatever it holds, and never a password.
#include "frmPsqlCommand.h"
#include <gtest/gtest.h>

// Compares the argument lists built for psql and for the terminal around it, and the program
// lookup, with no window or database involved. Expected values are whole lists, so a value split
// in two or merged with its switch fails even where the joined text would look the same.
TEST(PsqlArguments, Table) {
    struct Case {
        const char* what;
        QString user, host, port, database;
        bool debug;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"the session", "scott", "db1", "5432", "sales", false, {"-U", "scott", "-h", "db1", "-p", "5432", "-d", "dbname='sales'"}},
        {"debug mode ends in -E", "scott", "db1", "5432", "sales", true,
         {"-U", "scott", "-h", "db1", "-p", "5432", "-d", "dbname='sales'", "-E"}},
        {"no port known: none passed", "scott", "db1", "", "sales", false, {"-U", "scott", "-h", "db1", "-d", "dbname='sales'"}},
        {"empty host and database stay empty arguments", "scott", "", "5432", "", false,
         {"-U", "scott", "-h", "", "-p", "5432", "-d", ""}},
        {"blanks and quotes stay inside their argument", "o'brien x", "db 1", "5432", "my \"db\"", false,
         {"-U", "o'brien x", "-h", "db 1", "-p", "5432", "-d", "dbname='my \"db\"'"}},
        {"a value like a switch is still the value", "scott", "db1", "5432", "-c DROP", false,
         {"-U", "scott", "-h", "db1", "-p", "5432", "-d", "dbname='-c DROP'"}},
        {"a database psql would take for a connection string", "scott", "db1", "5432", "x host=127.0.0.2 it's\\", false,
         {"-U", "scott", "-h", "db1", "-p", "5432", "-d", "dbname='x host=127.0.0.2 it\\'s\\\\'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(psqllaunch::PsqlArguments(c.user, c.host, c.port, c.database, c.debug), c.expected);
    }
}

// What follows -e is the command the terminal runs, so psql's own switches must come after it and
// its path.
TEST(PsqlArguments, TerminalRunsPsqlAfterE) {
    EXPECT_EQ(psqllaunch::TerminalArguments("/usr/bin/psql", {"-U", "scott"}),
              (QStringList{"-e", "/usr/bin/psql", "-U", "scott"}));
}

TEST(PsqlArguments, FindProgram) {
    EXPECT_FALSE(psqllaunch::FindProgram("sh").isEmpty());                    // on PATH
    EXPECT_EQ(psqllaunch::FindProgram("/bin/sh"), "/bin/sh");
    // The file exists, so existence alone must not be enough for a path to be accepted.
    EXPECT_TRUE(psqllaunch::FindProgram("/etc/passwd").isEmpty());            // not executable
    EXPECT_TRUE(psqllaunch::FindProgram("no-such-program-here").isEmpty());
    EXPECT_TRUE(psqllaunch::FindProgram("").isEmpty());
}
