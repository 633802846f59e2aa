#pragma once
// An export's output file, written in large blocks to a temporary file beside the target and
// renamed into place by commit(): a crash leaves the file as it was before the export. An
// error that stops the export (the object goes without commit) still puts the lines written
// so far in place, as the user was told of the error. A failed write raises platform::Error.
#include "SupportExport.h"
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace ExporterSupport {

class EXPORTER_SUPPORT_EXPORT OutputFile {
public:
    // `source` names the plug-in in the errors raised.
    OutputFile(const QString& name, const QString& source);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The text and CR LF.
    void line(const QByteArray& text);
    void line(const QString& text) { line(text.toUtf8()); }
    // Writes what is pending and renames the file into place.
    void commit();

private:
    void flush();
    [[noreturn]] void fail();
    QSaveFile m_file;
    QString m_source;
    QByteArray m_pending;
    bool m_done = false;
};

} // namespace ExporterSupport
