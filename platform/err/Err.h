#pragma once
// The one error value of the program: a 32-bit number, a description and a source.
// Platform layers raise it; handlers trap it and hand it to the reporter.
#include <QString>
#include <exception>
#include <functional>
#include <cstdint>

namespace platform {

class Error : public std::exception {
public:
    Error() = default;
    Error(qint32 number, QString description, QString source = {});

    qint32 Number = 0;
    QString Description;
    QString Source;
    // The SQLSTATE of a database error as the driver reported it ("42501" for a refused
    // privilege); empty for errors that do not come from the database.
    QString SQLState;

    const char* what() const noexcept override;

private:
    QByteArray m_what;
};

// Numbers the windows test for; the values are those of the platform the design names.
namespace err {
constexpr qint32 AuthenticationFailed = qint32(0x80040E4D);
constexpr qint32 ProviderError = qint32(0x80004005);
constexpr qint32 FileNotFound = qint32(0x8007007E);
constexpr qint32 CannotCreateObject = 429;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 InvalidArgument = 5;
constexpr qint32 ItemNotFound = 3265;
constexpr qint32 NoCurrentRecord = 3021;
constexpr qint32 NotAllowedClosed = 3704;
constexpr qint32 NotAllowedOpen = 3705;
constexpr qint32 NotSupported = 3251;
constexpr qint32 ConnectionClosed = 3709;
constexpr qint32 RowNotFound = -2147217864;   // 0x80040E38: the row to change is gone or not unique
inline const char* const InsufficientPrivilege = "42501";  // SQLSTATE of a refused privilege
} // namespace err

// Receives every trapped error with the "window, procedure" text. The program installs
// its error reporter at start; until then errors go to standard error.
using ErrorReporter = std::function<void(const Error&, const QString& where)>;
void setErrorReporter(ErrorReporter reporter);
void reportError(const Error& e, const QString& where);

// Receives the layers' own diagnostic lines (a damaged registry file, say). The program
// routes them into its log; until then they go to standard error.
using LogSink = std::function<void(const QString& line)>;
void setLogSink(LogSink sink);
void logDiagnostic(const QString& line);

// Runs body under the trap: any error (ours or a standard exception) is reported with
// `where` and swallowed, so nothing crosses a handler boundary. Returns false on error.
// onError runs before the report (ending a status message, restoring the cursor).
bool trap(const QString& where, const std::function<void()>& body,
          const std::function<void()>& onError = {});

} // namespace platform
