#include "Workbook.h"
#include "platform/shell/Shell.h"
#include <QMimeDatabase>
#include <QProcess>

namespace spreadsheet {

namespace {
OpenHook& hook() {
    static OpenHook h;
    return h;
}

// Whether the desktop names a program for the file's type. Opening reports success as soon
// as the desktop's opener starts, also when it then finds nothing to open the file with.
bool handlerKnown(const QString& path) {
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

void setOpenHook(OpenHook h) { hook() = std::move(h); }

int OpenWorkbook(const QString& path) {
    if (hook()) return hook()(path);
    if (!handlerKnown(path)) return shell::ErrNoAssociation;
    return shell::Open(path);
}

} // namespace spreadsheet
