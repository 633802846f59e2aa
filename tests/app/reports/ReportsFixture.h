#pragma once
// The report windows' tests: a Reports folder of the test's own, a fake status surface, a
// scripted responder, the error reporter writing to a log file of the test's own, and the
// catalogue's records built byte by byte.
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

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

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

struct ReportsTest : ::testing::Test {
    testenv::FakeStatusSurface surface;
    testenv::ScriptedResponder responder;
    QTemporaryDir scratch;
    QString folder;

    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        basGlobal::gLogging = false;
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
        basMisc::setStatusSurface(nullptr);
    }
    QString dat() const { return folder + QStringLiteral("/Reports.dat"); }
    QString bak() const { return folder + QStringLiteral("/Reports.bak"); }
};

} // namespace reportstest
