/*
 * Reads and writes one setting of an INI file by working on its text as a list of lines. Both
 * directions resolve the file through profilePath, load it with readLines and recognise lines with
 * sectionOf and settingOf, so they agree on which line holds a setting. The writer edits that list
 * in memory and then replaces the whole file. Nothing is kept between calls: each one reads the
 * file afresh.
 */
#include "ProfileFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace ostrel {

namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The section a line opens, or nothing when it opens none.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const int close = t.indexOf(QLatin1Char(']'));
    // A missing bracket is tolerated: "[Main" opens Main, as does "[ Main ] text".
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The setting name of a Setting=Value line.
std::optional<QString> settingOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    return t.left(eq).trimmed();
}

QStringList readLines(const QString& path, bool* crlf) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // One CRLF anywhere marks the file as CRLF; the writer then ends each line that way.
    if (crlf) *crlf = bytes.contains("\r\n");
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing line break leaves an empty last piece; kept, it would become an extra blank line
    // at each write.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool unsafe(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) || s.contains(QChar(0));
}

} // namespace

QString profilePath(const QString& iniFile) {
    if (QFileInfo(iniFile).isAbsolute()) return iniFile;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(QDir(config).filePath(QStringLiteral("corvane"))).filePath(iniFile);
}

std::optional<QString> readProfileString(const QString& iniFile, const QString& section, const QString& setting) {
    if (iniFile.isEmpty()) return std::nullopt;
    bool inSection = false;
    for (const QString& line : readLines(profilePath(iniFile), nullptr)) {
        if (const auto s = sectionOf(line)) {
            if (inSection) return std::nullopt;   // only the first section of that name counts
            inSection = same(*s, section.trimmed());
            continue;
        }
        if (!inSection) continue;
        const auto name = settingOf(line);
        if (!name || !same(*name, setting.trimmed())) continue;
        // Cut at the first "=", so the value may hold more of them: "a=b=c" gives "b=c".
        QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        // A lone quote mark both starts and ends its text; the length test keeps it from being
        // cut.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

bool writeProfileString(const QString& iniFile, const QString& section, const QString& setting, const QString& value) {
    const QString sec = section.trimmed(), name = setting.trimmed();
    if (iniFile.isEmpty() || sec.isEmpty() || name.isEmpty()) return false;
    if (unsafe(sec) || unsafe(name) || unsafe(value) || sec.contains(QLatin1Char(']'))
        || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char(';')))
        return false;

    const QString path = profilePath(iniFile);
    bool crlf = false;
    QStringList lines = readLines(path, &crlf);
    const QString entry = name + QLatin1Char('=') + value;

    int sectionLine = -1, lastInSection = -1, settingLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto s = sectionOf(lines[i])) {
            if (sectionLine >= 0) break;
            if (same(*s, sec)) sectionLine = lastInSection = i;
            continue;
        }
        if (sectionLine < 0) continue;
        // Blank lines do not move lastInSection, so a new entry goes above the gap before the next
        // section: with "[A]", "x=1", "", "[B]" it stays at index 1 and the entry is inserted at
        // 2.
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        const auto n = settingOf(lines[i]);
        if (n && same(*n, name)) { settingLine = i; break; }
    }
    if (settingLine >= 0) {
        // The setting keeps the spelling it has in the file; blanks around the name go.
        lines[settingLine] = *settingOf(lines[settingLine]) + QLatin1Char('=') + value;
    } else if (sectionLine >= 0) {
        lines.insert(lastInSection + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << QLatin1Char('[') + sec + QLatin1Char(']') << entry;
    }

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failed write leaves
    // the old file as it was. commit() also reports earlier write errors.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    out.write((lines.join(eol) + eol).toUtf8());
    return out.commit();
}

} // namespace ostrel
