/*
 * Asks for the name of the HTML file and ends accepted only when a name is given and an existing
 * file may be overwritten. The constructor builds the widgets and ties each button to its handler;
 * both handlers work on the text of txtFileName, which is the dialog's result. A failed check
 * returns without accept(), so the dialog stays open for another try.
 */
#include "frmExport.h"
#include "platform/ui/Dialogs.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Markwen {

frmExport::frmExport() {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Basic HTML "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    lblfileName = new QLabel(QStringLiteral("Export File"));
    lblfileName->setObjectName(QStringLiteral("lblfileName"));
    txtFileName = new QLineEdit;
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMinimumWidth(txtFileName->fontMetrics().averageCharWidth() * 40);
    cmdBrowse = new QPushButton(QStringLiteral("..."));
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdExport = new QPushButton(QStringLiteral("&Export"));
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setDefault(true);   // Enter in the name box exports, as the dialog is for
    auto* row = new QHBoxLayout;
    row->addWidget(lblfileName);
    row->addWidget(txtFileName, 1);
    row->addWidget(cmdBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    // The widgets are created without a parent; the layout set on the dialog makes it their owner,
    // so nothing here deletes them.
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
}

void frmExport::cmdBrowse_Click() {
    const QString name = ui::SaveFileName(QStringLiteral("Save HTML File"), QStringLiteral("HTML Files (*.htm;*.html)|*.htm;*.html"),
                                          txtFileName->text());
    // An empty name keeps the text already in the box.
    if (!name.isEmpty()) txtFileName->setText(name);
}

void frmExport::cmdExport_Click() {
    if (txtFileName->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You must specify a filename!"), ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    // The question is asked only for an existing file, since && skips it otherwise; a reply other
    // than Yes leaves the dialog open.
    if (QFileInfo::exists(txtFileName->text()) &&
        ui::MsgBox(QStringLiteral("File exists - overwrite?"), ui::vbYesNo | ui::vbQuestion, QStringLiteral("Overwrite File")) != ui::vbYes)
        return;
    accept();
}

} // namespace Markwen
