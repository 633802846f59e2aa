#include "Settings.h"
#include "Exporters.h"
#include "Statements.h"
#include "frmSQL.h"
#include "SqlFile.h"
#include "StatementText.h"
#include "Status.h"
#include "SqlWindowNumber.h"
#include "platform/forms/Layout.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmSQLOutput.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QCloseEvent>
#include <QFontDatabase>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include "SqlHelpers.h"
#include "frmSQLWizard.h"


namespace {
QString where(const char* proc) { return QStringLiteral("frmSQL, ") + QLatin1String(proc); }
} // namespace

frmSQL::frmSQL(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSQL"));
    setAttribute(Qt::WA_DeleteOnClose);

    txtSQL = new QPlainTextEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setToolTip(QStringLiteral("Enter an SQL query to execute"));
    txtSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSQL->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));   // SQL lines up in columns
    txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto button = [&](const char* name, const char* text, const char* tip, int left, int width) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        // the designed width, or what the caption needs on this desktop's font
        const int caption = b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 12;
        b->setFixedSize(std::max(forms::TwipsToPixels(width), caption), forms::TwipsToPixels(330));
        return b;
    };
    cmdLoad = button("cmdLoad", "&Load", "Load a query.", 0, 810);
    cmdSave = button("cmdSave", "&Save", "Save the current query.", 855, 795);
    cmdSQLWizard = button("cmdSQLWizard", "&Wizard", "Run the SQL Wizard.", 1710, 810);
    cmdExecute = button("cmdExecute", "&Execute to:", "Execute the SQL query to the selected output option.", 0, 1035);
    kxsExporters = new Kx_AdoSelector(this);
    kxsExporters->setObjectName(QStringLiteral("kxsExporters"));
    kxsExporters->setToolTip(QStringLiteral("Select where to execute the query to."));
    kxsExporters->setFixedWidth(forms::TwipsToPixels(2895));

    // The query above, the buttons in one row below it: Load, Save and Wizard on the left,
    // Execute and its output choice on the right.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(forms::TwipsToPixels(45));
    buttons->addWidget(cmdLoad);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdSQLWizard);
    buttons->addStretch(1);
    buttons->addWidget(cmdExecute);
    buttons->addWidget(kxsExporters);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(forms::TwipsToPixels(50));
    layout->addWidget(txtSQL, 1);
    layout->addLayout(buttons);

    connect(txtSQL, &QPlainTextEdit::textChanged, this, [this] { txtSQL_Change(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdSQLWizard, &QPushButton::clicked, this, [this] { cmdSQLWizard_Click(); });
    connect(cmdExecute, &QPushButton::clicked, this, [this] { cmdExecute_Click(); });
    Form_Load();
}

QString frmSQL::SQLText() const {
    return txtSQL->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void frmSQL::setSQLText(const QString& text) {
    txtSQL->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void frmSQL::Form_Load() {
    platform::trap(where("Form_Load"), [&] {
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        LoadExporterList(basMisc::ReadSetting(basMisc::settings::RecordsetViewer));
        // installed or removed later, in the exporter manager: the list follows
        basMisc::FollowExporters(this, [this] {
            platform::trap(where("LoadExporterList"), [&] { LoadExporterList(kxsExporters->Caption()); });
        });
        bEdited = false;
        forms::SetTwipsSize(this, 6705, 3600, 6705, 3600);
    });
}

void frmSQL::LoadExporterList(const QString& choice) {
    QString display = QStringLiteral("Screen;");
    QString keys = QStringLiteral("SC;");
    const auto& exporters = basGlobal::gExporters;
    for (size_t i = 0; i < exporters.size(); ++i) {
        // An empty slot keeps its key but shows nothing.
        if (exporters[i]) display += exporters[i]->Description() + QLatin1Char(';');
        keys += QString::number(i) + QLatin1Char(';');
    }
    kxsExporters->setSelectorType(lstSelector);
    kxsExporters->setDisplayList(display);
    kxsExporters->setIndexList(keys);
    kxsExporters->LoadList();
    kxsExporters->SelectItemText(choice);
}

void frmSQL::cmdExecute_Click() {
    ado::Recordset rs;
    platform::trap(
        where("cmdExecute_Click"),
        [&] {
            const QString text = SQLText();
            if (text.size() < 5) return;
            basMisc::WriteSetting(basMisc::settings::RecordsetViewer, kxsExporters->Caption());
            const QString statement = sqltools::NormaliseStatement(text);
            if (!sqltools::HasStatement(statement)) {
                // Only blanks and comments: nothing would run, so nothing is reported as run.
                ui::MsgBox(QStringLiteral("There is no SQL statement to execute."), ui::vbExclamation,
                           QStringLiteral("Error"));
                return;
            }
            // The status shows this statement (its beginning), repainted before the server
            // keeps the program busy, and its time is the statement's own; its log line is
            // the "Executing: " line every statement has.
            basMisc::CheckStatementText(statement);
            basMisc::BeginStatus(QStringLiteral("Executing: ") + statement);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const QString key = kxsExporters->Text();
            // Whatever returns rows goes to the output (WITH, EXPLAIN, SHOW, VALUES, TABLE as
            // much as SELECT); what returns none is reported as run.
            // logged above, before its status began; a server cursor: the rows are read as the
            // viewer or the exporter takes them
            rs = basMisc::OpenUnlogged(statement, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adUseServer);
            basGlobal::gServerProfile.refreshStrings(basGlobal::gConnection);  // SET or set_config() may change it
            if (!rs.IsOpen()) {
                // a schema change returns no rows: only such statements reach the revision log
                if (!sqltools::IsSelect(statement)) basMisc::LogQuery(statement);
                basMisc::EndStatus();
                ui::MsgBox(QStringLiteral("Query Executed OK!"), ui::vbInformation, ui::ProgramTitle);
                return;
            }
            basMisc::EndStatus();
            // Loading or exporting the rows times itself; the status bar then shows the
            // statement's text and time again, as the log has them.
            const basMisc::StatusMark statementStatus = basMisc::LastStatus();
            struct Restore {
                basMisc::StatusMark mark;
                ~Restore() { basMisc::ShowStatus(mark); }
            } restore{statementStatus};
            // An output that no longer exists (an empty key) shows the rows on the screen.
            if (key == QLatin1String("SC") || key.isEmpty()) {
                auto* viewer = new frmSQLOutput();
                forms::Load(viewer);
                viewer->Display(rs);
                forms::Show(viewer);
                viewer->raise();
            } else {
                bool ok = false;
                const int i = key.toInt(&ok);
                const auto& exporters = basGlobal::gExporters;
                if (!ok || i < 0 || size_t(i) >= exporters.size() || !exporters[size_t(i)])
                    throw platform::Error(9, QStringLiteral("Subscript out of range"), QStringLiteral("frmSQL"));
                const auto exporter = exporters[size_t(i)];
                basMisc::LogLine(QStringLiteral("Running Exporter: ") + exporter->Description() + QStringLiteral(" v") +
                                 exporter->Version());
                std::optional<ado::Recordset> rsData = rs;
                rs = ado::Recordset();
                QString szConfig;
                exporter->Export(rsData, szConfig);
                // Whatever came back (closed, open or none) is released here.
                rsData.reset();
            }
        },
        [] {
            basMisc::EndStatus();
            // a statement that failed after changing the string setting (SET ...; SELECT 1/0)
            // has changed it all the same
            try {
                if (basGlobal::gConnection.IsOpen()) basGlobal::gServerProfile.refreshStrings(basGlobal::gConnection);
            } catch (const platform::Error&) {
            }
        });
}

void frmSQL::Get_Filename() {
    const bool bare = basMisc::CountChar(CommonDialog1_FileName, '\\') == 0 &&
                      basMisc::CountChar(CommonDialog1_FileName, '/') == 0;
    // Paths here are separated by "/"; a "\" counts as well, as in names typed by hand.
    szFileTitle = bare ? CommonDialog1_FileName
                       : CommonDialog1_FileName.mid(std::max(CommonDialog1_FileName.lastIndexOf(QLatin1Char('\\')),
                                                             CommonDialog1_FileName.lastIndexOf(QLatin1Char('/'))) + 1);
}

void frmSQL::setTitleWithFile() {
    setWindowTitle(szTitle + QStringLiteral(" (") + szFileTitle + QLatin1Char(')'));
}

void frmSQL::cmdLoad_Click() {
    platform::trap(where("cmdLoad_Click"), [&] {
        if (bEdited &&
            ui::MsgBox(QStringLiteral("This query has been edited - do you wish to save it?"), ui::vbYesNo | ui::vbQuestion,
                       QStringLiteral("Save Query")) == ui::vbYes)
            cmdSave_Click();
        CommonDialog1_FileName.clear();
        CommonDialog1_FileName = ui::OpenFileName(QStringLiteral("Load SQL Query"),
                                                  QStringLiteral("SQL Scripts (*.sql)|*.sql|All Files (*.*)|*.*"));
        if (CommonDialog1_FileName.isEmpty()) return;
        if (!QFileInfo::exists(CommonDialog1_FileName))
            throw platform::Error(53, QStringLiteral("File not found: ") + CommonDialog1_FileName, QStringLiteral("frmSQL"));
        // A file that is not UTF-8 is never decoded as if it were (its bytes would be lost
        // at the next save): it opens as Latin-1 only when the user says so, and is saved so.
        sqltools::SqlFileForm form;
        if (!sqltools::IsUtf8(sqltools::ReadSqlBytes(CommonDialog1_FileName))) {
            if (ui::MsgBox(QStringLiteral("The file ") + CommonDialog1_FileName +
                               QStringLiteral(" is not UTF-8 text.\r\n\r\nOpen it as Latin-1 (ISO 8859-1) text? "
                                              "It will be saved in Latin-1 as well."),
                           ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QStringLiteral("Load SQL Query")) != ui::vbYes)
                return;
            form.latin1 = true;
        }
        const QString text = sqltools::ReadSqlFile(CommonDialog1_FileName, &form);
        txtSQL->clear();
        basMisc::LogLine(QStringLiteral("Loading ") + CommonDialog1_FileName);
        setSQLText(text);
        fileForm = form;
        Get_Filename();
        setTitleWithFile();
        bEdited = false;
    });
}

bool frmSQL::cmdSave_Click() {
    bool saved = false;
    platform::trap(where("cmdSave_Click"), [&] {
        QString start = CommonDialog1_FileName;
        while (true) {
            // The overwrite question is ours, below; the dialog must not ask it first.
            const QString name = ui::SaveFileNameAskingMyself(QStringLiteral("Save SQL Query"),
                                                              QStringLiteral("SQL Scripts (*.sql)|*.sql"), start);
            // Cancel ends the command silently; the dialog's name stays as it was.
            if (name.isEmpty()) return;
            CommonDialog1_FileName = name;
            if (QFileInfo::exists(name) &&
                ui::MsgBox(QStringLiteral("File exists - overwrite?"), ui::vbYesNo | ui::vbQuestion,
                           QStringLiteral("Overwrite File")) != ui::vbYes) {
                start = name;   // asked again, starting from the declined name
                continue;
            }
            basMisc::LogLine(QStringLiteral("Writing ") + name);
            sqltools::WriteSqlFile(name, SQLText(), fileForm);
            Get_Filename();
            setTitleWithFile();
            bEdited = false;
            saved = true;
            return;
        }
    });
    return saved;
}

void frmSQL::cmdSQLWizard_Click() {
    platform::trap(where("cmdSQLWizard_Click"), [&] {
        auto* wizard = new frmSQLWizard();
        forms::Load(wizard);
        wizard->Tag = QString::number(forms::IdOf(this));
        wizard->setWindowTitle(wizard->windowTitle() + QStringLiteral(" (") + windowTitle() + QLatin1Char(')'));
        forms::Show(wizard);
    });
}

void frmSQL::txtSQL_Change() {
    platform::trap(where("txtSQL_Change"), [&] {
        setWindowTitle(CommonDialog1_FileName.isEmpty()
                           ? szTitle + QStringLiteral(" (Edited)")
                           : szTitle + QStringLiteral(" (") + szFileTitle + QStringLiteral(") (Edited)"));
        bEdited = true;
    });
}

bool frmSQL::Form_Unload() {
    bool close = true;
    platform::trap(where("Form_Unload"), [&] {
        if (bEdited &&
            ui::MsgBox(QStringLiteral("This query has been edited - do you wish to save it?"), ui::vbYesNo | ui::vbQuestion,
                       QStringLiteral("Save Query")) == ui::vbYes)
            close = cmdSave_Click();
    });
    return close;
}

void frmSQL::closeEvent(QCloseEvent* e) {
    // The window list closes a window's frame and then the window: one answer serves both.
    if (m_agreedToClose || Form_Unload()) {
        m_agreedToClose = true;
        e->accept();
    } else {
        e->ignore();
    }
}

namespace sqltools {

frmSQL* NewSQLWindow() {
    frmSQL* w = nullptr;
    platform::trap(QStringLiteral("frmMain, mnuToolsSQL_Click"), [&] {
        const int n = basMisc::NextSQLWindowNumber(basMisc::LoadedWindowCaptions());
        w = new frmSQL();
        forms::Load(w);
        forms::Show(w);
        w->szTitle = QStringLiteral("SQL - ") + QString::number(n);
        w->setWindowTitle(w->szTitle);
        w->raise();
    });
    return w;
}

} // namespace sqltools
