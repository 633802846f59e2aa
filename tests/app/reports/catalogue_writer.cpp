// Rewrites the report catalogue in $CORVANE_REPORTS_DIR over and over until it is killed:
// 300 reports whose descriptions all name one generation, the next generation each time.
// Prints "ready" once it has read the catalogue it starts from. With a number, it stops after
// that many rewrites.
#include "ReportCatalogue.h"
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int rewrites = argc > 1 ? std::atoi(argv[1]) : -1;
    basReports::ReadCatalogue(true);
    int generation = 0;
    if (basGlobal::gReports.size() > 1) generation = basGlobal::gReports[1].Description.section(QLatin1Char(' '), 1, 1).toInt();
    std::puts("ready");
    std::fflush(stdout);
    for (int done = 0; done != rewrites; ++done) {
        ++generation;
        std::vector<ReportDef> reports(1);
        const QString description = QStringLiteral("generation %1 ").arg(generation) + QString(2000, QLatin1Char('x'));
        for (int i = 1; i <= 300; ++i) {
            ReportDef r;
            r.Name = QStringLiteral("Report %1").arg(i);
            r.Category = QStringLiteral("Kill test");
            r.File = QStringLiteral("/r/%1.cvr").arg(i);
            r.SQL = QStringLiteral("SELECT %1").arg(i);
            r.Description = description;
            reports.push_back(r);
        }
        basGlobal::gReports = reports;
        basReports::WriteCatalogue();
    }
}
