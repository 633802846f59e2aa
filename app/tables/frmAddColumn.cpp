/*
 * Collects one column's name, type, lengths and default, previews the resulting SQL as the inputs
 * change, and runs it against a table. The constructor builds the inputs and loads the type list;
 * setTarget then supplies the table, which has to happen before Add can succeed. Each change
 * handler leads to Gen_SQL, and both the preview and the Add button take their values from
 * column(), so the two describe the same column. A successful Add refreshes the table browser if
 * it is open and closes the dialog.
 */
#include "frmAddColumn.h"
#include "SqlHelpers.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TypeList.h"
#include "UpDown.h"
#include "basGlobal.h"
#include "frmTables.h"
#include "platform/ado/Transaction.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/ui/Dialogs.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAddColumn::frmAddColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAddColumn"));
    setWindowTitle(QStringLiteral("Add Column"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    // The labels and inputs are created without a parent. Adding them to g, the layout of this
    // form, makes the form their owner.
    auto label = [&](int row, const QString& text) { g->addWidget(new QLabel(text), row, 0); };
    txtName = new QLineEdit;
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Enter a name for the new column"));
    cboColumnType = new QComboBox;
    cboColumnType->setObjectName(QStringLiteral("cboColumnType"));
    cboColumnType->setToolTip(QStringLiteral("Select the type for the new column"));
    txtLength = new QLineEdit(QStringLiteral("1"));
    txtLength->setObjectName(QStringLiteral("txtLength"));
    txtLength->setToolTip(QStringLiteral("Specify the length of the new column"));
    txtLength->setEnabled(false);
    // UpDown takes its box as a constructor argument and changes its alignment and validator at
    // once, so the box has to be created first.
    udLength = new UpDown(txtLength, 1, 10485760);
    udLength->setObjectName(QStringLiteral("udLength"));
    udLength->setEnabled(false);
    txtLength2 = new QLineEdit(QStringLiteral("1"));
    txtLength2->setObjectName(QStringLiteral("txtLength2"));
    txtLength2->setToolTip(QStringLiteral("Specify the length of the new column"));
    txtLength2->setEnabled(false);
    udLength2 = new UpDown(txtLength2, 0, 1000);
    udLength2->setObjectName(QStringLiteral("udLength2"));
    udLength2->setEnabled(false);
    txtDefault = new QLineEdit;
    txtDefault->setObjectName(QStringLiteral("txtDefault"));
    txtDefault->setToolTip(QStringLiteral("Enter a default value for the column"));
    cmdAddColumn = new QPushButton(QStringLiteral("&Add Column"));
    cmdAddColumn->setObjectName(QStringLiteral("cmdAddColumn"));
    cmdAddColumn->setToolTip(QStringLiteral("Add the new column"));

    label(0, QStringLiteral("Column Name"));
    g->addWidget(txtName, 0, 1, 1, 4);
    label(1, QStringLiteral("Type"));
    g->addWidget(cboColumnType, 1, 1, 1, 4);
    label(2, QStringLiteral("Length"));
    g->addWidget(txtLength, 2, 1);
    g->addWidget(udLength, 2, 2);
    g->addWidget(txtLength2, 2, 3);
    g->addWidget(udLength2, 2, 4);
    label(3, QStringLiteral("Default Value"));
    g->addWidget(txtDefault, 3, 1, 1, 4);
    g->addWidget(cmdAddColumn, 4, 3, 1, 2, Qt::AlignRight);
    // column() reads the hidden state of txtLength2 to decide whether a second length applies, so
    // it must start hidden and not merely disabled.
    txtLength2->hide();
    udLength2->hide();

    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    // textChanged also fires on setText, so a step made with the arrows refreshes the preview just
    // as typing does.
    connect(txtLength, &QLineEdit::textChanged, this, [this] { txtLength_Change(); });
    connect(txtLength2, &QLineEdit::textChanged, this, [this] { txtLength2_Change(); });
    connect(txtDefault, &QLineEdit::textChanged, this, [this] { txtDefault_Change(); });
    // activated is emitted for a choice by the user only. Filling the list and resetting its index
    // in Form_Load therefore do not run the handler.
    connect(cboColumnType, &QComboBox::activated, this, [this] { cboColumnType_Click(); });
    connect(cmdAddColumn, &QPushButton::clicked, this, [this] { cmdAddColumn_Click(); });
    // This comes last because it uses the button and the type box and builds a preview from all
    // the inputs.
    Form_Load();
}

// Stores the target and rebuilds the preview, which until now was made with an empty table name.
// An empty displayName leaves the plain window title.
void frmAddColumn::setTarget(const QString& quotedTable, const QString& displayName) {
    m_table = quotedTable;
    m_display = displayName;
    setWindowTitle(QStringLiteral("Add Column") + (displayName.isEmpty() ? QString() : QStringLiteral(" - ") + displayName));
    Gen_SQL();
}

void frmAddColumn::Form_Load() {
    platform::trap(
        QStringLiteral("frmAddColumn, Form_Load"),
        [this] {
            basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
            forms::SetTwipsSize(this, 4155, 2325, 4155, 2325);
            forms::SetDialogKeys(this, cmdAddColumn);
            basMisc::BeginStatus(QStringLiteral("Retrieving Data Types..."));
            QStringList names = basMisc::TypeNames();
            names.sort();
            cboColumnType->addItems(names);
            // A combo box selects its first entry when filled. Index -1 means no type is chosen,
            // which column() and the Add button both test for.
            cboColumnType->setCurrentIndex(-1);
            basMisc::EndStatus();
            Gen_SQL();
        },
        [] { basMisc::EndStatus(); });
}



// Reads the widgets afresh on each call and checks nothing; the caller has to refuse an empty name
// or a missing type. With numeric just chosen, the result has both lengths on, each "1".
tables::NewColumn frmAddColumn::column() const {
    tables::NewColumn c;
    c.name = txtName->text();
    c.type.type = cboColumnType->currentIndex() < 0 ? QString() : cboColumnType->currentText();
    c.type.lengthOn = txtLength->isEnabled();
    c.type.length = txtLength->text();
    // isHidden reports only an explicit hide. isVisible would also be false while the dialog
    // itself is not yet shown.
    c.type.secondOn = !txtLength2->isHidden();
    c.type.second = txtLength2->text();
    // Here the first box holds the precision and the second does not; the table designer has them
    // the other way round.
    c.type.secondIsPrecision = false;
    c.defaultText = txtDefault->text();
    return c;
}

void frmAddColumn::Gen_SQL() {
    platform::trap(QStringLiteral("frmAddColumn, Gen_SQL"), [this] { basMisc::SetSQLView(tables::AddColumnPreview(m_table, column())); });
}

// Fits the length boxes to the type. Choosing varchar enables the first box at "1", numeric also
// shows the second at "1", and a type such as text clears and disables the first and hides the
// second.
void frmAddColumn::cboColumnType_Click() {
    platform::trap(QStringLiteral("frmAddColumn, cboColumnType_Click"), [this] {
        const QString t = cboColumnType->currentText();
        const bool character = t == QLatin1String("varchar") || t == QLatin1String("bpchar") || t == QLatin1String("char");
        const bool numeric = t == QLatin1String("numeric");
        const QSignalBlocker b1(txtLength), b2(txtLength2);   // one preview for the whole change
        if (character || numeric) {
            txtLength->setText(QStringLiteral("1"));
        } else {
            txtLength->clear();
        }
        txtLength->setEnabled(character || numeric);
        udLength->setEnabled(character || numeric);
        txtLength2->setVisible(numeric);
        udLength2->setVisible(numeric);
        txtLength2->setEnabled(numeric);
        udLength2->setEnabled(numeric);
        if (numeric) txtLength2->setText(QStringLiteral("1"));
        Gen_SQL();
    });
}

void frmAddColumn::txtName_Change() {
    platform::trap(QStringLiteral("frmAddColumn, txtName_Change"), [this] { Gen_SQL(); });
}
void frmAddColumn::txtLength_Change() {
    platform::trap(QStringLiteral("frmAddColumn, txtLength_Change"), [this] { Gen_SQL(); });
}
void frmAddColumn::txtLength2_Change() {
    platform::trap(QStringLiteral("frmAddColumn, txtLength2_Change"), [this] { Gen_SQL(); });
}
void frmAddColumn::txtDefault_Change() {
    platform::trap(QStringLiteral("frmAddColumn, txtDefault_Change"), [this] { Gen_SQL(); });
}

// The column and its default go in together: a refused default leaves no column behind, so
// the user can correct it and press Add again.
void frmAddColumn::cmdAddColumn_Click() {
    // Set only after everything in the trapped block has run. A refusal returns early and leaves
    // it false, so the dialog stays open with its inputs intact.
    bool added = false;
    platform::trap(QStringLiteral("frmAddColumn, cmdAddColumn_Click"), [&] {
        auto refuse = [](const QString& text) { ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Error")); };
        if (txtName->text().isEmpty()) return refuse(QStringLiteral("You must enter a column name!"));
        if (cboColumnType->currentIndex() < 0) return refuse(QStringLiteral("You must select a data type!"));
        // m_table is empty until setTarget has been given a table name.
        if (m_table.isEmpty()) return refuse(QStringLiteral("That object is not a table!"));
        // Built once, so the statements logged below are the same ones that were executed.
        const QStringList statements = tables::AddColumnStatements(m_table, column());
        {
            // The inner block ends the transaction object's life before the logging and the
            // browser refresh begin.
            ado::Transaction t(basGlobal::gConnection);
            for (const QString& sql : statements) basMisc::ExecuteLogged(sql);
            t.Commit();
        }
        // Reached only after the commit, so a statement that failed is not entered here.
        for (const QString& sql : statements) basMisc::LogQuery(sql);
        if (auto* browser = qobject_cast<frmTables*>(forms::FindByName(QStringLiteral("frmTables")))) browser->cmdRefresh_Click();
        added = true;
    });
    // Closing deletes the form because of WA_DeleteOnClose, so this stays outside the lambda, as
    // the last step, with no member used after it.
    if (added) forms::Unload(this);
}
