// Times the migration of one SQLite table through the wizard's run into PostgreSQL and
// reports rows per second.
//   bench_migration "<postgresql connection string>" <sqlite datasource> <table>
#include "Status.h"
#include "ServerProfile.h"
#include "basGlobal.h"
#include "frmMigration.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>

// Drives the wizard by calling its click handlers in the order a user would press the buttons; the
// form itself is never shown.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PGCONNECT SQLITE_DSN TABLE\n", argv[0]);
        return 2;
    }
    // Qt reads the platform when the application object is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        basGlobal::gConnection.Open(QString::fromUtf8(argv[1]));
        basGlobal::gServerProfile = ServerProfile::read(basGlobal::gConnection);
        basGlobal::gDatasource = QStringLiteral("bench");
        basGlobal::gLogging = false;
        frmMigration w;
        w.optType_Click(1);
        // findText gives -1 for an unknown source, which clears the choice; the page check after
        // Next reports a wizard that did not move on.
        w.cboDatasource->setCurrentIndex(w.cboDatasource->findText(QString::fromUtf8(argv[2])));
        w.cmdNext_Click();
        if (w.tabWizard->currentIndex() != 1) throw platform::Error(1, QStringLiteral("the source did not open"));
        for (int i = 0; i < w.lstTables->count(); ++i)
            if (w.lstTables->item(i)->text() == QString::fromUtf8(argv[3])) w.lstTables->item(i)->setCheckState(Qt::Checked);
        w.cmdNext_Click();
        w.cmdSelect_Click(1);
        w.cmdNext_Click();
        QElapsedTimer t;
        // Only the migration itself is timed, not connecting or choosing tables.
        t.start();
        w.cmdMigrate_Click();
        const double secs = t.elapsed() / 1000.0;
        // An enabled OK button is taken as success; otherwise the status text becomes the error
        // message.
        if (!w.cmdOK->isEnabled()) throw platform::Error(1, w.txtStatus->toPlainText());
        ado::Recordset rs;
        // The target is looked up in lower case: a source table Orders is counted as "orders".
        rs.Open(QStringLiteral("SELECT count(*) FROM ") + QStringLiteral("\"%1\"").arg(QString::fromUtf8(argv[3]).toLower()), basGlobal::gConnection);
        const long long rows = rs.Fields(0).Value().toLongLong();
        std::printf("%lld rows in %.2f s\n", rows, secs);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
