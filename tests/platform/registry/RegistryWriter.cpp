// Test helper: writes many values and subkeys into one hive key, as a second process would.
// registry_writer HIVE KEYPATH PREFIX COUNT   (exit status 0 when every write succeeded)
#include "platform/registry/Registry.h"
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5) return 2;
    namespace reg = platform::registry;
    const auto hive = reg::hiveFromName(a[1]);
    if (!hive) return 2;
    const QString prefix = a[3];
    const int count = a[4].toInt();
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const auto key = reg::Key::create(*hive, a[2]);
        if (!key || !key->setString(QStringLiteral("%1-%2").arg(prefix).arg(i), QString::number(i))) ++failures;
        if (i % 10 == 0 && !key->createSubkey(QStringLiteral("%1-sub-%2").arg(prefix).arg(i))) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
