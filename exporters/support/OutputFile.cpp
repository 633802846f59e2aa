/*
 * Gathers lines in memory and hands them to a QSaveFile in blocks. Each path that settles the
 * file's fate sets m_done before it can throw, which tells the destructor to leave the target
 * alone.
 */
#include "OutputFile.h"
#include "platform/err/Err.h"

namespace ExporterSupport {

namespace {
constexpr qsizetype Block = 1 << 20;
}

OutputFile::OutputFile(const QString& name, const QString& source) : m_file(name), m_source(source) {
    if (!m_file.open(QIODevice::WriteOnly))
        throw platform::Error(75, QStringLiteral("Path/File access error: ") + name + QStringLiteral(" (") + m_file.errorString() +
                                      QLatin1Char(')'),
                              source);
    m_pending.reserve(Block + 65536);
}

OutputFile::~OutputFile() {
    if (m_done) return;
    // left by an error: what was written so far takes the target's place
    m_file.write(m_pending);
    m_file.commit();
}

void OutputFile::line(const QByteArray& text) {
    m_pending += text;
    m_pending += "\r\n";
    if (m_pending.size() >= Block) flush();
}

void OutputFile::commit() {
    flush();
    // Set ahead of the rename, since fail() throws and the destructor would then commit a second
    // time.
    m_done = true;
    if (!m_file.commit()) fail();
}

void OutputFile::flush() {
    if (!m_pending.isEmpty() && m_file.write(m_pending) != m_pending.size()) {
        m_done = true;   // nothing sound to put in place
        // Gives up the temporary file, so the target stays as it was before the export.
        m_file.cancelWriting();
        fail();
    }
    m_pending.clear();
}

void OutputFile::fail() {
    throw platform::Error(57, QStringLiteral("Device I/O error writing ") + m_file.fileName() + QStringLiteral(" (") +
                                  m_file.errorString() + QLatin1Char(')'),
                          m_source);
}

} // namespace ExporterSupport
