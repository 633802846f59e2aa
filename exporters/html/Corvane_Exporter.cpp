#include "Corvane_Exporter.h"
#include "HtmlText.h"
#include "frmExport.h"
#include "exporters/plaintext/frmStatus.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <memory>

namespace Markwen {

namespace {

const QString kSource = QStringLiteral("Markwen");

bool isBinary(const ado::Field& f) {
    const int t = f.Type();
    return t == ado::adBinary || t == ado::adVarBinary || t == ado::adLongVarBinary;
}

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The page file, UTF-8 with CR LF line ends, written in large blocks; what was written stays
// when an error stops the export.
class Page {
public:
    explicit Page(const QString& name) : m_file(name) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw platform::Error(75, QStringLiteral("Path/File access error: ") + name + QStringLiteral(" (") +
                                          m_file.errorString() + QLatin1Char(')'),
                                  kSource);
    }
    ~Page() {
        if (m_file.isOpen()) m_file.write(m_pending);
    }
    void line(const QString& text) { line(text.toUtf8()); }
    void line(const QByteArray& text) {
        m_pending += text;
        m_pending += "\r\n";
        if (m_pending.size() >= (1 << 20)) flush();
    }
    void close() {
        flush();
        m_file.close();
        if (m_file.error() != QFile::NoError) fail();
    }

private:
    void flush() {
        if (!m_pending.isEmpty() && m_file.write(m_pending) != m_pending.size()) fail();
        m_pending.clear();
    }
    [[noreturn]] void fail() {
        throw platform::Error(57, QStringLiteral("Device I/O error writing ") + m_file.fileName() + QStringLiteral(" (") +
                                      m_file.errorString() + QLatin1Char(')'),
                              kSource);
    }
    QFile m_file;
    QByteArray m_pending;
};

} // namespace

Corvane_Exporter::Corvane_Exporter() = default;
Corvane_Exporter::~Corvane_Exporter() {
    // A window may only go while the application runs; at the process's end it is left.
    if (QCoreApplication::instance()) delete m_dialog.data();
}

QString Corvane_Exporter::Description() { return QStringLiteral("Basic HTML"); }
QString Corvane_Exporter::Version() { return QStringLiteral(MARKWEN_VERSION); }
QString Corvane_Exporter::Author() { return QStringLiteral("The Corvane developers\r\nhttps://corvane.example.org"); }

void Corvane_Exporter::Export(std::optional<ado::Recordset>& rsData, QString& szConfig) {
    if (szConfig.isEmpty()) {
        if (!m_dialog) m_dialog = new frmExport();
        if (QWidget* owner = QApplication::activeWindow()) {
            m_dialog->adjustSize();
            m_dialog->move(owner->window()->geometry().center() - m_dialog->rect().center());
        }
        const bool accepted = m_dialog->exec() == QDialog::Accepted;
        szConfig = accepted ? m_dialog->txtFileName->text() : QString();
        if (!accepted) m_dialog->txtFileName->clear();
    }
    if (szConfig.isEmpty()) {
        ui::MsgBox(QStringLiteral("No filename specified, export aborted!"), ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    if (!rsData || !rsData->IsOpen())
        throw platform::Error(platform::err::NotAllowedClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                              kSource);
    ado::Recordset& rs = *rsData;

    BusyCursor busy;
    Page page(szConfig);
    // Progress in an application-modal window: the program stays responsive, nothing is
    // closed under the export, and Stop ends the table where it is.
    auto status = std::make_unique<Plainor::frmStatus>(QApplication::activeWindow(), QStringLiteral("Exporting to Basic HTML..."));
    status->show();
    QCoreApplication::processEvents();
    // The page is declared HTML5 and UTF-8, so browsers and parsers read it as written.
    page.line(QStringLiteral("<!DOCTYPE html>"));
    page.line(QStringLiteral("<HTML>"));
    page.line(QStringLiteral("<HEAD>"));
    page.line(QStringLiteral("  <META charset=\"utf-8\">"));
    page.line(QStringLiteral("  <TITLE>Query Results</TITLE>"));
    page.line(QStringLiteral("</HEAD>"));
    page.line(QStringLiteral("<BODY>"));
    page.line(QStringLiteral("  <CENTER><H3>Query Results</H3></CENTER>"));
    page.line(QStringLiteral("  <CENTER><TABLE BORDER=1>"));
    page.line(QStringLiteral("    <TR>"));
    QString header = QStringLiteral("      ");
    std::vector<ado::Field> fields;
    std::vector<bool> binary;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        fields.push_back(rs.Fields(i));
        binary.push_back(isBinary(fields.back()));
        header += QStringLiteral("<TH><B>") + HtmlText(fields.back().Name()) + QStringLiteral("</B></TH>");
    }
    page.line(header);
    page.line(QStringLiteral("    </TR>"));
    if (!rs.BOF()) rs.MoveFirst();
    const QByteArray open = "    <TR>", close = "    </TR>";
    long long count = 0;
    QByteArray cells;
    while (!rs.EOF_()) {
        page.line(open);
        cells = "      ";
        for (size_t i = 0; i < fields.size(); ++i) {
            cells += "<TD>";
            // binary values as PostgreSQL writes them: \x and hex
            if (binary[i]) {
                if (!fields[i].IsNull()) cells += "\\x" + fields[i].Bytes().toByteArray().toHex();
            } else {
                AppendHtmlText(cells, fields[i].Bytes());
            }
            cells += "</TD>";
        }
        page.line(cells);
        page.line(close);
        if (status->tick(++count)) break;
        rs.MoveNext();
    }
    page.line(QStringLiteral("  </TABLE></CENTER>"));
    page.line(QStringLiteral("</BODY>"));
    page.line(QStringLiteral("</HTML>"));
    page.close();
}

} // namespace Markwen
