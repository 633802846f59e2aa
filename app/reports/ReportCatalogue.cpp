#include "ReportCatalogue.h"
#include "Status.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace basReports {

namespace {

constexpr char FieldEnd = char(0xFD);
constexpr char RecordEnd = char(0xFE);
constexpr qsizetype LeastRecord = 16;   // four one-letter fields, three flags, the separators

// Whether the last reading left unread records in the file.
bool g_fullyRead = false;

void corruptOrMissing(const QString& shown) {
    ui::MsgBox(QStringLiteral("The Report Data file (") + shown + QStringLiteral(") is corrupt or missing!"), ui::vbCritical,
               QStringLiteral("Error"));
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

platform::Error fileError(const QString& what, const QFileDevice& f) {
    return platform::Error(75, QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(f.fileName()), f.errorString()),
                           QStringLiteral("frmReportManager"));
}

void writeWhole(const QString& path, const QByteArray& content) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) throw fileError(QStringLiteral("Cannot create"), out);
    if (out.write(content) != content.size() || !out.commit()) throw fileError(QStringLiteral("Cannot write"), out);
}

// A writer stopped between putting a finished file beside its name and renaming it leaves
// it as "Reports.dat.XXXXXX" (or ".bak."): gone at the next rewrite.
void removeLeftovers() {
    QDir folder(ReportsFolder());
    static const QRegularExpression leftover(QStringLiteral("^Reports\\.(dat|bak)\\.[A-Za-z0-9]{6}$"));
    for (const QString& name : folder.entryList({QStringLiteral("Reports.*.??????")}, QDir::Files | QDir::Hidden))
        if (leftover.match(name).hasMatch()) folder.remove(name);
}

} // namespace

QString ReportsFolder() {
    const QString env = qEnvironmentVariable("CORVANE_REPORTS_DIR");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/corvane/Reports"));
}

QString CatalogueFile() { return ReportsFolder() + QStringLiteral("/Reports.dat"); }
QString BackupFile() { return ReportsFolder() + QStringLiteral("/Reports.bak"); }

QString AbsoluteReportFile(const QString& file, const QString& folder) {
    if (file.startsWith(QLatin1Char('/')) || file.mid(1, 2) == QLatin1String(":\\")) return file;
    return folder + QLatin1Char('/') + file;
}

Parsed ParseCatalogue(const QByteArray& bytes, const QString& folder) {
    Parsed out;
    if (bytes.isEmpty()) return out;   // the catalogue of no reports (removing the last one writes it)
    if (bytes.size() < LeastRecord) {
        out.status = ReadStatus::CorruptOrMissing;
        return out;
    }
    const QList<QByteArray> records = bytes.split(RecordEnd);
    // what follows the last terminator is no record
    for (qsizetype i = 0; i + 1 < records.size(); ++i) {
        const QList<QByteArray> f = records[i].split(FieldEnd);
        if (f.size() != 9) {
            out.status = ReadStatus::Corrupt;
            return out;
        }
        ReportDef r;
        r.Name = QString::fromLatin1(f[0]);
        r.Category = QString::fromLatin1(f[1]);
        r.File = AbsoluteReportFile(QString::fromLatin1(f[2]), folder);
        r.SQL = QString::fromLatin1(f[3]);
        r.Author = QString::fromLatin1(f[4]);
        r.Description = QString::fromLatin1(f[5]);
        r.GroupTree = f[6] == "1";
        r.TableCache = f[7] == "1";
        r.SequenceCache = f[8] == "1";
        out.reports.push_back(r);
    }
    return out;
}

QByteArray BuildCatalogue(const std::vector<ReportDef>& reports, std::size_t leaveOut) {
    QByteArray out;
    for (std::size_t i = 1; i < reports.size(); ++i) {
        if (i == leaveOut) continue;
        const ReportDef& r = reports[i];
        for (const QString& field : {r.Name, r.Category, r.File, r.SQL, r.Author, r.Description, flag(r.GroupTree),
                                     flag(r.TableCache)}) {
            out += field.toLatin1();
            out += FieldEnd;
        }
        out += flag(r.SequenceCache).toLatin1();
        out += RecordEnd;
    }
    return out;
}

