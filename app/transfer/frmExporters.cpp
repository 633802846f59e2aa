/*
 * Builds a small manager window whose list and detail boxes are fed from basGlobal::gExporters.
 * ListExporters is the hub: it runs the plug-in walk, refills the list and empties the details.
 * The constructor reaches it through Form_Load, and the refresh, install and uninstall handlers
 * end in it. Picking a row reads the chosen plug-in's properties live from gExporters. Installing
 * and uninstalling start an external registration tool with a plug-in file, and uninstalling first
 * searches the registry for the files whose plug-ins carry the chosen description.
 */
#include "frmExporters.h"
#include "Exporters.h"
#include "PopupTrigger.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/com/CreateObject.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the place name handed to platform::trap, for example "frmExporters, ListExporters", so
// that an error report names the form and the procedure.
QString where(const char* procedure) { return QStringLiteral("frmExporters, ") + QLatin1String(procedure); }

// Paints a box in the button colour, so that a field that cannot be edited looks different from
// one that can. The palette role has no effect unless the widget fills its own background, hence
// both calls.
void readOnlyBox(QWidget* w) {
    w->setBackgroundRole(QPalette::Button);
    w->setAutoFillBackground(true);
}

// The log line for a plug-in key that cannot be used.
void logUnusable(const QString& key, const platform::Error& e) {
    // Just the FileNotFound number means that the registered file is missing. Every other error
    // number, including one raised by the plug-in's own members, is logged as corrupt.
    if (e.Number == platform::err::FileNotFound)
        basMisc::LogLine(QStringLiteral("Exporter: ") + key + QStringLiteral(" is registered but could not be found!"));
    else
        basMisc::LogLine(QStringLiteral("Exporter: ") + key + QStringLiteral(" is corrupt or invalid!"));
}

// The registry's default value of a key under HKEY_CLASSES_ROOT, "Not Found" when missing.
QString classesValue(const QString& section) {
    return KxUtils::instance().RegRead(KxUtils::HKEY_CLASSES_ROOT, section, QString());
}

} // namespace

