#pragma once
// A session of the tests' own: a fresh database with the program's connection open on it.
#include "AppSession.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include <memory>

namespace sqltest {

struct Session {
    explicit Session(const QString& name) : db(name) {
        testenv::logOn(db);
        basGlobal::gTracking = false;
    }
    ~Session() {
        basGlobal::gTracking = false;
        testenv::logOff();
    }
    testenv::TestDatabase db;
    testenv::RegistryFolder registry;
};

} // namespace sqltest