QString UnstorableCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c <= 0xFF && c != 0xFD && c != 0xFE) continue;
        // a character beyond the basic plane is named whole, not by half its pair
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return {};
}

bool ReadCatalogue(bool quiet) {
    auto& reports = basGlobal::gReports;
    reports.assign(1, ReportDef());
    g_fullyRead = false;
    const QString path = CatalogueFile();
    QString shown = QDir::toNativeSeparators(path);
    QString source = path;
    if (!QFileInfo::exists(path)) {
        if (!QFileInfo::exists(BackupFile())) {
            g_fullyRead = true;   // nothing there that a rewrite could lose
            if (!quiet) corruptOrMissing(shown);
            return false;
        }
        // The backup is read in its place and left as it is: the next change writes a new
        // catalogue beside it.
        source = BackupFile();
        if (!quiet)
            ui::MsgBox(QStringLiteral("The Report Data file (") + shown + QStringLiteral(") is missing. The reports are read from its backup (") +
                           QDir::toNativeSeparators(source) +
                           QStringLiteral("), which stays as it is; the next change to the reports writes a new Reports.dat."),
                       ui::vbExclamation, QStringLiteral("Report Data"));
        shown = QDir::toNativeSeparators(source);
    }
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly)) throw fileError(QStringLiteral("Cannot open"), f);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw fileError(QStringLiteral("Cannot read"), f);
    f.close();

    Parsed parsed = ParseCatalogue(bytes, ReportsFolder());
    reports.insert(reports.end(), parsed.reports.begin(), parsed.reports.end());
    switch (parsed.status) {
    case ReadStatus::Complete:
        g_fullyRead = true;
        return true;
    case ReadStatus::CorruptOrMissing:
        if (!quiet) corruptOrMissing(shown);
        return false;
    case ReadStatus::Corrupt:
        if (!quiet)
            ui::MsgBox(QStringLiteral("The Report Data file (") + shown + QStringLiteral(") is corrupt!"), ui::vbCritical,
                   QStringLiteral("Error"));
        return false;
    }
    return false;
}

bool CatalogueFullyRead() { return g_fullyRead; }

bool RewriteAllowed() {
    if (g_fullyRead) return true;
    // a rewrite from a catalogue not read to its end would drop the reports after the fault
    ui::MsgBox(QStringLiteral("The Report Data file (") + QDir::toNativeSeparators(CatalogueFile()) +
                   QStringLiteral(") could not be read to its end, so it is left as it is: repair it or restore "
                                  "Reports.bak, then try again."),
               ui::vbExclamation, QStringLiteral("Error"));
    return false;
}

void WriteCatalogue(std::size_t leaveOut) {
    const QString path = CatalogueFile(), backup = BackupFile();
    basMisc::BeginStatus(QStringLiteral("Writing ") + QDir::toNativeSeparators(path));
    if (!QDir().mkpath(ReportsFolder()))
        throw platform::Error(75, QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(ReportsFolder())),
                              QStringLiteral("frmReportManager"));
    // Each file is written beside itself and renamed into place, the backup first: whenever
    // the writing stops, Reports.dat holds the whole old catalogue or the whole new one.
    // Without a catalogue file the backup is left as it is.
    removeLeftovers();
    if (QFileInfo::exists(path)) {
        QFile cat(path);
        if (!cat.open(QIODevice::ReadOnly)) throw fileError(QStringLiteral("Cannot open"), cat);
        const QByteArray old = cat.readAll();
        if (cat.error() != QFileDevice::NoError) throw fileError(QStringLiteral("Cannot read"), cat);
        cat.close();
        QFile b(backup);
        if (b.exists()) b.setPermissions(b.permissions() | QFileDevice::WriteOwner);   // also when read-only
        writeWhole(backup, old);
    }
    writeWhole(path, BuildCatalogue(basGlobal::gReports, leaveOut));
}

} // namespace basReports
