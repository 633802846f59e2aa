/*
 * Wraps the ODBC driver manager and its installer library in Qt types. The reading functions
 * return empty or partial results on failure, while the two that change odbc.ini throw with the
 * installer's own messages. Writes pass a text check first, then run under a scope object that
 * selects the user or system file and switches back afterwards.
 */
#include "OdbcConfig.h"
#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>
#include <QByteArray>
#include <QFileInfo>

namespace odbcconfig {

namespace {

// Appends the installer's queued errors, numbered from 1 and at most eight, to the caller's text:
// "X failed" with two records becomes "X failed: first: second".
QString installerError(const char* what) {
    QString text = QString::fromLatin1(what);
    for (WORD i = 1; i <= 8; ++i) {
        DWORD code = 0;
        char msg[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        WORD len = 0;
        const SQLRETURN rc = SQLInstallerError(i, &code, msg, sizeof msg - 1, &len);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        text += QStringLiteral(": ") + QString::fromUtf8(msg);
    }
    return text;
}

// Restores the installer's "both" mode however the write ends.
struct ConfigMode {
    // The target file is a setting of the installer library, not an argument of the write calls,
    // so this object must live until the last of them.
    explicit ConfigMode(Scope s) { SQLSetConfigMode(s == Scope::System ? ODBC_SYSTEM_DSN : ODBC_USER_DSN); }
    ~ConfigMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
};

} // namespace

QList<DataSource> DataSources() {
    QList<DataSource> out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return out;
    // The version must be declared before the environment is used; the driver manager refuses
    // SQLDataSources otherwise.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[1024], desc[1024];
    SQLSMALLINT nameLen = 0, descLen = 0;
    while (SQLDataSources(env, SQL_FETCH_NEXT, name, sizeof name, &nameLen, desc, sizeof desc, &descLen) == SQL_SUCCESS) {
        out.push_back({QString::fromUtf8(reinterpret_cast<const char*>(name), qMin<int>(nameLen, sizeof name - 1)),
                       QString::fromUtf8(reinterpret_cast<const char*>(desc), qMin<int>(descLen, sizeof desc - 1))});
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

QStringList InstalledDrivers() {
    // 65536 bytes less one is 65535, the most a WORD can express; the byte held back stays NUL.
    QByteArray buf(64 * 1024, '\0');
    WORD used = 0;
    if (!SQLGetInstalledDrivers(buf.data(), WORD(buf.size() - 1), &used)) return {};
    QStringList out;
    // NUL-separated names, ended by a second NUL
    for (const QByteArray& n : buf.left(used).split('\0'))
        if (!n.isEmpty()) out << QString::fromUtf8(n);
    return out;
}

QString DriverLibrary(const QString& driver) {
    if (driver.isEmpty() || !IsSafeText(driver)) return {};
    char lib[4096] = {};
    // The driver name serves as the section name. A missing section or key yields the empty
    // default, which DriverInstalled takes as not loadable.
    SQLGetPrivateProfileString(driver.toUtf8().constData(), "Driver", "", lib, sizeof lib, "odbcinst.ini");
    return QString::fromUtf8(lib);
}

bool DriverInstalled(const QString& driver) {
    if (driver.isEmpty() || !IsSafeText(driver)) return false;
    if (!InstalledDrivers().contains(driver)) return false;
    // a section without a library, or naming one that is not there, cannot load
    const QString lib = DriverLibrary(driver);
    return !lib.isEmpty() && QFileInfo::exists(lib);
}

// Invisible format characters, such as a zero-width joiner, are refused along with controls like
// tab and line feed. Empty text passes, so callers that need a name must test for that themselves.
bool IsSafeText(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=') || c == QLatin1Char(';'))
            return false;
    }
    return true;
}

void WriteDataSource(Scope scope, const QString& dsn, const QString& driver, const Attributes& attributes) {
    const QString src = QStringLiteral("ODBC installer");
    auto unsafe = [&](const QString& what) {
        return platform::Error(platform::err::InvalidArgument, what + QStringLiteral(" holds a character a datasource cannot hold"), src);
    };
    // Everything is checked before the installer is first called, so an InvalidArgument error
    // leaves odbc.ini untouched. Blanks around the name are refused, not trimmed.
    if (dsn.trimmed().isEmpty() || dsn.trimmed() != dsn || !IsSafeText(dsn)) throw unsafe(QStringLiteral("The datasource name"));
    if (!IsSafeText(driver)) throw unsafe(QStringLiteral("The driver name"));
    for (const auto& [k, v] : attributes) {
        if (k.trimmed().isEmpty() || !IsSafeText(k)) throw unsafe(QStringLiteral("An attribute name"));
        // Unlike a key, a value may be empty.
        if (!IsSafeText(v)) throw unsafe(QStringLiteral("The value of ") + k);
    }
    const QByteArray name = dsn.toUtf8();
    ConfigMode mode(scope);
    if (!SQLWriteDSNToIni(name.constData(), driver.toUtf8().constData()))
        throw platform::Error(platform::err::ProviderError, installerError("SQLWriteDSNToIni failed"), src);
    for (const auto& [k, v] : attributes) {
        if (!SQLWritePrivateProfileString(name.constData(), k.toUtf8().constData(), v.toUtf8().constData(), "odbc.ini")) {
            // The message is fetched before the cleanup, because the removal is an installer call
            // too and could replace the queued errors.
            const QString why = installerError("SQLWritePrivateProfileString failed");
            SQLRemoveDSNFromIni(name.constData());
            throw platform::Error(platform::err::ProviderError, why, src);
        }
    }
}

// Raises ProviderError when the installer refuses; the mode is restored on that path too, as the
// scope object unwinds.
void RemoveDataSource(Scope scope, const QString& dsn) {
    ConfigMode mode(scope);
    if (!SQLRemoveDSNFromIni(dsn.toUtf8().constData()))
        throw platform::Error(platform::err::ProviderError, installerError("SQLRemoveDSNFromIni failed"), QStringLiteral("ODBC installer"));
}

} // namespace odbcconfig
