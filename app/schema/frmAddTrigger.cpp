#include "frmAddTrigger.h"
#include "SelectorFill.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "SystemFilter.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmTriggers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QGroupBox* frame(QWidget* parent, const QString& caption, const QList<QAbstractButton*>& buttons) {
    auto* box = new QGroupBox(caption, parent);
    auto* l = new QHBoxLayout(box);
    for (QAbstractButton* b : buttons) l->addWidget(b);
    return box;
}
} // namespace

frmAddTrigger::frmAddTrigger(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddTrigger"), QStringLiteral("Create Trigger"), 4365, 3855,
                    QStringLiteral("Creating Trigger...")},
                   parent) {
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Enter a name for the new Trigger."));
    form()->addRow(QStringLiteral("Trigger Name"), txtName);
    watch(txtName);

    optExecution = {new QRadioButton(QStringLiteral("Before"), this), new QRadioButton(QStringLiteral("After"), this)};
    optExecution[0]->setToolTip(QStringLiteral("Specify that the Trigger will execute before the event."));
    optExecution[1]->setToolTip(QStringLiteral("Specify that the Trigger will execute after the event."));
    auto* execution = frame(this, QStringLiteral("Execution Time"), {optExecution[0], optExecution[1]});
    optExecution[0]->setChecked(true);
    form()->addRow(execution);

    chkEvent = {new QCheckBox(QStringLiteral("Insert"), this), new QCheckBox(QStringLiteral("Update"), this),
                new QCheckBox(QStringLiteral("Delete"), this)};
    chkEvent[0]->setToolTip(QStringLiteral("Specify that the trigger will occur before or after an Insert."));
    chkEvent[1]->setToolTip(QStringLiteral("Specify that the trigger will occur before or after an Update."));
    chkEvent[2]->setToolTip(QStringLiteral("Specify that the trigger will occur before or after a Deletion."));
    // placed left to right as Insert, Delete, Update
    form()->addRow(frame(this, QStringLiteral("Event"), {chkEvent[0], chkEvent[2], chkEvent[1]}));

    kxsTable = new Kx_AdoSelector(this);
    kxsTable->setObjectName(QStringLiteral("kxsTable"));
    kxsTable->setToolTip(QStringLiteral("Select the table that the trigger will be created on."));
    form()->addRow(QStringLiteral("Table"), kxsTable);
    connect(kxsTable, &Kx_AdoSelector::ItemSelected, this, [this] { Gen_SQL(); });

    optForEach = {new QRadioButton(QStringLiteral("Row"), this), new QRadioButton(QStringLiteral("Statement"), this)};
    optForEach[0]->setToolTip(QStringLiteral("Specify that the Trigger will execute for each affected row."));
    optForEach[1]->setToolTip(QStringLiteral("Specify that the Trigger will execute once for a single statement."));
    form()->addRow(frame(this, QStringLiteral("For Each"), {optForEach[0], optForEach[1]}));
    optForEach[0]->setChecked(true);

    cboFunction = new QComboBox(this);
    cboFunction->setObjectName(QStringLiteral("cboFunction"));
    cboFunction->setToolTip(QStringLiteral("Select the function that the trigger will execute."));
    form()->addRow(QStringLiteral("Function"), cboFunction);

    for (QAbstractButton* b : {static_cast<QAbstractButton*>(optExecution[0]), static_cast<QAbstractButton*>(optExecution[1]),
                               static_cast<QAbstractButton*>(chkEvent[0]), static_cast<QAbstractButton*>(chkEvent[1]),
                               static_cast<QAbstractButton*>(chkEvent[2]), static_cast<QAbstractButton*>(optForEach[0]),
                               static_cast<QAbstractButton*>(optForEach[1])})
        watch(b);
    watch(cboFunction);
    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create Trigger"),
                                QStringLiteral("Create the new trigger."), [this] { cmdCreate_Click(); });
    Form_Load();
}

