#pragma once
// The report catalogue: the reports the report manager offers, kept in Reports.dat in the
// Reports folder, with the catalogue as it was before the last change in Reports.bak.
//
// The file is a sequence of records, each ended by the byte 0xFE, of nine fields separated by
// 0xFD: Name, Category, File, SQL, Author, Description, GroupTree, TableCache, SequenceCache
// (flags "1" or "0"), as single-byte text (Latin-1) with CR LF line breaks, no escaping.
//
// The Reports folder is $CORVANE_REPORTS_DIR when set, else $XDG_DATA_HOME/corvane/Reports
// (~/.local/share/corvane/Reports): the program's own folder is not writable once installed.
#include <QByteArray>
#include <QString>
#include <vector>

struct ReportDef {
    QString Category;
    QString Name;
    QString File;          // absolute once read
    QString SQL;
    QString Author;
    QString Description;
    bool GroupTree = false;
    bool TableCache = false;
    bool SequenceCache = false;
};

namespace basGlobal {
// Element 0 is always empty; the reports are 1 to N in file order. No elements before the
// first reading.
inline std::vector<ReportDef> gReports;
}

namespace basReports {

QString ReportsFolder();
QString CatalogueFile();   // <folder>/Reports.dat
QString BackupFile();      // <folder>/Reports.bak

// A path is taken as it stands when absolute ("/..." here, or a drive letter, ":" and "\"
// as the catalogue's Windows-made records hold them); anything else is under the folder.
QString AbsoluteReportFile(const QString& file, const QString& folder);

enum class ReadStatus { Complete, CorruptOrMissing, Corrupt };
struct Parsed {
    std::vector<ReportDef> reports;   // without the empty element 0
    ReadStatus status = ReadStatus::Complete;
};
// Parses a catalogue's bytes; records before a malformed one are kept.
Parsed ParseCatalogue(const QByteArray& bytes, const QString& folder);
// The bytes of the records of `reports` from index 1 on, leaving out `leaveOut` (0: none).
QByteArray BuildCatalogue(const std::vector<ReportDef>& reports, std::size_t leaveOut = 0);

// The first character of `text` that the file cannot hold (one outside its single-byte code
// page, or one of the separators 253 and 254), or empty when it holds them all.
QString UnstorableCharacter(const QString& text);

// Reads the catalogue into gReports, showing the "is corrupt or missing!" or "is corrupt!"
// message where the reading ends early (unless quiet); true when every record was read.
// When Reports.dat is missing but Reports.bak is there, says so and reads the backup.
// Raises when the file exists but cannot be read.
bool ReadCatalogue(bool quiet = false);
// Whether the last reading saw the whole catalogue, so that a rewrite loses nothing: true
// when it was complete, or when there was no catalogue file (or an empty one) to lose; false
// before the first reading.
bool CatalogueFullyRead();
// CatalogueFullyRead, or else the message that the catalogue is left as it is.
bool RewriteAllowed();
// The rewrite: the old catalogue becomes the backup, the new one holds every record of
// gReports but `leaveOut`. Begins the status "Writing ..."; the caller ends it. Raises on
// failure; without a catalogue file the backup is left as it is.
void WriteCatalogue(std::size_t leaveOut = 0);

} // namespace basReports
