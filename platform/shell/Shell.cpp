/*
 * Hands each request to the installed hook if there is one, otherwise to the desktop: documents
 * and URLs through QDesktopServices, programs through a detached QProcess. Recorder occupies the
 * one process-wide hook slot from its construction to its destruction.
 */
#include "Shell.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace shell {
namespace {
Hook g_hook;

// A scheme of two letters or more makes a URL; anything else is a path ("C:" stays a path).
QUrl targetUrl(const QString& target, const QString& workingDir) {
    const QUrl u(target, QUrl::StrictMode);
    if (u.isValid() && u.scheme().size() > 1) return u;
    // QDir leaves an absolute target as it is: with workingDir "/a", "b.txt" gives "/a/b.txt" and
    // "/c.txt" stays "/c.txt".
    const QString path = workingDir.isEmpty() ? target : QDir(workingDir).absoluteFilePath(target);
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}
} // namespace

void setHook(Hook hook) { g_hook = std::move(hook); }

int Open(const QString& target, const QString& workingDir) {
    if (g_hook) return g_hook({Call::OpenTarget, target, {}, workingDir});
    const QUrl url = targetUrl(target, workingDir);
    // Only local files can be checked beforehand; a web or mail target goes straight to the
    // handler.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return ErrFileNotFound;
    return QDesktopServices::openUrl(url) ? Ok : ErrNoAssociation;
}

int Start(const QString& program, const QStringList& args, const QString& workingDir) {
    if (g_hook) return g_hook({Call::StartProgram, program, args, workingDir});
    if (program.isEmpty()) return ErrFileNotFound;
    return QProcess::startDetached(program, args, workingDir) ? Ok : ErrFileNotFound;
}

Recorder::Recorder(int r) : result(r) {
    setHook([this](const Call& c) {
        calls.push_back(c);
        return result;
    });
}

Recorder::~Recorder() { setHook({}); }

} // namespace shell
