#include "RevisionText.h"
#include "PasswordVerifier.h"
#include "SqlLexer.h"
#include "SqlText.h"
#include "basGlobal.h"
#include <QCryptographicHash>
#include <QRegularExpression>

namespace basMisc {

namespace {
bool isVerifier(const QString& text) {
    static const QRegularExpression md5(QStringLiteral("^md5[0-9a-f]{32}$"));
    return text.startsWith(QLatin1String("SCRAM-SHA-256$")) || md5.match(text).hasMatch();
}

// The verifier the server would store for the password, or empty when none is made here.
QString verifierOf(const PasswordLiteral& p) {
    const QString& password = *p.value;
    if (basGlobal::gServerProfile.atLeast(10)) {
        const QString v = ScramVerifier(password);
        return v == password ? QString() : v;
    }
    if (p.roleName.isEmpty()) return {};
    // before 10 the server stores md5(password || role name)
    return QStringLiteral("md5") +
           QString::fromLatin1(QCryptographicHash::hash((password + p.roleName).toUtf8(), QCryptographicHash::Md5).toHex());
}
} // namespace

QString RevisionLogText(const QString& statement) {
    QString text;
    qsizetype at = 0;
    for (const PasswordLiteral& p : FindPasswordLiterals(statement, basGlobal::gServerProfile.standardConformingStrings)) {
        QString replacement;
        if (p.roleStatement && p.value) {
            if (isVerifier(*p.value)) continue;     // already what the server stores: kept as written
            const QString v = verifierOf(p);
            if (!v.isEmpty()) replacement = QuoteLiteral(v);
        }
        if (replacement.isEmpty()) replacement = QStringLiteral("'******'");
        text += QStringView(statement).mid(at, p.start - at);
        text += replacement;
        at = p.end;
    }
    text += QStringView(statement).mid(at);
    return text;
}

} // namespace basMisc
