// Times a SELECT sent from the SQL window's Execute to the delimited-text exporter until the
// file is written, and reports the process's peak memory; then psql writing the same query
// as CSV with \copy and as unaligned text with -A -F, (each a child process, timed with its
// own peak memory). The exporter must be registered (bench/export.sh does it).
//   QT_QPA_PLATFORM=offscreen bench_export "<odbc connection string>" "<query>" OUTDIR [psql args...]
#include "Exporters.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "Measure.h"
#include "basGlobal.h"
#include "frmSQL.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

namespace {

// Answers the closing message box and records it.
struct Answers : ui::Responder {
    QString last;
    ui::Answer message(const ui::MessageRequest& r) override {
        last = r.prompt;
        return ui::vbOK;
    }
    std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    QString file(const ui::FileRequest&) override { return {}; }
    std::optional<QColor> color(const QColor&) override { return std::nullopt; }
    QString printer(const QStringList&, const QString&) override { return {}; }
};

// psql with the arguments, its standard output to `out`; prints its time and peak memory.
void runPsql(const char* label, const std::vector<std::string>& extra, char** args, int count, const QString& out) {
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(QFile::encodeName(out).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        std::vector<char*> argv{const_cast<char*>("psql")};
        for (int i = 0; i < count; ++i) argv.push_back(args[i]);
        for (const auto& e : extra) argv.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        execvp("psql", argv.data());
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    std::printf("%-22s %.2f s, peak %ld MiB\n", label, t.elapsed() / 1000.0, u.ru_maxrss / 1024);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s CONNECT QUERY OUTDIR [psql args...]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Answers answers;
    ui::setResponder(&answers);
    const QString query = QString::fromUtf8(argv[2]);
    const QString dir = QString::fromUtf8(argv[3]);
    const QString file = QDir(dir).filePath(QStringLiteral("corvane.csv"));
    const long base = bench::peakKiB();
    try {
        basGlobal::gConnection.Open(QString::fromUtf8(argv[1]));
        basGlobal::gServerProfile = ServerProfile::read(basGlobal::gConnection);
        if (basMisc::DiscoverExporters({}) == 0) {
            std::fprintf(stderr, "error: no exporter registered\n");
            return 1;
        }
        // The options of a plain CSV file: comma, quotes only where a value needs them.
        auto& kx = KxUtils::instance();
        const QString key = QStringLiteral("Software\\Corvane\\ASCII Exporter");
        kx.RegWrite(KxUtils::HKEY_CURRENT_USER, key, QStringLiteral("Quote Type"), KxUtils::ValString, QStringLiteral("0"));
        kx.RegWrite(KxUtils::HKEY_CURRENT_USER, key, QStringLiteral("Trailing Delimiter"), KxUtils::ValString, QStringLiteral("0"));
        auto* w = new frmSQL();
        forms::Load(w);
        w->kxsExporters->SelectItemText(QStringLiteral("ASCII Text File"));
        w->setSQLText(query);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != QLatin1String("frmExport")) return;
            answer.stop();
            d->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("cmdExport"))->click();
        });
        answer.start(1);
        QFile::remove(file);
        QElapsedTimer t;
        t.start();
        w->cmdExecute_Click();
        const double secs = t.elapsed() / 1000.0;
        std::printf("%-22s %.2f s, peak %ld MiB (%ld MiB before the query); %s; %lld bytes\n", "corvane (SQL window):", secs,
                    bench::peakKiB() / 1024, base / 1024, qPrintable(answers.last), QFileInfo(file).size());
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    if (argc > 4) {
        const std::string copy = "\\copy (" + query.toStdString() + ") TO '" + QDir(dir).filePath("copy.csv").toStdString() + "' CSV";
        runPsql("psql \\copy ... CSV:", {"-c", copy}, argv + 4, argc - 4, QStringLiteral("/dev/null"));
        runPsql("psql -A -F, > file:", {"-A", "-F,", "-c", query.toStdString()}, argv + 4, argc - 4,
                QDir(dir).filePath(QStringLiteral("psql-A.txt")));
    }
    return 0;
}
