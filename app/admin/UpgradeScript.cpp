#include "UpgradeScript.h"
#include "RevisionText.h"
#include "SqlLexer.h"
#include <QLocale>

namespace upgrade {

namespace {
const QString CrLf = QStringLiteral("\r\n");

// A name as a message shows it: control characters made visible, and not unbounded.
QString shown(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (out.size() >= 64) return out + QStringLiteral("...");
        out += c.category() == QChar::Other_Control ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    }
    return out;
}
} // namespace

QString EndedStatement(const QString& query, bool standardStrings) {
    QString s = query;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    // the text's own last token decides: a semicolon inside a closing comment ends nothing
    basMisc::SqlToken last;
    bool ended = false;
    for (qsizetype at = 0; at < s.size();) {
        last = basMisc::NextSqlToken(s, at, standardStrings);
        at = last.end;
        if (!last.isFiller()) ended = last.kind == basMisc::SqlToken::Other && s[last.start] == QLatin1Char(';');
    }
    if (!ended) s += last.kind == basMisc::SqlToken::LineComment ? QStringLiteral("\n;") : QStringLiteral(";");
    s.replace(QStringLiteral("\n"), CrLf);
    return s;
}

QString ConnectLine(const QString& username) {
    // psql ends a backslash command at the line's end and reads "" inside double quotes as one
    // quote; nothing else is special there
    if (username.isEmpty()) return {};
    for (const QChar c : username)
        if (c.category() == QChar::Other_Control) return {};
    QString n = username;
    n.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QStringLiteral("\\connect - \"") + n + QLatin1Char('"');
}

QString SettingsLines() {
    return QStringLiteral("SET client_encoding = 'UTF8';") + CrLf + QStringLiteral("SET standard_conforming_strings = on;") + CrLf;
}

ScriptWriter::ScriptWriter(bool withConnect, bool modern, const QString& writer, const QSet<QString>& superusers)
    : m_connect(withConnect), m_modern(modern), m_writer(writer), m_superusers(superusers) {}

QString ScriptWriter::Block(const LoggedStatement& row) {
    ++m_row;
    auto refuse = [&](const QString& why) {
        refused << QStringLiteral("row %1 (%2, %3): %4").arg(m_row).arg(shown(row.username), row.when, why);
        return QString();
    };
    QString text = row.query;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // servers after 7.x: the script sets strings conforming, and a row must read alike under
    // both settings, since the log does not say which one it ran under
    const QString fault = basMisc::PsqlReadingFault(text, m_modern);
    if (!fault.isEmpty()) return refuse(fault);
    if (m_modern && !basMisc::ReadsAlikeUnderBothStringSettings(text))
        return refuse(QStringLiteral("its backslashes read differently with standard_conforming_strings on and off"));
    QString block;
    if (m_connect) {
        const QString line = ConnectLine(row.username);
        if (line.isEmpty()) return refuse(QStringLiteral("its user name cannot be given to \\connect"));
        // a new connection starts from the role's own settings
        block = line + CrLf + (m_modern ? SettingsLines() : QString());
    } else {
        if (row.username != m_writer && !m_superusers.contains(row.username))
            return refuse(QStringLiteral("its user is not a superuser, and without \\connect lines it would run as ") + shown(m_writer));
        if (!m_started && m_modern) block = SettingsLines();
    }
    m_started = true;
    ++written;
    if (row.username != m_writer) ++byOthers;
    return block + EndedStatement(text, m_modern) + CrLf;
}

bool ParseVersion(const QString& text, double& value) {
    bool ok = false;
    value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok) value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace upgrade
