#pragma once
// SQL script files: UTF-8 text, or Latin-1 when the user opens a file that is not UTF-8 as
// such. A line ends at CR LF, at a lone CR or at a lone LF. The window shows the file as it
// is (a last line without a line end has none) and a save writes back what it shows: the
// file's own line ends where the lines are as many as were read, so loading and saving
// leaves its bytes as they were.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sqltools {

struct SqlFileForm {
    bool latin1 = false;   // read and written as Latin-1 (ISO 8859-1)
    QStringList ends;      // the file's line ends in order ("\r\n", "\r" or "\n")
};

// Whether the bytes are valid UTF-8 text.
bool IsUtf8(const QByteArray& bytes);
// The file's raw bytes. Raises platform::Error when it cannot be read.
QByteArray ReadSqlBytes(const QString& path);

// The file's text with CR LF for each of its line ends, in the form's encoding; the form learns
// the file's line ends. Raises platform::Error when it cannot be read, and when it is not UTF-8
// and the form does not ask for Latin-1 (no character is ever replaced unseen).
QString ReadSqlFile(const QString& path, SqlFileForm* form = nullptr);
// Creates or replaces the file with the text (CR LF line ends) and nothing added, in the form's
// encoding: each line end as the file had it when the text has as many, else the file's most
// common one (CR LF for a new file). Raises platform::Error, leaving the old file as it was, when
// it cannot be written or a character has no Latin-1 form.
void WriteSqlFile(const QString& path, const QString& text, const SqlFileForm& form = {});

} // namespace sqltools
