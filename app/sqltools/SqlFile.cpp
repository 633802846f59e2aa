/*
 * Reads and writes script files so that the text in memory has one kind of line end while the file
 * keeps its own. ReadSqlFile turns each line end into CR LF and records the original in the form;
 * WriteSqlFile needs that same form to put them back. Failures are raised as platform::Error
 * before the old file is replaced.
 */
#include "SqlFile.h"
#include "platform/err/Err.h"
#include <QFile>
#include <QSaveFile>

namespace sqltools {

namespace {
platform::Error fileError(const QFileDevice& f) {
    return platform::Error(75, QStringLiteral("Path/File access error: ") + f.fileName() + QStringLiteral(" (") +
                                   f.errorString() + QLatin1Char(')'),
                           QStringLiteral("frmSQL"));
}
} // namespace

bool IsUtf8(const QByteArray& bytes) {
    // valid UTF-8 and only that comes back byte for byte
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QByteArray ReadSqlBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw fileError(f);
    return f.readAll();
}

QString ReadSqlFile(const QString& path, SqlFileForm* form) {
    const QByteArray bytes = ReadSqlBytes(path);
    const bool latin1 = form && form->latin1;
    if (!latin1 && !IsUtf8(bytes))
        throw platform::Error(75, QStringLiteral("The file ") + path +
                                      QStringLiteral(" is not UTF-8 text; it has not been loaded."),
                              QStringLiteral("frmSQL"));
    const QString text = latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    QStringList ends;
    QString out;
    out.reserve(text.size() + 64);
    qsizetype start = 0;
    // For "a\nb\r\nc" this yields "a\r\nb\r\nc" and the ends "\n", "\r\n". There is one entry for
    // each break, so the ends number one less than the lines, which WriteSqlFile relies on.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
        out += QStringView(text).mid(start, i - start);
        out += QLatin1String("\r\n");
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            ends << QStringLiteral("\r\n");
            ++i;
        } else {
            ends << QString(text[i]);
        }
        start = i + 1;
    }
    out += QStringView(text).mid(start);
    if (form) form->ends = ends;
    return out;
}

void WriteSqlFile(const QString& path, const QString& text, const SqlFileForm& form) {
    const QStringList lines = text.split(QLatin1String("\r\n"));
    const QStringList& ends = form.ends;
    QString common = QStringLiteral("\r\n");
    qsizetype most = 0;
    for (const QString& e : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        // The strict comparison lets the earlier candidate win a tie, and CR LF stands when no
        // ends were recorded.
        if (ends.count(e) > most) {
            most = ends.count(e);
            common = e;
        }
    }
    // Ends are matched by position, not by content. With three recorded ends, four lines get them
    // back in order; a fifth line makes all four breaks use the common one.
    const bool asRead = ends.size() == lines.size() - 1;
    QString body;
    body.reserve(text.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) body += asRead ? ends[i - 1] : common;
        body += lines[i];
    }
    QByteArray bytes;
    if (form.latin1) {
        // Checked before the file is opened, because toLatin1 would replace such a character
        // without reporting it.
        for (qsizetype i = 0; i < body.size(); ++i)
            if (body[i].unicode() > 0xFF)
                throw platform::Error(75, QStringLiteral("The text holds the character \"") + body[i] +
                                              QStringLiteral("\", which the file's Latin-1 encoding cannot hold; ") +
                                              path + QStringLiteral(" has not been changed."),
                                      QStringLiteral("frmSQL"));
        bytes = body.toLatin1();
    } else {
        bytes = body.toUtf8();
    }
    // Written beside and renamed over the old file, so a failed save never loses the script
    // that was there.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw fileError(f);
    // The old file is replaced only by commit; a short write throws first, and the temporary file
    // is discarded with f.
    if (f.write(bytes) != bytes.size() || !f.commit()) throw fileError(f);
}

} // namespace sqltools