// Creates the widgets, lays them out, connects the signals and loads the form last. Form_Load
// fills the list and clears the detail boxes, so each of these widgets must exist before it is
// called.
frmExporters::frmExporters(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmExporters"));
    setWindowTitle(QStringLiteral("Exporter Manager"));
    lstExporters = new QListWidget(this);
    lstExporters->setObjectName(QStringLiteral("lstExporters"));
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setToolTip(QStringLiteral("Refresh the list of installed Exporters."));
    cmdInstall = new QPushButton(QStringLiteral("&Install Exporter"), this);
    cmdInstall->setObjectName(QStringLiteral("cmdInstall"));
    cmdInstall->setToolTip(QStringLiteral("Install a new Exporter."));
    cmdUninstall = new QPushButton(QStringLiteral("&Uninstall Exporter"), this);
    cmdUninstall->setObjectName(QStringLiteral("cmdUninstall"));
    cmdUninstall->setToolTip(QStringLiteral("Uninstall the selected Exporter."));
    Frame1 = new QGroupBox(QStringLiteral("Details"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char* captions[] = {"Description", "Version", "Author"};
    // The index ties three things together: the caption, the slot in Label1 and the object name,
    // so "Version" is Label1[1], named "Label1_1". The grid below relies on the same order.
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = new QLabel(QLatin1String(captions[i]), Frame1);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    txtDescription = new QLineEdit(Frame1);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtVersion = new QLineEdit(Frame1);
    txtVersion->setObjectName(QStringLiteral("txtVersion"));
    txtAuthor = new QPlainTextEdit(Frame1);
    txtAuthor->setObjectName(QStringLiteral("txtAuthor"));
    txtAuthor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAuthor->setFixedHeight(forms::TwipsToPixels(600));
    for (QLineEdit* e : {txtDescription, txtVersion}) {
        e->setReadOnly(true);
        readOnlyBox(e);
    }
    txtAuthor->setReadOnly(true);
    // A QPlainTextEdit draws its text on its viewport, so the colour has to be set there and not
    // on the edit itself as for the two line edits.
    readOnlyBox(txtAuthor->viewport());

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdRefresh, cmdInstall, cmdUninstall}) {
        b->setMinimumWidth(forms::TwipsToPixels(1590));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addWidget(lstExporters, 1);
    upper->addLayout(buttons);
    auto* details = new QGridLayout(Frame1);
    details->addWidget(Label1[0], 0, 0);
    details->addWidget(txtDescription, 0, 1);
    details->addWidget(Label1[1], 1, 0);
    details->addWidget(txtVersion, 1, 1);
    details->addWidget(Label1[2], 2, 0, Qt::AlignTop);
    details->addWidget(txtAuthor, 2, 1);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(upper, 1);
    top->addWidget(Frame1);

    // currentRowChanged also fires for keyboard moves and when the list is emptied, so the handler
    // must cope with there being no current row.
    connect(lstExporters, &QListWidget::currentRowChanged, this, [this] { lstExporters_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdInstall, &QPushButton::clicked, this, [this] { cmdInstall_Click(); });
    connect(cmdUninstall, &QPushButton::clicked, this, [this] { cmdUninstall_Click(); });
    basMisc::PopupOnRightButtonUp(lstExporters, QStringLiteral("mnuCTXExporters"));
    Form_Load();
}

// Builds the path from the program's own directory and not from the working directory or the
// search path, so the result does not depend on where the program was started.
QString frmExporters::RegSvrPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corvane-regsvr"));
}

void frmExporters::Form_Load() {
    basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
    forms::SetTwipsSize(this, 4785, 5010);
    // Freezes the window at the size just set, so this call has to come after SetTwipsSize.
    setFixedSize(size());
    ListExporters();
}

// Rebuilds the list from a fresh walk over the registered plug-ins. An error leaves through the
// second function given to trap, which ends the status message that the normal path ends itself.
void frmExporters::ListExporters() {
    platform::trap(
        where("ListExporters"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Searching for installed Exporters..."));
            lstExporters->clear();
            basMisc::ExporterWalk walk;
            walk.loaded = [](const QString& key, Stemwyn::_qvExporter& e) {
                // both read first: a plug-in whose members fail is logged as corrupt, not listed
                const QString description = e.Description();
                const QString version = e.Version();
                basMisc::LogLine(QStringLiteral("Loading Exporter: ") + key + QStringLiteral(" (") + description +
                                 QStringLiteral(" v") + version + QLatin1Char(')'));
            };
            // A plug-in that fails is reported to the log through this callback, which returns
            // normally and raises nothing itself.
            walk.failed = [](const QString& key, const platform::Error& e) { logUnusable(key, e); };
            basMisc::DiscoverExporters(walk);
            // Silences the list until the end of this block. Otherwise filling it and resetting
            // the row could run lstExporters_Click while the rows are still being added.
            const QSignalBlocker quiet(lstExporters);
            for (const auto& e : basGlobal::gExporters)
                if (e) lstExporters->addItem(e->Description());
            // Starts with no row chosen. Since the list's signals are blocked, nothing else reacts
            // to this, and the detail boxes have to be emptied by hand below.
            lstExporters->setCurrentRow(-1);
            txtDescription->clear();
            txtVersion->clear();
            txtAuthor->clear();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmExporters::lstExporters_Click() {
    platform::trap(where("lstExporters_Click"), [&] {
        const int i = lstExporters->currentRow();
        const auto& list = basGlobal::gExporters;
        // The row is -1 when nothing is current, for example after the list was cleared. The bound
        // and the null test keep a row without a usable entry from being read, and the details
        // then stay as they are.
        if (i < 0 || size_t(i) >= list.size() || !list[size_t(i)]) return;
        const auto& e = list[size_t(i)];
        txtDescription->setText(e->Description());
        txtVersion->setText(e->Version());
        // The author text may hold Windows line ends, which are reduced to plain newlines. The
        // QString copy is there because replace changes the string it is called on.
        txtAuthor->setPlainText(QString(e->Author()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    });
}

void frmExporters::cmdRefresh_Click() { ListExporters(); }

void frmExporters::cmdInstall_Click() {
    // Set at the very end of the trapped block, so a cancelled file dialog or an error while
    // starting the tool leaves it false and the list is not rebuilt.
    bool started = false;
    platform::trap(
        where("cmdInstall_Click"),
        [&] {
            const QString file = ui::OpenFileName(QStringLiteral("Install Exporter"),
                                                  QStringLiteral("Plugins (*.so)|*.so|All Files (*.*)|*.*"));
            if (file.isEmpty()) {
                ui::MsgBox(QStringLiteral("No Exporter selected - operation aborted!"), ui::vbExclamation, QStringLiteral("Error"));
                return;
            }
            basMisc::BeginStatus(QStringLiteral("Registering Exporter..."));
            basMisc::LogLine(QStringLiteral("Registering: ") + file + QStringLiteral("..."));
            // By absolute path with its arguments, never through a shell: the path is the user's.
            shell::Start(RegSvrPath(), {QStringLiteral("/s"), file}, QDir::rootPath());
            basMisc::EndStatus();
            started = true;
        },
        [] { basMisc::EndStatus(); });
    // Done outside the trap above because ListExporters has its own trap and its own status
    // message, which would otherwise nest in this one.
    if (started) ListExporters();
}

// Uninstalls by description, not by registry key: every registered exporter whose Description
// equals the chosen row's text is unregistered. Two versions that share a description therefore go
// together.
void frmExporters::cmdUninstall_Click() {
    bool listAgain = false;
    platform::trap(
        where("cmdUninstall_Click"),
        [&] {
            QListWidgetItem* chosen = lstExporters->currentItem();
            // A current item need not be a selected one in Qt, so both are tested before anything
            // is uninstalled.
            if (!chosen || !chosen->isSelected()) {
                ui::MsgBox(QStringLiteral("You must select an Exporter to Uninstall!"), ui::vbExclamation, QStringLiteral("Error"));
                return;
            }
            const QString description = chosen->text();
            if (ui::MsgBox(QStringLiteral("Are you sure you wish to uninstall: ") + description + QLatin1Char('?'),
                           ui::vbYesNo | ui::vbQuestion, QStringLiteral("Confirm")) == ui::vbYes) {
                basMisc::BeginStatus(QStringLiteral("Uninstalling: ") + description + QStringLiteral("..."));
                // The walk finds every plug-in first and the unregistering starts after it: a
                // registration removed while the walk goes on would shift the keys past it.
                auto& kx = KxUtils::instance();
                QStringList files;
                // Asks for the subkeys of HKEY_CLASSES_ROOT by rising index until the NotFound
                // marker comes back, which is the loop's normal exit.
                for (qint32 i = 0;; ++i) {
                    const QString key = kx.RegGetSubkey(KxUtils::HKEY_CLASSES_ROOT, QString(), i);
                    if (key == KxUtils::NotFound) break;
                    // The name test comes before CreateObject, so that classes which are not
                    // exporters are not instantiated merely to read a description.
                    if (!basMisc::IsExporterName(key)) continue;
                    // A registration whose file is gone or broken is told and passed over, so
                    // that it does not keep the other plug-ins of that name installed.
                    QString found;
                    try {
                        found = platform::com::CreateObject<Stemwyn::_qvExporter>(key)->Description();
                    } catch (const platform::Error& e) {
                        logUnusable(key, e);
                        continue;
                    }
                    if (found != description) continue;
                    // Finds the file in two steps: the default value of key\Clsid gives the class
                    // id, and the default value of CLSID\id\InProcServer32 gives the file. If
                    // either step yields NotFound, the key is logged and skipped.
                    const QString clsid = classesValue(key + QStringLiteral("\\Clsid"));
                    const QString file = clsid == KxUtils::NotFound
                                             ? KxUtils::NotFound
                                             : classesValue(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InProcServer32"));
                    if (file == KxUtils::NotFound) {
                        basMisc::LogLine(QStringLiteral("Exporter: ") + key + QStringLiteral(" is registered but could not be found!"));
                        continue;
                    }
                    files << file;
                }
                for (const QString& file : files) {
                    basMisc::LogLine(QStringLiteral("Uninstalling Exporter: ") + file + QStringLiteral("..."));
                    // The switches and the file are separate list entries, so a path with spaces
                    // stays one argument. Compared with installing, "/u" is the added switch.
                    shell::Start(RegSvrPath(), {QStringLiteral("/s"), QStringLiteral("/u"), file}, QDir::rootPath());
                }
                basMisc::EndStatus();
            }
            // Reached after a No as well as after a Yes, so declining also rebuilds the list. With
            // no row selected, or after an error, it stays false.
            listAgain = true;
        },
        [] { basMisc::EndStatus(); });
    if (listAgain) ListExporters();
}
