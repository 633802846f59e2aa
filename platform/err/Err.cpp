/*
 * Carries errors and diagnostic lines to whichever handlers the program has installed, or to
 * standard error without them. trap turns whatever a body throws into an Error and passes it to
 * reportError.
 */
#include "Err.h"
#include <cstdio>
#include <mutex>

namespace platform {

// m_what is declared last, so it is built from the Description member already filled, not from the
// moved-from parameter.
Error::Error(qint32 number, QString description, QString source)
    : Number(number), Description(std::move(description)), Source(std::move(source)),
      m_what(Description.toUtf8()) {}

const char* Error::what() const noexcept { return m_what.constData(); }

namespace {
std::mutex g_lock;
ErrorReporter g_reporter;
LogSink g_sink;
}

void setErrorReporter(ErrorReporter reporter) {
    std::lock_guard l(g_lock);
    g_reporter = std::move(reporter);
}

void reportError(const Error& e, const QString& where) {
    // The reporter is copied under the lock but called outside it, so it may itself call back into
    // these functions without deadlock.
    ErrorReporter r;
    { std::lock_guard l(g_lock); r = g_reporter; }
    if (r) { r(e, where); return; }
    std::fprintf(stderr, "Error %d in %s: %s (%s)\n", e.Number, qPrintable(where),
                 qPrintable(e.Description), qPrintable(e.Source));
}

void setLogSink(LogSink sink) {
    std::lock_guard l(g_lock);
    g_sink = std::move(sink);
}

void logDiagnostic(const QString& line) {
    LogSink s;
    { std::lock_guard l(g_lock); s = g_sink; }
    if (s) { s(line); return; }
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

bool trap(const QString& where, const std::function<void()>& body,
          const std::function<void()>& onError) {
    Error caught;
    // Error derives from std::exception and must be caught first, or its number and SQLState would
    // be lost.
    try {
        body();
        return true;
    } catch (const Error& e) {
        caught = e;
    } catch (const std::exception& e) {
        caught = Error(err::ProviderError, QString::fromUtf8(e.what()), QStringLiteral("Corvane"));
    } catch (...) {
        caught = Error(err::ProviderError, QStringLiteral("Unknown error"), QStringLiteral("Corvane"));
    }
    if (onError) {
        // A failing onError is swallowed so that the original error still gets reported.
        try { onError(); } catch (...) {}
    }
    reportError(caught, where);
    return false;
}

} // namespace platform
