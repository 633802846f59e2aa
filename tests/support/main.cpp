// Test main: an offscreen QApplication, the run's driver registration and an odbc.ini and a
// registry folder of this process's own, so that tests never touch the user's files.
#include "TestEnv.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("ODBCINI", QDir(scratch.path()).filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    qputenv("CORVANE_REGISTRY_DIR", QDir(scratch.path()).filePath(QStringLiteral("registry")).toLocal8Bit());
    qputenv("HOME", scratch.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(scratch.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The cluster file exists only under ctest's fixture; listing the tests needs none.
    if (QFile::exists(testenv::clusterFile()))
        qputenv("ODBCSYSINI", testenv::cluster().odbcSysIni.toLocal8Bit());
    return RUN_ALL_TESTS();
}
