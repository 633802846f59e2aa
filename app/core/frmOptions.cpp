/*
 * Shows the saved logging settings and, on OK, puts them in force and saves them. The constructor
 * builds the window and calls Form_Load itself, so a new window is already filled. Check states
 * travel as numbers: checkState turns a stored text into a tick and stateNumber turns it back. The
 * handlers run through trapped, which adds the window's name for error reports. OK and Esc both
 * close through forms::Unload, with m_unloading guarding reject() against running that twice.
 */
#include "frmOptions.h"
#include "platform/forms/Twips.h"
#include "Settings.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A stored check state: 0 unticked, 1 ticked, 2 dimmed; anything else cannot be shown.
Qt::CheckState checkState(const QString& text) {
    // Read as a number, not compared as text, so " 1 " and "1.0" both give a tick. An empty or
    // non-numeric text is a type mismatch, while a number such as 3 or 0.5 is an invalid value.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("Corvane"));
    if (v == 0) return Qt::Unchecked;
    if (v == 1) return Qt::Checked;
    if (v == 2) return Qt::PartiallyChecked;
    throw platform::Error(380, QStringLiteral("Invalid property value"), QStringLiteral("Corvane"));
}

// The inverse of checkState: a dimmed box gives 2, so a stored 2 survives being loaded and saved
// unchanged.
int stateNumber(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}
} // namespace

void frmOptions::reject() {
    // A call that arrives while the window is already unloading goes straight to the base class;
    // calling Unload again would start the same round once more.
    if (m_unloading) {
        QDialog::reject();
        return;
    }
    // Must be set before Unload, so that a reject() raised during the unloading takes the branch
    // above. It is not reset, as the window is on its way out.
    m_unloading = true;
    forms::Unload(this);
    if (isVisible()) QDialog::reject();   // not in the window list: a plain dialog
}

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // fixed single border without a maximize button
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    tabOptions = new QTabWidget(this);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    auto* page = new QWidget(tabOptions);
    auto* grid = new QGridLayout(page);

    chkEnableLogging = new QCheckBox(QStringLiteral("&Enable advanced logging"), page);
    chkEnableLogging->setObjectName(QStringLiteral("chkEnableLogging"));   // a stored 2 shows dimmed
    chkMaskPassword = new QCheckBox(QStringLiteral("&Mask password in logfile"), page);
    chkMaskPassword->setObjectName(QStringLiteral("chkMaskPassword"));
    lblLogfile = new QLabel(QStringLiteral("Logfile"), page);
    txtLogfile = new QLineEdit(page);
    txtLogfile->setObjectName(QStringLiteral("txtLogfile"));
    lblLogfile->setBuddy(txtLogfile);
    cmdBrowse = new QPushButton(QStringLiteral("..."), page);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    // 375 twips at 15 to the pixel is 25 pixels, just enough for the three dots.
    cmdBrowse->setFixedWidth(forms::TwipsToPixels(375));

    grid->addWidget(chkEnableLogging, 0, 0, 1, 2);
    grid->addWidget(chkMaskPassword, 1, 0, 1, 2);
    grid->addWidget(lblLogfile, 2, 0, 1, 2);
    grid->addWidget(txtLogfile, 3, 0);
    grid->addWidget(cmdBrowse, 3, 1);
    // The empty last row takes the spare height and keeps the fields together at the top of the
    // page.
    grid->setRowStretch(4, 1);
    tabOptions->addTab(page, QStringLiteral("&Logging"));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    layout->addWidget(tabOptions);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    // Comes last because it writes to the check boxes and the text box created above.
    Form_Load();
}

// Prefixes the handler's name, so a failure in Form_Load is trapped as "frmOptions, Form_Load".
void frmOptions::trapped(const char* handler, const std::function<void()>& body) {
    platform::trap(QStringLiteral("frmOptions, ") + QLatin1String(handler), body);
}

void frmOptions::Form_Load() {
    trapped("Form_Load", [this] {
        // 4770 by 3570 twips is 318 by 238 pixels; the size is fixed, so the frame cannot be
        // dragged.
        setFixedSize(forms::TwipsToPixels(4770), forms::TwipsToPixels(3570));
        // The registry, not the program's variables: the window shows what is saved.
        chkEnableLogging->setCheckState(checkState(basMisc::ReadSetting(basMisc::settings::Logging)));
        // A stored value that checkState rejects throws, which ends the load at that line and
        // leaves the fields after it as they were built.
        chkMaskPassword->setCheckState(checkState(basMisc::ReadSetting(basMisc::settings::MaskPassword)));
        txtLogfile->setText(basMisc::ReadSetting(basMisc::settings::LogFile));
    });
}

void frmOptions::cmdBrowse_Click() {
    trapped("cmdBrowse_Click", [this] {
        // Cancel gives an empty name and changes nothing. The dialog asks before an existing
        // file is chosen; the file itself is not touched here.
        const QString name = ui::SaveFileName(QString(), QStringLiteral("Log Files (*.log)|*.log"), txtLogfile->text());
        if (!name.isEmpty()) txtLogfile->setText(name);
    });
}

void frmOptions::cmdOK_Click() {
    trapped("cmdOK_Click", [this] {
        // Both states are read once, so the running program and the registry get the same numbers.
        const int logging = stateNumber(chkEnableLogging);
        const int mask = stateNumber(chkMaskPassword);
        // The flag is derived from the same text that is saved below, so the setting in force now
        // matches the one written.
        basGlobal::gLogging = basMisc::EqualsOne(QString::number(logging));
        basGlobal::gMaskPassword = basMisc::EqualsOne(QString::number(mask));
        basGlobal::gLogFile = txtLogfile->text();
        // The variables are already changed at this point: if a write fails, the new settings
        // still apply to the running program and the window stays open.
        basMisc::WriteSetting(basMisc::settings::Logging, QString::number(logging));
        basMisc::WriteSetting(basMisc::settings::MaskPassword, QString::number(mask));
        basMisc::WriteSetting(basMisc::settings::LogFile, txtLogfile->text());
        // Last, after the boxes have been read and the values stored, since it closes the window
        // that holds them.
        forms::Unload(this);
    });
}
