// Components: registration by the tool writes and removes the ProgID, class and library path
// entries; creation by ProgID maps each failure to its platform error.
#include "ComTestTools.h"
#include "TestEnv.h"
#include "exporters/interface/_qvExporter.h"
#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;
namespace reg = platform::registry;

namespace {

std::optional<QString> hkcrDefault(const QString& path) {
    auto k = reg::Key::open(reg::Hive::ClassesRoot, path);
    return k ? k->stringValue(QString()) : std::nullopt;
}

qint32 creationError(const QString& progId) {
    try {
        com::CreateObject<Stemwyn::_qvExporter>(progId);
    } catch (const Error& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(Com, RegisterCreateUnregister) {
    testenv::RegistryFolder folder;
    const QString progId = QStringLiteral("CvTestA.Corvane_Exporter");
    const QString clsid = QStringLiteral("{CD8045B7-012B-4643-BF8A-980F65419F08}");

    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_A)));
    EXPECT_EQ(hkcrDefault(progId + QStringLiteral("\\Clsid")), clsid);
    EXPECT_EQ(hkcrDefault(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InProcServer32")),
              QFileInfo(QStringLiteral(PLUGIN_A)).absoluteFilePath());
    EXPECT_EQ(hkcrDefault(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\ProgID")), progId);

    auto exporter = com::CreateObject<Stemwyn::_qvExporter>(progId);
    ASSERT_TRUE(exporter);
    EXPECT_EQ(exporter->Description(), QStringLiteral("Test Exporter A"));
    EXPECT_EQ(exporter->Version(), QStringLiteral("1.0.0"));
    // the interface works through a call that changes the caller's values
    std::optional<ado::Recordset> rs = ado::Recordset();
    QString config;
    exporter->Export(rs, config);
    EXPECT_FALSE(rs.has_value());
    EXPECT_EQ(config, QStringLiteral("Test Exporter A"));

    ASSERT_TRUE(comtest::unregisterFile(QStringLiteral(PLUGIN_A)));
    EXPECT_FALSE(reg::Key::open(reg::Hive::ClassesRoot, progId));
    EXPECT_FALSE(reg::Key::open(reg::Hive::ClassesRoot, QStringLiteral("CLSID\\") + clsid));
    EXPECT_EQ(creationError(progId), err::CannotCreateObject);
    // the object made before goes on working: its library stays loaded
    EXPECT_EQ(exporter->Description(), QStringLiteral("Test Exporter A"));
}

TEST(Com, CreationFailuresMapToPlatformErrors) {
    testenv::RegistryFolder folder;
    {
        comtest::PluginCopy copy(QStringLiteral(PLUGIN_B));
        ASSERT_TRUE(comtest::registerFile(copy.file));
    }   // the copy's folder, and so its file, is gone
    ASSERT_TRUE(comtest::registerFile(QStringLiteral(PLUGIN_NOIFACE)));

    // a class whose library is a text file, and one that names a library by a bare name
    const QString junkClsid = QStringLiteral("{86378A86-F137-4284-A7FD-5604EFA30625}");
    QTemporaryDir dir;
    const QString junk = QDir(dir.path()).filePath(QStringLiteral("libjunk.so"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    f.close();
    reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("Junk.Corvane_Exporter\\Clsid"))->setString(QString(), junkClsid);
    reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("CLSID\\") + junkClsid + QStringLiteral("\\InProcServer32"))
        ->setString(QString(), junk);
    const QString bareClsid = QStringLiteral("{1B8F6D0A-3C2E-4A57-9B61-D4E0F7A2C935}");
    reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("Bare.Corvane_Exporter\\Clsid"))->setString(QString(), bareClsid);
    reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("CLSID\\") + bareClsid + QStringLiteral("\\InProcServer32"))
        ->setString(QString(), QStringLiteral("libCvTestB.so"));
    reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("NoClass.Corvane_Exporter"));

    const struct {
        const char* progId;
        qint32 error;
    } cases[] = {
        {"CvTestB.Corvane_Exporter", err::FileNotFound},         // registered, file deleted
        {"Bare.Corvane_Exporter", err::FileNotFound},            // not an absolute path
        {"CvTestNoIface.Corvane_Exporter", err::TypeMismatch},   // lacks _qvExporter
        {"Junk.Corvane_Exporter", err::CannotCreateObject},      // file is no library
        {"NoClass.Corvane_Exporter", err::CannotCreateObject},   // no Clsid
        {"Nowhere.Corvane_Exporter", err::CannotCreateObject},   // not registered at all
    };
    for (const auto& c : cases) EXPECT_EQ(creationError(QString::fromLatin1(c.progId)), c.error) << c.progId;

    // the object without the interface is still created and answers for what it has
    auto object = com::CreateObject(QStringLiteral("CvTestNoIface.Corvane_Exporter"));
    ASSERT_TRUE(object);
    EXPECT_EQ(com::queryInterface<Stemwyn::_qvExporter>(object), nullptr);
    EXPECT_NE(object->QueryInterface(com::IUnknown::IID), nullptr);
}

TEST(Com, RegistrationToolReportsAndExitCodes) {
    testenv::RegistryFolder folder;
    QString out;
    // without /s the outcome is told (on the console here: the test platform shows no boxes)
    EXPECT_EQ(comtest::regsvr({QStringLiteral(PLUGIN_A)}, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Registered"))) << out.toStdString();
    EXPECT_EQ(comtest::regsvr({QStringLiteral("/s"), QStringLiteral(PLUGIN_A)}, &out), 0);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();

    EXPECT_EQ(comtest::regsvr({QStringLiteral("/s"), QStringLiteral("/nonexistent/libNothing.so")}), 3);
    EXPECT_EQ(comtest::regsvr({QStringLiteral(PLUGIN_NOTSERVER)}, &out), 4);
    EXPECT_TRUE(out.contains(QStringLiteral("DllRegisterServer"))) << out.toStdString();
    EXPECT_EQ(comtest::regsvr({QStringLiteral("/s")}), 1);
    // a file name with blanks and shell characters is one argument, never a command
    comtest::PluginCopy copy(QStringLiteral(PLUGIN_A));
    const QString odd = QDir(copy.dir.path()).filePath(QStringLiteral("lib a;$(x).so"));
    ASSERT_TRUE(QFile::rename(copy.file, odd));
    EXPECT_EQ(comtest::regsvr({QStringLiteral("/s"), odd}), 0);
    EXPECT_EQ(hkcrDefault(QStringLiteral("CLSID\\{CD8045B7-012B-4643-BF8A-980F65419F08}\\InProcServer32")), odd);
}
