// Opening targets and starting programs: the "greater than 32 is success" results, argument
// lists passed as they are (no shell), and the recording hook that stands in for the desktop.
#include "platform/shell/Shell.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(Shell, StartPassesArgumentsWithoutAShell) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    // A shell would expand $HOME and run the second command; an argument list does neither.
    const int r = shell::Start("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", "$HOME; touch hacked", out}, dir.path());
    EXPECT_TRUE(shell::Succeeded(r));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(out) && t.elapsed() < 5000) QThread::msleep(20);
    QThread::msleep(50);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "$HOME; touch hacked");
    EXPECT_FALSE(QFile::exists(dir.filePath("hacked")));
}

TEST(Shell, FailuresAreAtMost32) {
    EXPECT_EQ(shell::Start("/no/such/program", {}), shell::ErrFileNotFound);
    EXPECT_EQ(shell::Start("", {}), shell::ErrFileNotFound);
    EXPECT_EQ(shell::Open("/no/such/document.txt"), shell::ErrFileNotFound);
    EXPECT_EQ(shell::Open("missing.txt", "/no/such/folder"), shell::ErrFileNotFound);
    EXPECT_FALSE(shell::Succeeded(32));
    EXPECT_TRUE(shell::Succeeded(33));
}

TEST(Shell, RecorderSeesEveryCallAndAnswers) {
    {
        shell::Recorder rec(shell::ErrNoAssociation);
        EXPECT_EQ(shell::Open("mailto:someone@example.org"), shell::ErrNoAssociation);
        rec.result = shell::Ok;
        EXPECT_EQ(shell::Start("odbc-admin", {"--user", "a b"}, "/"), shell::Ok);
        ASSERT_EQ(rec.calls.size(), 2u);
        EXPECT_EQ(rec.calls[0].kind, shell::Call::OpenTarget);
        EXPECT_EQ(rec.calls[0].target, "mailto:someone@example.org");
        EXPECT_EQ(rec.calls[1].kind, shell::Call::StartProgram);
        EXPECT_EQ(rec.calls[1].target, "odbc-admin");
        EXPECT_EQ(rec.calls[1].args, QStringList({"--user", "a b"}));
        EXPECT_EQ(rec.calls[1].workingDir, "/");
    }
    // Gone with the recorder: the real desktop answers again.
    EXPECT_EQ(shell::Start("/no/such/program"), shell::ErrFileNotFound);
}
