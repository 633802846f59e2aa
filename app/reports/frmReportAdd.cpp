/*
 * Collects the details of a new report, by hand or from a chosen report file, and appends it to
 * the catalogue. Browsing only fills the boxes; adding checks them, builds a record, and then
 * extends the shared list in memory and rewrites the file from it. The report manager is brought
 * up to date last, before this window closes. A check that fails puts the focus on the box
 * concerned and leaves the window open with its entries.
 */
#include "frmReportAdd.h"
#include "ReportCatalogue.h"
#include "ReportStatement.h"
#include "Status.h"
#include "frmReportManager.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/report/ReportFile.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The boxes give LF; the catalogue keeps CR LF.
QString crlf(const QString& text) {
    QString t = text;
    // Existing CR LF pairs are reduced to LF first; otherwise "a\r\nb" would come out as
    // "a\r\r\nb".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// The reverse of crlf, for text from a report file on its way into the boxes.
QString lf(const QString& text) {
    QString t = text;
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

frmReportAdd::frmReportAdd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmReportAdd"));
    setWindowTitle(QStringLiteral("Add Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto* grid = new QGridLayout(this);
    // Puts a caption in the left column, aligned to the top so that it stands beside the first
    // line of a tall box.
    auto label = [&](const QString& text, int row) { grid->addWidget(new QLabel(text, this), row, 0, Qt::AlignTop); };
    label(QStringLiteral("Report File"), 0);
    auto* fileRow = new QHBoxLayout;
    txtFile = new QLineEdit(this);
    txtFile->setToolTip(QStringLiteral("Enter the absolute filename for the report."));
    txtFile->setBackgroundRole(QPalette::Button);
    cmdBrowseFile = new QPushButton(QStringLiteral("..."), this);
    cmdBrowseFile->setToolTip(QStringLiteral("Browse for a file to import from"));
    cmdBrowseFile->setFixedWidth(forms::TwipsToPixels(345) + 10);
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(cmdBrowseFile);
    grid->addLayout(fileRow, 0, 1);

    label(QStringLiteral("Name"), 1);
    txtName = new QLineEdit(this);
    txtName->setToolTip(QStringLiteral("Enter a name for the Report."));
    grid->addWidget(txtName, 1, 1);
    label(QStringLiteral("Category"), 2);
    txtCategory = new QLineEdit(this);
    txtCategory->setToolTip(QStringLiteral("Enter a Category for the Report."));
    grid->addWidget(txtCategory, 2, 1);
    label(QStringLiteral("Author"), 3);
    txtAuthor = new QLineEdit(this);
    txtAuthor->setToolTip(QStringLiteral("Enter the name of the Author of the Report."));
    grid->addWidget(txtAuthor, 3, 1);
    label(QStringLiteral("Description"), 4);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setToolTip(QStringLiteral("Enter a Description for the Report."));
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(txtDescription, 4, 1);
    label(QStringLiteral("SQL"), 5);
    txtSQL = new QPlainTextEdit(this);
    txtSQL->setToolTip(QStringLiteral("Enter the SQL required to provide the data for the report. "));
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(txtSQL, 5, 1);
    grid->setRowStretch(4, 1);
    grid->setRowStretch(5, 2);

    chkTableCache = new QCheckBox(QStringLiteral("Refresh the '&Table Cache' before execution?"), this);
    chkSequenceCache = new QCheckBox(QStringLiteral("Refresh the '&Sequence Cache' before execution?"), this);
    chkGroupTree = new QCheckBox(QStringLiteral("S&how 'Group Tree' in the Report Viewer?"), this);
    // The check boxes take rows 6, 7 and 8 across both columns, which leaves row at 9 for the Add
    // button.
    int row = 6;
    for (QCheckBox* c : {chkTableCache, chkSequenceCache, chkGroupTree}) {
        c->setLayoutDirection(Qt::RightToLeft);   // the text stands left of the box
        grid->addWidget(c, row++, 0, 1, 2);
    }
    cmdAdd = new QPushButton(QStringLiteral("&Add Report"), this);
    grid->addWidget(cmdAdd, row, 1, Qt::AlignRight);

    connect(cmdBrowseFile, &QPushButton::clicked, this, [this] { cmdBrowseFile_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    // Needs cmdAdd to exist, since loading hands it to SetDialogKeys.
    Form_Load();
}

void frmReportAdd::Form_Load() {
    platform::trap(QStringLiteral("frmReportAdd, Form_Load"), [&] {
        basMisc::LogLine(QStringLiteral("Loading Form: frmReportAdd"));
        forms::SetTwipsSize(this, 4530, 5445);
        forms::SetDialogKeys(this, cmdAdd);
    });
}

void frmReportAdd::cmdBrowseFile_Click() {
    platform::trap(
        QStringLiteral("frmReportAdd, cmdBrowseFile_Click"),
        [&] {
            const QString path = ui::OpenFileName(QStringLiteral("Select Corvane Report"),
                                                  QStringLiteral("Corvane Report Files (*.cvr)|*.cvr"));
            if (path.isEmpty()) return;   // Cancel says nothing
            // Set before the file is examined, so the chosen path stays in the box even if loading
            // it fails.
            txtFile->setText(path);
            basMisc::BeginStatus(QStringLiteral("Examining ") + path);
            const report::ReportFile r = report::ReportFile::Load(path);
            // These boxes are overwritten even where the file's value is empty; the three check
            // boxes keep their state.
            txtName->setText(r.Title);
            txtCategory->setText(r.Subject);
            txtAuthor->setText(r.Author);
            txtDescription->setPlainText(lf(r.Comments));
            txtSQL->setPlainText(lf(r.Query));
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmReportAdd::cmdAdd_Click() {
    platform::trap(
        QStringLiteral("frmReportAdd, cmdAdd_Click"),
        [&] {
            // One required entry: the box to return to, its text and the message shown when that
            // is empty.
            struct Check {
                QWidget* box;
                QString text;
                const char* message;
            };
            // The order here is the order of the messages, one for each attempt. Author and
            // description are not listed and may stay empty.
            const Check checks[] = {
                {txtFile, txtFile->text(), "You must select a report file!"},
                {txtName, txtName->text(), "You must enter a name for the report!"},
                {txtCategory, txtCategory->text(), "You must enter a report category!"},
                {txtSQL, txtSQL->toPlainText(), "You must select an SQL query!"},
            };
            for (const Check& c : checks)
                if (c.text.isEmpty()) {
                    ui::MsgBox(QString::fromLatin1(c.message), ui::vbExclamation, QStringLiteral("Error"));
                    c.box->setFocus();
                    return;
                }
            // Checked before the record is built, so a refused statement reaches neither the list
            // in memory nor the file.
            if (!basReports::ReportStatementAllowed(txtName->text(), txtSQL->toPlainText())) {
                txtSQL->setFocus();
                return;
            }
            ReportDef r;
            r.File = txtFile->text();
            r.Name = txtName->text();
            r.Category = txtCategory->text();
            r.Author = txtAuthor->text();
            // Converted here because BuildCatalogue writes the fields as they are and the file
            // keeps CR LF.
            r.Description = crlf(txtDescription->toPlainText());
            r.SQL = crlf(txtSQL->toPlainText());
            r.GroupTree = chkGroupTree->checkState() == Qt::Checked;
            r.TableCache = chkTableCache->checkState() == Qt::Checked;
            r.SequenceCache = chkSequenceCache->checkState() == Qt::Checked;

            // The catalogue has no escaping: its separators (253, 254) or letters beyond its
            // code page would break the file for every report after this one.
            const std::pair<QWidget*, QString> texts[] = {{txtFile, r.File}, {txtName, r.Name}, {txtCategory, r.Category},
                                                          {txtAuthor, r.Author}, {txtDescription, r.Description},
                                                          {txtSQL, r.SQL}};
            // Tests the record's fields rather than the boxes, so what is checked is what will be
            // written. The first entry with an unstorable character ends the attempt.
            for (const auto& [box, text] : texts) {
                const QString bad = basReports::UnstorableCharacter(text);
                if (bad.isEmpty()) continue;
                // Going through UCS-4 turns a surrogate pair into one code point. The hexadecimal
                // form is padded to four digits: a character of value 254 gives "FE" and is shown
                // as U+00FE.
                const QString code = QString::number(bad.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
                ui::MsgBox(QStringLiteral("The report catalogue cannot store the character \u201C") + bad + QStringLiteral("\u201D (U+") +
                               code + QStringLiteral(") in the highlighted entry: please change it."),
                           ui::vbExclamation, QStringLiteral("Error"));
                box->setFocus();
                return;
            }

            auto& reports = basGlobal::gReports;
            // A reading always leaves at least the empty element 0, so an empty list means that
            // none has taken place. Without it the new report would become element 0, which
            // BuildCatalogue skips, and the existing reports would be missing from the rewrite.
            // The reading is quiet because RewriteAllowed reports an incomplete one.
            if (reports.empty()) basReports::ReadCatalogue(true);   // the manager has not read it yet
            // Must follow the reading, which sets the flag tested here, and precede the append, so
            // a refusal leaves the list unchanged.
            if (!basReports::RewriteAllowed()) return;
            reports.push_back(r);
            // With no index to leave out, every report from element 1 on is written, the new one
            // last.
            basReports::WriteCatalogue();
            // WriteCatalogue begins a status and leaves ending it to its caller.
            basMisc::EndStatus();
            bool created = false;
            // Comes after the rewrite, so that a manager created here reads a file that already
            // holds the new report.
            frmReportManager* manager = forms::DefaultInstance<frmReportManager>(&created);
            if (created)
                forms::Show(manager);   // its load has read the new catalogue
            else
                manager->Refresh_List();
            // Reached only when the report has been written; each early return above keeps the
            // window open for another try.
            forms::Unload(this);
        },
        [] { basMisc::EndStatus(); });
}