void frmAddTrigger::FillChoices() {
    basMisc::BeginStatus(QStringLiteral("Retrieving Table & Function names..."));
    schema::FillSelector(kxsTable, QStringLiteral("SELECT DISTINCT ON(table_name) table_name, table_name FROM corvane_tables WHERE ") +
                                       schema::SystemConditions(QStringLiteral("table_name"), QStringLiteral("table_oid")) +
                                       QStringLiteral(" ORDER BY table_name"));
    // A trigger runs a function that returns trigger; on 7.x those return opaque like others.
    const QString functions =
        basGlobal::gServerProfile.modern()
            ? QStringLiteral("SELECT function_name, function_arguments FROM corvane_functions WHERE function_returns = 'trigger' ORDER BY function_name")
            : QStringLiteral("SELECT function_name, function_arguments FROM corvane_functions ORDER BY function_name");
    ado::Recordset rs = basMisc::OpenLogged(functions);
    cboFunction->clear();
    if (rs.IsOpen()) {
        for (; !rs.EOF_(); rs.MoveNext())
            cboFunction->addItem(rs.Fields(0).Text() + QLatin1Char('(') + rs.Fields(1).Text() + QLatin1Char(')'));
        rs.Close();
    }
    cboFunction->setCurrentIndex(-1);
    basMisc::EndStatus();
}

QString frmAddTrigger::timing() const {
    QString t = optExecution[0]->isChecked() ? QStringLiteral(" BEFORE") : QStringLiteral(" AFTER");
    if (chkEvent[0]->isChecked()) t += QStringLiteral(" INSERT OR");
    if (chkEvent[1]->isChecked()) t += QStringLiteral(" UPDATE OR");
    if (chkEvent[2]->isChecked()) t += QStringLiteral(" DELETE OR");
    if (t.endsWith(QLatin1String(" OR"))) t.chop(3);
    return t;
}

QString frmAddTrigger::functionCall() const {
    const QString entry = cboFunction->currentIndex() < 0 ? QString() : cboFunction->currentText();
    if (entry.isEmpty()) return {};
    const qsizetype paren = entry.indexOf(QLatin1Char('('));
    return basMisc::QuoteIdent(entry.left(paren)) + entry.mid(paren);
}

QString frmAddTrigger::PreviewSQL() const {
    const QString call = functionCall();
    return QStringList{
        QStringLiteral("CREATE TRIGGER ") + basMisc::QuoteIdent(txtName->text()),
        QStringLiteral(" ") + timing(),
        QStringLiteral("  ON ") + basMisc::QuoteIdent(kxsTable->Text()),
        QStringLiteral("  FOR EACH") + (optForEach[0]->isChecked() ? QStringLiteral(" ROW") : QStringLiteral(" STATEMENT")),
        QStringLiteral("  EXECUTE PROCEDURE") + (call.isEmpty() ? QString() : QLatin1Char(' ') + call),
    }.join(QStringLiteral("\r\n"));
}

std::optional<QString> frmAddTrigger::BuildStatement() {
    if (txtName->text().isEmpty()) return Refuse(QStringLiteral("You must enter a name for the trigger!"));
    if (!chkEvent[0]->isChecked() && !chkEvent[1]->isChecked() && !chkEvent[2]->isChecked())
        return Refuse(QStringLiteral("You must select at least one trigger event!"));
    if (kxsTable->Text().isEmpty()) return Refuse(QStringLiteral("You must select a table to create the trigger on!"));
    const QString call = functionCall();
    if (call.isEmpty()) return Refuse(QStringLiteral("You must select a function for the trigger to execute!"));
    return QStringLiteral("CREATE TRIGGER ") + basMisc::QuoteIdent(txtName->text()) + timing() + QStringLiteral(" ON ") +
           basMisc::QuoteIdent(kxsTable->Text()) + QStringLiteral(" FOR EACH") +
           (optForEach[0]->isChecked() ? QStringLiteral(" ROW") : QStringLiteral(" STATEMENT")) +
           QStringLiteral(" EXECUTE PROCEDURE ") + call;
}

void frmAddTrigger::RefreshBrowser() { RefreshBrowserOf<frmTriggers>(); }
