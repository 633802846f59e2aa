#pragma once
// A logged-on session for the helper tests: gConnection open on a test database, the session
// globals set as the logon sets them, a fake status surface and a scripted responder.
#include "AppSession.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "ServerChecks.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include <QStringList>
#include <ostream>
#include <gtest/gtest.h>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

namespace helpers {

using Surface = testenv::FakeStatusSurface;
using testenv::executed;
using testenv::logTexts;

inline void logon(const testenv::TestDatabase& db, bool superuser = true) { testenv::logOn(db, superuser); }

struct Session : ::testing::Test {
    Surface surface;
    testenv::ScriptedResponder responder;
    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        basGlobal::gLogging = false;
        basGlobal::gTracking = false;
        basGlobal::gTrackVer = 1.0f;
        basGlobal::gAbort = 0;
    }
    void TearDown() override {
        testenv::logOff();
        basMisc::setStatusSurface(nullptr);
    }
};

} // namespace helpers
