// A hive file in an odd state never hangs the start nor leaves litter: a FIFO in the hive's
// place is read as damaged without blocking and kept aside at the next write, and temporary
// files a killed writer left are removed by the next writer that holds the lock.
#include "TestEnv.h"
#include "platform/err/Err.h"
#include "platform/registry/Registry.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace reg = platform::registry;
using reg::Hive;

TEST(RegistryFileKind, FifoInTheHivesPlaceIsReadWithoutBlocking) {
    testenv::RegistryFolder folder;
    ASSERT_TRUE(QDir().mkpath(reg::registryFolder()));
    const QString file = reg::hiveFile(Hive::CurrentUser);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    QStringList log;
    platform::setLogSink([&](const QString& l) { log << l; });

    auto read = std::async(std::launch::async, [] { return bool(reg::Key::open(Hive::CurrentUser, "Software")); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // release the blocked reader so the test ends
        const int w = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
        read.wait();
        platform::setLogSink({});
        FAIL() << "reading a FIFO hive blocked";
    }
    EXPECT_FALSE(read.get());
    EXPECT_EQ(log.size(), 1) << log.join('\n').toStdString();

    // the next write keeps the FIFO aside and puts a regular file in its place
    ASSERT_TRUE(reg::Key::create(Hive::CurrentUser, "Software\\Corvane")->setString("After", "1"));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(reg::Key::open(Hive::CurrentUser, "Software\\Corvane")->stringValue("After").value_or("?"), "1");
    const QStringList kept = QDir(reg::registryFolder()).entryList({"HKEY_CURRENT_USER.reg.corrupt-*"}, QDir::System);
    ASSERT_EQ(kept.size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(reg::registryFolder() + "/" + kept[0]).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    platform::setLogSink({});
}

TEST(RegistryFileKind, TemporariesOfAKilledWriterGoWithTheNextWrite) {
    testenv::RegistryFolder folder;
    ASSERT_TRUE(reg::Key::create(Hive::CurrentUser, "Software\\Corvane")->setString("Before", "kept"));
    const QDir dir(reg::registryFolder());
    const QString hive = QFileInfo(reg::hiveFile(Hive::CurrentUser)).fileName();
    const QString other = QFileInfo(reg::hiveFile(Hive::LocalMachine)).fileName();
    // what writers killed before their rename leave, and names that are not such files
    const QStringList stale = {hive + ".tmp-Ab12Cd", hive + ".tmp-zzzzzz"};
    const QStringList foreign = {other + ".tmp-Ab12Cd", hive + ".tmp-notes.txt", hive + ".bak"};
    for (const QString& n : stale + foreign) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REGEDIT4\n[HKEY_CURRENT_USER\\Half");
    }
    // reading changes nothing on disk
    EXPECT_EQ(reg::Key::open(Hive::CurrentUser, "Software\\Corvane")->stringValue("Before").value_or("?"), "kept");
    for (const QString& n : stale) EXPECT_TRUE(dir.exists(n)) << n.toStdString();

    ASSERT_TRUE(reg::Key::open(Hive::CurrentUser, "Software\\Corvane")->setString("Next", "1"));
    for (const QString& n : stale) EXPECT_FALSE(dir.exists(n)) << n.toStdString();
    for (const QString& n : foreign) EXPECT_TRUE(dir.exists(n)) << n.toStdString();
    const auto key = reg::Key::open(Hive::CurrentUser, "Software\\Corvane");
    EXPECT_EQ(key->stringValue("Before").value_or("?"), "kept");
    EXPECT_EQ(key->stringValue("Next").value_or("?"), "1");
}
