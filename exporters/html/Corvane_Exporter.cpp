#include "Corvane_Exporter.h"
#include "HtmlText.h"
#include "frmExport.h"
#include "exporters/support/BinaryText.h"
#include "exporters/support/BusyCursor.h"
#include "exporters/support/OutputFile.h"
#include "exporters/support/frmStatus.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QLineEdit>
#include <memory>

namespace Markwen {

namespace {

const QString kSource = QStringLiteral("Markwen");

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

    ExporterSupport::BusyCursor busy;
    // UTF-8 with CR LF line ends, written beside the target and renamed into place at the end
    ExporterSupport::OutputFile page(szConfig, kSource);
    // Progress in an application-modal window: the program stays responsive, nothing is
    // closed under the export, and Stop ends the table where it is.
    auto status = std::make_unique<ExporterSupport::frmStatus>(QApplication::activeWindow(), QStringLiteral("Exporting to Basic HTML..."));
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
        binary.push_back(ExporterSupport::IsBinary(fields.back()));
        header += QStringLiteral("<TH><B>") + HtmlText(fields.back().Name()) + QStringLiteral("</B></TH>");
    }
    page.line(header);
    page.line(QStringLiteral("    </TR>"));
    if (!rs.BOF()) rs.MoveFirst();
    const QByteArray open = "    <TR>", close = "    </TR>";
    long long count = 0;
    bool stopped = false;
    QByteArray cells;
    while (!rs.EOF_()) {
        page.line(open);
        cells = "      ";
        for (size_t i = 0; i < fields.size(); ++i) {
            cells += "<TD>";
            // binary values as PostgreSQL writes them: \x and hex
            if (binary[i]) {
                if (!fields[i].IsNull()) cells += ExporterSupport::BinaryText(fields[i].Bytes());
            } else {
                AppendHtmlText(cells, fields[i].Bytes());
            }
            cells += "</TD>";
        }
        page.line(cells);
        page.line(close);
        if (status->tick(++count)) {
            stopped = true;
            break;
        }
        rs.MoveNext();
    }
    page.line(QStringLiteral("  </TABLE></CENTER>"));
    page.line(QStringLiteral("</BODY>"));
    page.line(QStringLiteral("</HTML>"));
    page.commit();
    status.reset();
    // the page is whole, with the records up to the Stop
    if (stopped) ExporterSupport::SayStopped(count, szConfig);
}

} // namespace Markwen
