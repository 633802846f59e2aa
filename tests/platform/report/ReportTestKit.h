#pragma once
// Helpers of the report tests: the report function library registered in the test's registry
// folder by the registration tool, and a PDF file's text as pdftotext reads it.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace reporttest {

inline int run(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000)) return -1;
    if (output) *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline bool registerFunctionLibrary() {
    return run(QStringLiteral(CORVANE_REGSVR), {QStringLiteral("/s"), QStringLiteral(CRUFL_LIBRARY)}) == 0;
}

// The text of a PDF file, its pages' lines as laid out ("" when pdftotext fails).
inline QString pdfText(const QString& path) {
    QString text;
    if (run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}, &text) != 0) return {};
    return text;
}

} // namespace reporttest
