#pragma once
// Timed status messages, log lines and the log file: how every window tells the user what it
// is doing. Every line that reaches the view or the file has the session password masked.
#include "platform/ui/ShownText.h"
#include <QString>
#include <functional>

namespace basMisc {

void BeginStatus(const QString& text);
void LogLine(const QString& text);
// A line whose whole text goes to the log file (with logging on) while the view shows a
// shorter form of it: statements too long to lay out in the view again and again.
void LogLineShortened(const QString& text, const QString& shown);
// A line of many megabytes given as its pieces in order (the line is their concatenation;
// `pieces` hands each to the sink it is given): the view gets its beginning, the log file
// (with logging on) the whole, written a piece at a time so that the line is never held
// whole. Not masked: for text the caller knows MaskSecrets would leave as it is.
using LogSink = std::function<void(QStringView piece)>;
void LogLinePieces(const std::function<void(const LogSink&)>& pieces);
void EndStatus();
// The status bar's text and seconds as the last timed status left them, and putting them back:
// a statement whose rows then load or export keeps showing its own text and time.
struct StatusMark {
    QString text;
    QString seconds;
};
StatusMark LastStatus();
void ShowStatus(const StatusMark& mark);
void WriteLogFile(const QString& text);
void WriteLogBanner();

// What a widget is given of one text: a bounded prefix (the controls use it too).
using ui::ShownLimit;
using ui::ShownText;

// The log view's text (each line preceded by CR LF), capped near 32000 characters.
QString LogViewText();
void ClearLogView();                      // when the main window closes

// Appends lines to the log file whatever the logging setting (the error report does), control
// characters escaped as on every log line; false when the file could not be written.
bool AppendLogFile(const QStringList& lines);

// The elapsed seconds of the open status in its shortest form ("0.05", "2", "12.5").
QString ElapsedText();
// Seconds in that form: cut (not rounded) to hundredths, trailing zeros dropped.
QString SecondsText(double seconds);
// "yyyy-MM-dd hh:mm:ss" and the system's general date and time form.
QString FixedStamp();
QString GeneralStamp();
// "1.0.0": the program's major, minor and revision numbers.
QString ProgramVersion();

} // namespace basMisc
