// Two processes writing the same hive at once lose nothing, and a reader meanwhile only ever
// sees whole files.
#include "TestEnv.h"
#include "platform/err/Err.h"
#include "platform/registry/Registry.h"
#include <QProcess>
#include <gtest/gtest.h>
#include <atomic>

namespace reg = platform::registry;
using reg::Hive;

TEST(RegistryConcurrency, TwoWritersLoseNoValue) {
    testenv::RegistryFolder folder;
    QStringList diagnostics;
    platform::setLogSink([&](const QString& line) { diagnostics << line; });

    // Something already there must survive too.
    ASSERT_TRUE(reg::Key::create(Hive::CurrentUser, "Software\\Corvane")->setString("Before", "kept"));

    constexpr int count = 150;
    QProcess a, b;
    a.start(REGISTRY_WRITER, {"HKEY_CURRENT_USER", "Software\\Corvane", "a", QString::number(count)});
    b.start(REGISTRY_WRITER, {"HKEY_CURRENT_USER", "Software\\Corvane", "b", QString::number(count)});
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());

    // Read while they write: every read must parse (a torn file would be reported damaged).
    int reads = 0;
    while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
        if (const auto k = reg::Key::open(Hive::CurrentUser, "Software\\Corvane")) {
            EXPECT_EQ(k->stringValue("Before").value_or("?"), "kept");
        }
        ++reads;
        a.waitForFinished(1);
        b.waitForFinished(1);
    }
    EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().constData();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().constData();
    EXPECT_GT(reads, 0);

    const auto key = reg::Key::open(Hive::CurrentUser, "Software\\Corvane");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->values().size(), 2 * count + 1);
    for (const char* p : {"a", "b"}) {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(key->stringValue(QStringLiteral("%1-%2").arg(p).arg(i)).value_or("missing"), QString::number(i));
    }
    EXPECT_EQ(key->subkeyNames().size(), 2 * ((count + 9) / 10));
    platform::setLogSink({});
    EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.join('\n').toStdString();
}
