#pragma once
// Helpers of the component tests: the registration tool run as a program, the test plug-ins'
// files, and copies of them that a test may delete.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace comtest {

// Runs build/bin/corvane-regsvr with the arguments (no shell) and returns its exit code.
inline int regsvr(const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(CORVANE_REGSVR), args);
    if (!p.waitForFinished(30000)) return -1;
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline bool registerFile(const QString& file) { return regsvr({QStringLiteral("/s"), file}) == 0; }
inline bool unregisterFile(const QString& file) {
    return regsvr({QStringLiteral("/s"), QStringLiteral("/u"), file}) == 0;
}

// A copy of a plug-in in a folder of its own, to be registered and then deleted.
struct PluginCopy {
    QTemporaryDir dir;
    QString file;
    explicit PluginCopy(const QString& original) {
        file = QDir(dir.path()).filePath(QFileInfo(original).fileName());
        QFile::copy(original, file);
    }
};

} // namespace comtest
