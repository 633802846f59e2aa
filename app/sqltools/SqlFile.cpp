#include "SqlFile.h"
#include "platform/err/Err.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace sqltools {

namespace {
platform::Error fileError(const QFile& f) {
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
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fileError(f);
    const QByteArray bytes = QStringEncoder(QStringEncoder::System).encode(text + QLatin1String("\r\n"));
    if (f.write(bytes) != bytes.size()) throw fileError(f);
}

} // namespace sqltools
