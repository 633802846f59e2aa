/*
 * Lets the user pick one of the installed printers and keeps the choice. The label of the current
 * printer carries the choice between the steps: loading puts the saved name there, Select or a
 * double click replaces it with the highlighted row, and OK alone stores it and sets the program's
 * printer. Closing the window without OK therefore changes nothing outside it.
 */
#include "frmPrinter.h"
#include "ProgramPrinter.h"
#include "Settings.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString highlighted(const QListWidget* list) {
    // A list can have a current item that is not selected, so both are tested; an empty result
    // means that nothing is highlighted.
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}
} // namespace

frmPrinter::frmPrinter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPrinter"));
    setWindowTitle(QStringLiteral("Select Printer"));
    // The window deletes itself once closed, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Current Printer"), this);
    auto* frame = new QVBoxLayout(Frame1);
    lblCurrent = new QLabel(Frame1);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    // a long printer name or the "none" text wraps rather than being cut at the least size
    lblCurrent->setWordWrap(true);
    frame->addWidget(lblCurrent);
    outer->addWidget(Frame1);
    lstPrinters = new QListWidget(this);
    lstPrinters->setObjectName(QStringLiteral("lstPrinters"));
    // Rows stay in the order of InstalledPrinters, because cmdOK_Click uses a row number as an
    // index into that list.
    lstPrinters->setSortingEnabled(false);
    outer->addWidget(lstPrinters, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setToolTip(QStringLiteral("Accept the highlighted printer."));
    cmdSelect->setDefault(true);
    cmdSelect->setAutoDefault(true);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setToolTip(QStringLiteral("Accept the selected printer."));
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdOK);
    outer->addLayout(buttons);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(lstPrinters, &QListWidget::itemDoubleClicked, this, [this] { lstPrinters_DblClick(); });
    // Comes last, as loading fills the list and the label and passes on the Select button.
    Form_Load();
}

void frmPrinter::Form_Load() {
    platform::trap(QStringLiteral("frmPrinter, Form_Load"), [&] {
        forms::SetTwipsSize(this, 4770, 3600);
        forms::SetDialogKeys(this, cmdSelect);
        const QStringList printers = basMisc::InstalledPrinters();
        for (const QString& name : printers) lstPrinters->addItem(name);
        // Starts with no current row, so Select asks for a choice instead of taking the first
        // printer unasked.
        lstPrinters->setCurrentRow(-1);
        const QString saved = basMisc::ReadSetting(basMisc::settings::Printer);
        lblCurrent->setText(saved == KxUtils::NotFound ? QStringLiteral("No Default Printer Currently Selected") : saved);
        if (printers.isEmpty())
            // without a printing service Qt lists nothing: tell the user rather than show an empty list
            ui::MsgBox(QStringLiteral("No printers were found on this system (is the printing service, CUPS, installed and "
                                      "running?). Reports can still be exported as PDF files from the Report Viewer."),
                       ui::vbInformation, QStringLiteral("Select Printer"));
    });
}

void frmPrinter::cmdSelect_Click() {
    platform::trap(QStringLiteral("frmPrinter, cmdSelect_Click"), [&] {
        const QString text = highlighted(lstPrinters);
        if (text.isEmpty()) {
            ui::MsgBox(QStringLiteral("You must select a printer!"), ui::vbExclamation, QStringLiteral("Error"));
            return;
        }
        lblCurrent->setText(text);
    });
}

void frmPrinter::lstPrinters_DblClick() {
    platform::trap(QStringLiteral("frmPrinter, lstPrinters_DblClick"), [&] {
        const QString text = highlighted(lstPrinters);
        // With nothing highlighted the label keeps its text and no message appears, unlike
        // cmdSelect_Click.
        if (!text.isEmpty()) lblCurrent->setText(text);
    });
}

void frmPrinter::cmdOK_Click() {
    platform::trap(QStringLiteral("frmPrinter, cmdOK_Click"), [&] {
        const QString chosen = lblCurrent->text();
        // Written before the list is searched, so the name of a printer that is no longer listed
        // stays saved.
        basMisc::WriteSetting(basMisc::settings::Printer, chosen);
        const QStringList printers = basMisc::InstalledPrinters();
        for (int i = 0; i < lstPrinters->count(); ++i)
            if (lstPrinters->item(i)->text() == chosen) {
                // The printers are asked for anew and may be fewer than the rows: with row 2 and
                // two printers left, 2 < 2 fails and the program's printer is not set here.
                if (i < printers.size()) basMisc::SetProgramPrinter(printers[i]);
                break;
            }
        forms::Unload(this);
    });
}
