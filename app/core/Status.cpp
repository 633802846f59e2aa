#include "Status.h"
#include "Secrets.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

namespace basMisc {

namespace {
StatusSurface* g_surface = nullptr;
QString g_view;                 // the log view's text
QElapsedTimer g_clock;
double gStartTime = 0;          // seconds on g_clock when the last status began
constexpr int ViewCap = 32000;
constexpr int ViewLine = ViewCap - 100;

double now() {
    if (!g_clock.isValid()) g_clock.start();
    return g_clock.nsecsElapsed() / 1e9;
}

// Control characters written as escapes, so that a logged name holding CR LF cannot start a
// line of its own (a forged "Executing: ..." line in someone's log).
QString visible(const QString& text) {
    const auto plain = [](QChar c) {
        const ushort u = c.unicode();
        return u == '\t' || (u >= 0x20 && u != 0x7F && u != 0x85 && u != 0x2028 && u != 0x2029);
    };
    if (std::all_of(text.begin(), text.end(), plain)) return text;  // no copy of a long statement
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\t' || (u >= 0x20 && u != 0x7F && u != 0x85 && u != 0x2028 && u != 0x2029)) out += c;
        else if (u == '\r') out += QLatin1String("\\r");
        else if (u == '\n') out += QLatin1String("\\n");
        else if (u < 0x100) out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return out;
}

// Opened, appended and closed for every write; a file that cannot be written must not stop
// the operation being logged. Each line is written as it comes, so a statement of megabytes
// is not copied again into one buffer.
// Whether every line reached the file; a file that cannot be written must not stop the
// operation being logged.
bool writeLines(const QString& prefix, const QStringList& lines) {
    if (basGlobal::gLogFile.isEmpty()) return false;
    QFile f(basGlobal::gLogFile);
    // Made readable by its owner alone, like the settings hives: it holds every statement run.
    if (!f.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    QByteArray out;
    for (const QString& l : lines) out += prefix.toUtf8() + visible(MaskSecrets(l)).toUtf8() + "\r\n";
    return f.write(out) == out.size();
}

void appendFile(const QString& text) {
    if (basGlobal::gLogging) writeLines(GeneralStamp() + QLatin1Char('\t'), {text});
}

// A line already cut to the view's measure.
void appendShown(const QString& t) {
    const QString line = GeneralStamp() + QStringLiteral(" - ") + t;
    if (g_view.size() + line.size() > ViewCap) {
        // Drop whole leading lines, as many as make room; all of them for a line that fills the view.
        const qsizetype from = std::max<qsizetype>(0, t.size() - 1);
        const qsizetype cut = g_view.indexOf(QLatin1String("\r\n"), from);
        if (cut < 0) g_view.clear();
        else g_view.remove(0, cut + 2);
    }
    const int caret = int(g_view.size()) + 2;
    g_view += QStringLiteral("\r\n") + line;
    if (g_surface) g_surface->showLog(g_view, caret);
}

void appendView(const QString& raw) {
    // A line may fill the view, and no more: a statement of megabytes shows its beginning.
    appendShown(ShownText(raw, ViewLine, ViewLine));
}
} // namespace

void setStatusSurface(StatusSurface* surface) { g_surface = surface; }
StatusSurface* statusSurface() { return g_surface; }
void SetSQLView(const QString& text) {
    // a statement of megabytes is shown by its beginning; the log file has it whole
    if (g_surface) g_surface->setSQLView(ShownText(text, 32000, 2000));
}
QString SQLView() { return g_surface ? g_surface->SQLView() : QString(); }

QString FixedStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

QString GeneralStamp() {
    const QDateTime t = QDateTime::currentDateTime();
    return QLocale::system().toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           t.time().toString(QStringLiteral("hh:mm:ss"));
}

QString ProgramVersion() { return QStringLiteral(CORVANE_VERSION); }

QString ElapsedText() { return SecondsText(now() - gStartTime); }

QString SecondsText(double seconds) {
    // cut to hundredths; the small allowance keeps 1.15 from reading 1.14 through binary fractions
    const double e = std::trunc(seconds * 100.0 + 1e-6) / 100.0;
    QString s = QString::number(e, 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

bool AppendLogFile(const QStringList& lines) { return writeLines(QString(), lines); }

void BeginStatus(const QString& raw) {
    const QString text = visible(MaskSecrets(raw));
    appendFile(text);
    appendView(text);
    if (g_surface) {
        g_surface->setBusy(true);
        g_surface->setPanel(1, ShownText(text, 300));
    }
    gStartTime = now();
}

void LogLine(const QString& raw) {
    const QString text = visible(MaskSecrets(raw));
    appendView(text);
    appendFile(text);
}

void LogLineShortened(const QString& raw, const QString& shown) {
    appendView(MaskSecrets(shown));
    // the whole text is read for secrets only when it goes to the file
    if (basGlobal::gLogging) appendFile(MaskSecrets(raw));
}

void LogLinePieces(const std::function<void(const LogSink&)>& pieces) {
    // as much of the beginning as the view shows
    constexpr qsizetype headLimit = ViewLine + 1;
    QString head;
    qsizetype total = 0;
    QFile f(basGlobal::gLogFile);
    const bool toFile = basGlobal::gLogging && !basGlobal::gLogFile.isEmpty() &&
                        f.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (toFile) f.write((GeneralStamp() + QLatin1Char('\t')).toUtf8());
    pieces([&](QStringView piece) {
        const QString v = visible(piece.toString());
        if (head.size() < headLimit) head += QStringView(v).left(headLimit - head.size());
        total += v.size();
        if (toFile) f.write(v.toUtf8());
    });
    if (toFile) f.write("\r\n");
    appendShown(ui::ShownText(head, total, ViewLine, ViewLine));
}

void EndStatus() {
    const QString e = ElapsedText();
    const QString panel = g_surface ? g_surface->panel(1) : QString();
    if (g_surface && !panel.endsWith(QLatin1String("Done."))) {
        const QString done = QStringLiteral("Done - ") + e + QStringLiteral(" Secs.");
        appendFile(done);
        appendView(done);
        g_surface->setPanel(2, e + QStringLiteral(" Secs."));
        g_surface->setPanel(1, panel + QStringLiteral(" Done."));
    }
    if (g_surface) g_surface->setBusy(false);
}

StatusMark LastStatus() { return g_surface ? StatusMark{g_surface->panel(1), g_surface->panel(2)} : StatusMark{}; }

void ShowStatus(const StatusMark& mark) {
    if (!g_surface) return;
    g_surface->setPanel(1, mark.text);
    g_surface->setPanel(2, mark.seconds);
}

void WriteLogFile(const QString& text) { appendFile(MaskSecrets(text)); }

void WriteLogBanner() {
    if (!basGlobal::gLogging) return;
    const QString hashes(70, QLatin1Char('#'));
    AppendLogFile({QString(), hashes, QStringLiteral("* Corvane v") + ProgramVersion() + QStringLiteral(": Startup - ") + FixedStamp(),
                   hashes, QString()});
}

QString LogViewText() { return g_view; }

void ClearLogView() {
    g_view.clear();
    if (g_surface) g_surface->showLog(g_view, 0);
}

} // namespace basMisc
