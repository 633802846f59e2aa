#pragma once
// The report windows' tests: the session fixture's status surface and responder, a Reports
// folder and a log file of the test's own, and the catalogue's records built byte by byte.
#include "AppSession.h"
#include "ReportCatalogue.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "platform/forms/Forms.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace reportstest {

// One catalogue record: the nine fields joined by 0xFD and ended by 0xFE, as Latin-1.
inline QByteArray record(const QStringList& fields) {
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += char(0xFD);
        out += fields[i].toLatin1();
    }
    return out + char(0xFE);
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Deletes the windows that closed (they go at the next turn of the event loop).
inline void flushClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

struct ReportsTest : testenv::SessionTest {
    QTemporaryDir scratch;
    QString folder;

    void SetUp() override {
        testenv::SessionTest::SetUp();
        basGlobal::gLogFile = scratch.filePath(QStringLiteral("corvane.log"));
        folder = scratch.filePath(QStringLiteral("Reports"));
        QDir().mkpath(folder);
        qputenv("CORVANE_REPORTS_DIR", folder.toLocal8Bit());
        basGlobal::gReports.clear();
    }
    void TearDown() override {
        forms::UnloadAll();
        flushClosed();
        qunsetenv("CORVANE_REPORTS_DIR");
        testenv::SessionTest::TearDown();
    }
    QString dat() const { return folder + QStringLiteral("/Reports.dat"); }
    QString bak() const { return folder + QStringLiteral("/Reports.bak"); }
};

} // namespace reportstest
