#include "SqlFile.h"
#include "platform/err/Err.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace sqltools {

namespace {
platform::Error fileError(const QFileDevice& f) {
    return platform::Error(75, QStringLiteral("Path/File access error: ") + f.fileName() + QStringLiteral(" (") +
                                   f.errorString() + QLatin1Char(')'),
                           QStringLiteral("frmSQL"));
}
} // namespace

QString ReadSqlFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw fileError(f);
    const QByteArray bytes = f.readAll();
    const QString text = QStringDecoder(QStringDecoder::System).decode(bytes);
    QString out;
    out.reserve(text.size() + 64);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r')) continue;
        out += QStringView(text).mid(start, i - start);
        out += QLatin1String("\r\n");
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) {
        out += QStringView(text).mid(start);
        out += QLatin1String("\r\n");
    }
    return out;
}

void WriteSqlFile(const QString& path, const QString& text) {
    // Written beside and renamed over the old file, so a failed save never loses the script
    // that was there.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw fileError(f);
    // The last line ends with a line break; one that already does gets no second one, so
    // loading and saving again leaves the file as it was.
    const QString body = text.endsWith(QLatin1String("\r\n")) ? text : text + QLatin1String("\r\n");
    const QByteArray bytes = QStringEncoder(QStringEncoder::System).encode(body);
    if (f.write(bytes) != bytes.size() || !f.commit()) throw fileError(f);
}

} // namespace sqltools
