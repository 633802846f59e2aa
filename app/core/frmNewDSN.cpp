/*
 * Asks for a name, server, database and port and creates a PostgreSQL datasource from them, for
 * the user or for the system. The caller runs Form_Load and then exec; the two buttons share one
 * handler, told apart by an index. That handler checks the boxes, creates the datasource and then
 * looks for it in a fresh listing. When a logon dialog owns the window, its list is refilled and
 * the new name selected there, so the caller finds the choice already made.
 */
#include "frmNewDSN.h"
#include "platform/forms/Twips.h"
#include "Datasources.h"
#include "Status.h"
#include "frmODBCLogon.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// 1 twip = 1/15 pixel at the platform's 96 dpi
}

// The owner is both the Qt parent and the logon dialog whose list is refilled; it may be null, and
// cmdCreate_Click then checks the listing directly.
frmNewDSN::frmNewDSN(frmODBCLogon* owner) : QDialog(owner), m_logon(owner) {
    setObjectName(QStringLiteral("frmNewDSN"));
    setWindowTitle(QStringLiteral("New PostgreSQL DSN"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto box = [this](const QString& tip) {
        auto* t = new QLineEdit(this);
        t->setToolTip(tip);
        return t;
    };
    txtName = box(QStringLiteral("Enter a name for the new Datasource."));
    txtServer = box(QStringLiteral("Enter the hostname or IP address of the PostgreSQL server."));
    txtDatabase = box(QStringLiteral("Enter the name of the Database on the server."));
    txtPort = box(QStringLiteral("Enter the port number that the PostgreSQL server is listening on."));
    txtPort->setText(QStringLiteral("5432"));
    cmdCreate[0] = new QPushButton(QStringLiteral("Create &User DSN"), this);
    cmdCreate[0]->setToolTip(QStringLiteral("Create a new User DSN."));
    cmdCreate[1] = new QPushButton(QStringLiteral("Create &System DSN"), this);
    cmdCreate[1]->setToolTip(QStringLiteral("Create a new System DSN."));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Name"), txtName);
    form->addRow(QStringLiteral("Server"), txtServer);
    form->addRow(QStringLiteral("Database"), txtDatabase);
    form->addRow(QStringLiteral("Port"), txtPort);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCreate[0]);
    buttons->addWidget(cmdCreate[1]);
    form->addRow(buttons);
    for (int i = 0; i < 2; ++i) {
        // Without this, Enter in a text box would press one of the create buttons.
        cmdCreate[i]->setAutoDefault(false);
        // The index is captured by value, so each button keeps its own: 0 creates a user
        // datasource, 1 a system one.
        connect(cmdCreate[i], &QPushButton::clicked, this, [this, i] { cmdCreate_Click(i); });
    }
}

void frmNewDSN::Form_Load() {
    platform::trap(QStringLiteral("frmNewDSN, Form_Load"), [&] {
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        // The designed size is a minimum: at 15 twips to the pixel 4650 by 2325 twips is 310 by
        // 155 pixels, and a larger size hint wins in either direction.
        resize(qMax(forms::TwipsToPixels(4650), sizeHint().width()), qMax(forms::TwipsToPixels(2325), sizeHint().height()));
        // Half the dialog's own size is taken off the owner's centre, because move() sets the top
        // left corner.
        if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    });
}

void frmNewDSN::cmdCreate_Click(int Index) {
    platform::trap(QStringLiteral("frmNewDSN, cmdCreate_Click"), [&] {
        // Returns nothing, so "return refuse(...)" shows the message, moves the focus and leaves
        // the trapped body in one statement. The dialog stays open with its entries.
        auto refuse = [](const QString& text, QLineEdit* focus) {
            ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error"));
            focus->setFocus();
        };
        if (txtName->text().isEmpty()) return refuse(QStringLiteral("You must specify a name for the datasource!"), txtName);
        if (txtServer->text().isEmpty()) return refuse(QStringLiteral("You must specify a server!"), txtServer);
        if (txtDatabase->text().isEmpty()) return refuse(QStringLiteral("You must specify a database!"), txtDatabase);
        if (!KxUtils::instance().Validate(txtPort->text(), KxUtils::vdtInteger, false))
            return refuse(QStringLiteral("You must specify an integer value for the port!"), txtPort);
        // odbc.ini is a line-based file: a line break or bracket in a box would add entries
        for (QLineEdit* t : {txtName, txtServer, txtDatabase, txtPort})
            if (!basMisc::DatasourceTextAllowed(t->text()) || (t == txtName && t->text().trimmed() != t->text()))
                return refuse(QStringLiteral("The datasource settings may not contain line breaks, control characters, "
                                             "or any of the characters [ ] = ;"),
                              t);
        // Checked after the character rules and before creation, so an existing datasource is not
        // overwritten.
        if (basMisc::DSNExists(txtName->text()))
            return refuse(QStringLiteral("A DSN with this name already exists!"), txtName);

        // A platform error during creation is logged and noted here instead of leaving the
        // handler, so the list is still refreshed below.
        bool created = true;
        try {
            basMisc::CreateDatasource(Index == 1, txtName->text(), txtServer->text(), txtPort->text(), txtDatabase->text());
        } catch (const platform::Error& e) {
            // judged by the listing below, as the installer's result is
            platform::logDiagnostic(QStringLiteral("DSN creation: ") + e.Description);
            created = false;
        }

        bool found = false;
        if (m_logon) {
            // Refilling the list puts the selection back on its first entry, so the new name has
            // to be selected again afterwards.
            m_logon->GetDSNsAndDrivers();
            for (int i = 0; i < m_logon->cboDSNList->count(); ++i)
                if (m_logon->cboDSNList->itemText(i) == txtName->text()) {
                    m_logon->cboDSNList->setCurrentIndex(i);
                    found = true;
                }
        } else {
            found = created && basMisc::PostgreSQLDatasources().contains(txtName->text());
        }
        // Both are needed: a name that is listed although creation reported an error does not
        // count as success.
        if (found && created) {
            accept();
            return;
        }
        refuse(QStringLiteral("DSN creation failed - please check the options entered and try again."), txtName);
    });
}
