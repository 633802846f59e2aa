#pragma once
// Helpers of the exporter plug-in tests: a plug-in registered by the registration tool and
// created by its ProgID, a result full of awkward values, dialogs answered while they are
// shown modally, and Python's own readers run on the files written.
#include "TestEnv.h"
#include "exporters/interface/_qvExporter.h"
#include "platform/ado/Ado.h"
#include "platform/com/CreateObject.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace exptest {

// Runs corvane-regsvr with the arguments (no shell); its exit code.
inline int regsvr(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(CORVANE_REGSVR), args);
    if (!p.waitForFinished(30000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The plug-in registered in this test's registry folder and created by its ProgID.
inline std::shared_ptr<Stemwyn::_qvExporter> loadPlugin(const QString& file, const QString& progId) {
    EXPECT_EQ(regsvr({QStringLiteral("/s"), file}), 0);
    return platform::com::CreateObject<Stemwyn::_qvExporter>(progId);
}

// A table of awkward values: NULLs, delimiters, both quotes, line breaks, markup, non-ASCII
// text, a control character, then plain rows up to `rows` in all.
inline void makeAwkwardTable(testenv::TestDatabase& db, int rows) {
    db.psql(QStringLiteral(
        "CREATE TABLE awkward (id int PRIMARY KEY, label text, amount numeric(12,2), stamp timestamp, flag boolean, day date);"
        "INSERT INTO awkward VALUES"
        " (1, NULL, NULL, NULL, NULL, NULL),"
        " (2, 'a,b;c\tTab', -1.50, '2020-02-29 13:14:15', true, '1999-12-31'),"
        " (3, 'say \"hi\" and ''bye''', 0, '1970-01-01 00:00:00', false, '2000-01-01'),"
        " (4, E'two\\r\\nlines\\nand a third', 123456.78, '2024-06-01 08:00:00.5', true, '2024-06-01'),"
        " (5, '<script>alert(\"x\" & 1)</script> <b>bold</b>', 1, '2001-01-01 00:00:00', NULL, NULL),"
        " (6, 'Grüße – 東京 😀 ñ', 2.25, '2010-10-10 10:10:10', false, '2010-10-10'),"
        " (7, '', 3, '2011-11-11 11:11:11', true, '2011-11-11'),"
        " (8, E'bell\\x07 here', 4, '2012-12-12 12:12:12', false, '2012-12-12');"
        "INSERT INTO awkward SELECT g, 'row ' || g, g * 1.25, timestamp '2020-01-01' + g * interval '1 minute', g % 2 = 0,"
        " date '2020-01-01' + (g % 1000) FROM generate_series(9, %1) g;").arg(rows));
}

// Runs `act` on the first modal dialog named `name` once it shows (within 10 s).
inline void whenModal(const QString& name, std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, name, act, started] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if ((d && d->objectName() == name) || started->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            if (d && d->objectName() == name) act(d);
        }
    });
    timer->start(10);
}

// Presses Stop in the exporters' progress window as soon as it is the application's modal
// window; tells the caption it had (empty when it never showed).
class StopOnProgress {
public:
    StopOnProgress() {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("frmStatus")) return;
            caption = modal->windowTitle();
            if (onShow) onShow();
            if (auto* stop = modal->findChild<QPushButton*>(QStringLiteral("cmdStop"))) stop->click();
            m_poll.stop();
        });
        m_poll.start(5);
    }
    QString caption;
    std::function<void()> onShow;   // runs while the progress window shows, before Stop

private:
    QTimer m_poll;
};

// Python with the Debian packages the checks use (html5lib); stdout, or a failure.
inline QString python(const QString& script, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000)) ADD_FAILURE() << "python did not finish";
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() != 0) ADD_FAILURE() << "python failed: " << err.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace exptest
