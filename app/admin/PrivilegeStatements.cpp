/*
 * Turns classes, grantees and privilege words into GRANT or REVOKE texts that suit the server's
 * version. Statements() makes one text per grantee and word, skips or narrows those that
 * RuleWorks() and ValidForSequence() rule out, and names the classes through ClassName(). Grantees
 * arrive as finished text, as the three grantee functions make it, and are not quoted again.
 */
#include "PrivilegeStatements.h"
#include "SqlText.h"

namespace privileges {

QString PublicGrantee() { return QStringLiteral("public"); }
QString UserGrantee(const QString& user) { return basMisc::QuoteIdent(user); }
QString GroupGrantee(const QString& group) { return QStringLiteral("GROUP ") + basMisc::QuoteIdent(group); }

bool RuleWorks(const ServerProfile& p) { return !p.atLeast(8, 2); }

bool ValidForSequence(const QString& word, const ServerProfile& p) {
    // Older servers get sequences named under any word: INSERT passes on 8.1 and fails on 8.2.
    if (!p.atLeast(8, 2)) return true;
    return word == QLatin1String("ALL") || word == QLatin1String("SELECT") || word == QLatin1String("UPDATE") ||
           word == QLatin1String("USAGE");
}

QString ClassName(const ClassRef& c, const ServerProfile& p) {
    if (p.modern() && !c.schema.isEmpty()) return basMisc::QuoteIdent(c.schema) + QLatin1Char('.') + basMisc::QuoteIdent(c.name);
    return basMisc::QuoteIdent(c.name);
}

QStringList Statements(bool grant, const QList<ClassRef>& classes, const QStringList& grantees, const QStringList& words,
                       const ServerProfile& p) {
    auto names = [&](bool sequences, bool others) {
        QStringList out;
        for (const ClassRef& c : classes) {
            const bool seq = c.type == QLatin1String("Sequence");
            if ((seq && sequences) || (!seq && others)) out << ClassName(c, p);
        }
        return out.join(QStringLiteral(", "));
    };
    const QString head = grant ? QStringLiteral("GRANT ") : QStringLiteral("REVOKE ");
    const QString link = grant ? QStringLiteral(" TO ") : QStringLiteral(" FROM ");
    const bool hasSequence =
        std::any_of(classes.begin(), classes.end(), [](const ClassRef& c) { return c.type == QLatin1String("Sequence"); });
    QStringList out;
    for (const QString& grantee : grantees) {
        for (const QString& word : words) {
            if (word == QLatin1String("RULE") && !RuleWorks(p)) continue;
            QString list;
            // Example on 8.2 or later with table t and sequence s: SELECT names both, while INSERT
            // names t alone.
            if (!hasSequence || ValidForSequence(word, p)) {
                list = names(true, true);
            } else {
                // a privilege a sequence lacks goes to the other classes alone
                list = names(false, true);
                // With sequences alone nothing is left to name, and an ON without a class would be
                // no valid statement.
                if (list.isEmpty()) continue;
            }
            out << head + word + QStringLiteral(" ON ") + list + link + grantee;
        }
    }
    return out;
}

} // namespace privileges
