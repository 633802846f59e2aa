// A value of many megabytes imports in seconds and within a bounded share of memory: it
// travels beside its statement, never quoted or copied into it, while the log file still gets
// the statement whole and a long record the server refuses is still refused alone.
#include "ImportFixture.h"
#include "ImportStatements.h"
#include <QCryptographicHash>
#include <QElapsedTimer>

using importtest::Fixture;

namespace {
// A figure of /proc/self/status in MiB: VmRSS now, VmHWM the peak since the last reset.
qint64 statusMiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}
// The peak starts again from the memory in use now, so that the test's own setup is not counted.
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
} // namespace

TEST_F(Fixture, AFortyMegabyteValueImportsWithinBoundedMemory) {
    open("imp_large", "CREATE TABLE v (id int, body text)");
    // 40 MB with what quoting and the log must get right: a backslash, an apostrophe, a line
    // break inside the value, and a character of two bytes in UTF-8.
    QByteArray big(40 << 20, 'v');
    big.replace(1000, 1, "\\");
    big.replace(2000, 1, "''");  // one apostrophe, doubled in the quoted field
    big.replace(3000, 1, "\n");
    big.replace(4000, 1, "\xc3\xa9");
    // a long record the server refuses (no number), then a short good one after it
    const QByteArray refused = "'x','" + QByteArray(3 << 20, 'r') + "'\n";
    const QString path = dir.filePath("v.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("'1','");
        f.write(big);
        f.write("'\n" + refused + "'3','small'\n");
    }
    choose(path, "v", {"id", "body"});
    basGlobal::gLogging = true;
    big.replace("''", "'");
    const QString value = QString::fromUtf8(big);

    const qint64 before = statusMiB("VmRSS:");
    ASSERT_TRUE(resetPeak());
    QElapsedTimer t;
    t.start();
    w->cmdImport_Click();
    const qint64 seconds = t.elapsed() / 1000, grown = statusMiB("VmHWM:") - before;
    basGlobal::gLogging = false;
    std::printf("40 MB value: %lld s, peak %lld MiB over the %lld MiB before\n", seconds, grown, before);
    // The literal statement took some 550 MiB beyond the process (the driver alone copies a
    // 40 MB statement text some five times); beside the statement about 210.
    EXPECT_LT(grown, 256);
    EXPECT_LT(seconds, 30);

    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].prompt.startsWith("Data import complete. 2 records were imported"))
        << answers.messages[0].prompt.toStdString();
    const QByteArray md5 = QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex();
    EXPECT_EQ(rows("SELECT id, pg_catalog.length(body), pg_catalog.md5(body) FROM v ORDER BY id"),
              QStringList({"1|" + QString::number(value.size()) + "|" + QString::fromLatin1(md5), "3|5|eb5c1399a871211c7e7ed732d15e3a8b"}));

    // The file has the statement whole, its line breaks escaped as on every line, and the
    // refused record's block its data whole; the view only their beginnings.
    QFile f(basGlobal::gLogFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QString statement = transfer::InsertStatement("v", {"id", "body"}, {"1", value});
    statement.replace("\n", "\\n");
    EXPECT_TRUE(statement.contains("VALUES ('1', E'v"));
    EXPECT_TRUE(text.contains("\tExecuting: " + statement.toUtf8() + "\r\n"));
    EXPECT_TRUE(text.contains("Data:     " + refused.chopped(1) + "\r\n"));
    EXPECT_EQ(text.count("Tuple:"), 1);
    EXPECT_LT(basMisc::LogViewText().size(), 40000);
}
