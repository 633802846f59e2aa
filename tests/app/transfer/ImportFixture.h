#pragma once
// A database of the test's own with the helper objects, a log file of its own, and a text
// import window driven through its handlers as a user would.
#include "AppSession.h"
#include "HelperObjects.h"
#include "ScriptedResponder.h"
#include "basGlobal.h"
#include "frmImport.h"
#include "platform/forms/Forms.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace importtest {

struct Fixture : ::testing::Test {
    std::unique_ptr<testenv::Session> s;
    testenv::ScriptedResponder answers;
    QTemporaryDir dir;
    QPointer<frmImport> w;

    void open(const QString& name, const QString& tables) {
        s = std::make_unique<testenv::Session>(name);
        s->db.psql(tables);
        basSQL::Chk_HelperObjects();
        ASSERT_EQ(basGlobal::gAbort, 0);
        ASSERT_TRUE(answers.messages.empty()) << answers.prompts().join("\n").toStdString();
        basGlobal::gLogFile = dir.filePath(QStringLiteral("corvane.log"));
        w = new frmImport;
        forms::Load(w);
    }
    void TearDown() override {
        if (w) forms::Unload(w);
        settle();
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Chooses the file and the table, ticks the columns in the given order and goes to page 1.
    void choose(const QString& file, const QString& table, const QStringList& columns) {
        w->txtFile->setText(file);
        w->cboTables->setCurrentIndex(w->cboTables->findText(table));
        w->cboTables_Click();
        for (int i = 0; i < w->lstColumns->count(); ++i)
            if (columns.contains(w->lstColumns->item(i)->text())) w->lstColumns->item(i)->setCheckState(Qt::Checked);
        w->cmdNext_Click();
        // put the order list into the order asked for
        for (int target = 0; target < columns.size(); ++target) {
            const auto found = w->lstOColumns->findItems(columns.at(target), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << columns.at(target).toStdString();
            int at = w->lstOColumns->row(found.first());
            while (at > target) {
                w->lstOColumns->setCurrentRow(at);
                w->cmdUp_Click();
                --at;
            }
        }
    }
    QString log() const {
        QFile f(basGlobal::gLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Rows of a query as "a|b|c" texts, read through a connection of the test's own.
    QStringList rows(const QString& sql) const {
        ado::Connection c;
        c.Open(s->db.connectString());
        ado::Recordset rs;
        rs.Open(sql, c);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i) fields << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).Text());
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace importtest
