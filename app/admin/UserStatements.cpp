/*
 * Builds the CREATE USER and ALTER USER texts for the server and, beside each, a preview for the
 * eye with the password masked. The server profile picks the wording of superuser rights, the form
 * of the password and, when altering, the form of the date. Statement and preview are put together
 * separately from the same input, so a clause added to one does not appear in the other by itself.
 */
#include "UserStatements.h"
#include "PasswordVerifier.h"
#include "SqlText.h"
#include <QLocale>
#include <QRegularExpression>

namespace users {

// The result carries its quotes. Before version 10 it holds the password itself, so a statement
// built from it is as secret as the password.
QString PasswordLiteral(const QString& password, const ServerProfile& p) {
    // as the password window does: the password itself never travels where a verifier can
    const QString secret = p.atLeast(10) ? basMisc::ScramVerifier(password) : password;
    return basMisc::QuoteLiteral(secret);
}

// The quotes and the time are part of the result: 31 January 2030 with yyyy-MM-dd gives
// '2030-01-31 01:00:00'. The date must be valid, as QDate formats an invalid one as empty text.
QString ExpiryLiteral(const QDate& d, const QString& form) {
    return QLatin1Char('\'') + d.toString(form) + QStringLiteral(" 01:00:00'");
}

QString DisplayDate(const QDate& d) {
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year leaves the century open, so M/d/yy becomes M/d/yyyy and 1/31/30 shows as
    // 1/31/2030.
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return QLocale().toString(d, f);
}

bool PlainName(const QString& name, const QStringList& keyWords) {
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    // The server folds bare names to lower case, so Bob would turn into bob and fails the pattern.
    // The key word test is case-sensitive, so the list must be in lower case.
    return plain.match(name).hasMatch() && !keyWords.contains(name) && name != QLatin1String("public") &&
           name != QLatin1String("none");
}

QString KeyWordsQuery() { return QStringLiteral("SELECT word FROM pg_catalog.pg_get_keywords()"); }

QStringList LegacyKeyWords() {
    return {"all", "analyse", "analyze", "and", "any", "array", "as", "asc", "both", "case", "cast",
            "check", "collate", "column", "constraint", "create", "current_role", "current_user",
            "default", "deferrable", "desc", "distinct", "do", "else", "end", "except", "false",
            "for", "foreign", "from", "grant", "group", "having", "in", "initially", "intersect",
            "into", "leading", "limit", "not", "null", "offset", "on", "only", "or", "order",
            "password", "placing", "primary", "references", "role", "select", "session_user",
            "some", "table", "then", "to", "trailing", "true", "union", "unique", "user", "using",
            "valid", "when", "where", "with"};
}

namespace {
bool grants(const QString& key) { return key == QLatin1String("1"); }
// On older servers CREATEUSER is the superuser attribute itself, not just the right to create
// users.
QString superWord(bool on, const ServerProfile& p) {
    if (p.modern()) return on ? QStringLiteral("SUPERUSER") : QStringLiteral("NOSUPERUSER");
    return on ? QStringLiteral("CREATEUSER") : QStringLiteral("NOCREATEUSER");
}
} // namespace

QString CreateStatement(const NewUser& u, const ServerProfile& p) {
    QString s = QStringLiteral(" CREATE USER ") + basMisc::QuoteIdent(u.name);
    if (!u.password.isEmpty()) s += QStringLiteral(" WITH PASSWORD ") + PasswordLiteral(u.password, p);
    // Both rights are written out either way: keys "1" and "0" give CREATEDB NOSUPERUSER on a
    // modern server.
    s += grants(u.createDbKey) ? QStringLiteral(" CREATEDB") : QStringLiteral(" NOCREATEDB");
    s += QLatin1Char(' ') + superWord(grants(u.superuserKey), p);
    if (!u.group.isEmpty()) s += QStringLiteral(" IN GROUP ") + basMisc::QuoteIdent(u.group);
    s += QStringLiteral(" VALID UNTIL ") + ExpiryLiteral(u.expires, QStringLiteral("yyyy-MM-dd"));
    return s;
}

QString CreatePreview(const NewUser& u, const ServerProfile& p) {
    QStringList lines{QStringLiteral("CREATE USER \"") + u.name + QLatin1Char('"')};
    if (!u.password.isEmpty()) lines << QStringLiteral("  WITH PASSWORD \"******** \"");
    lines << (grants(u.createDbKey) ? QStringLiteral("  CREATEDB") : QStringLiteral("  NOCREATEDB")) + QLatin1Char(' ') +
                 superWord(grants(u.superuserKey), p);
    lines << QStringLiteral("  VALID UNTIL '") + DisplayDate(u.expires) + QStringLiteral(" 01:00:00'");
    return lines.join(QStringLiteral("\r\n"));
}

QString AlterStatement(const QString& name, const QString& password, const std::optional<QDate>& expires, bool hadExpiry,
                       const ServerProfile& p, const QStringList& keyWords) {
    QString s = QStringLiteral(" ALTER USER ") + (PlainName(name, keyWords) ? name : basMisc::QuoteIdent(name));
    if (!password.isEmpty()) s += QStringLiteral(" WITH PASSWORD ") + PasswordLiteral(password, p);
    if (expires) {
        // 7.x reads the month first; newer servers get ISO, which no DateStyle misreads
        QChar sep = QLatin1Char('/');
        // Takes the first sign in the locale's short date format that is neither letter nor space:
        // dd.MM.yyyy gives a dot, so 31 January 2030 goes to a 7.x server as 01.31.2030.
        for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat))
            if (!c.isLetter() && !c.isSpace()) { sep = c; break; }
        const QString form = p.modern() ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("MM%1dd%1yyyy").arg(sep);
        s += QStringLiteral(" VALID UNTIL ") + ExpiryLiteral(*expires, form);
    } else if (hadExpiry) {
        // Leaving the clause out would keep the old expiry, so lifting it takes an explicit
        // infinity.
        s += QStringLiteral(" VALID UNTIL 'infinity'");
    }
    return s;
}

QString AlterPreview(const QString& name, const QString& password, const std::optional<QDate>& expires, bool hadExpiry) {
    QStringList lines{QStringLiteral("ALTER USER ") + name};
    if (!password.isEmpty()) lines << QStringLiteral("  WITH PASSWORD \"********\"");
    if (expires) lines << QStringLiteral("  VALID UNTIL '") + DisplayDate(*expires) + QStringLiteral(" 01:00:00'");
    else if (hadExpiry) lines << QStringLiteral("  VALID UNTIL 'infinity'");
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace users
