#pragma once
// A session of the tests' own: a fresh database with the program's connection open on it.
#include "TestEnv.h"
#include "basGlobal.h"
#include <memory>

namespace sqltest {

struct Session {
    explicit Session(const QString& name) : db(name) {
        basGlobal::gConnection = ado::Connection();
        basGlobal::gConnection.Open(db.connectString());
        basGlobal::gServerProfile = ServerProfile::read(basGlobal::gConnection);
        basGlobal::gUsername = testenv::cluster().su;
        basGlobal::gTracking = false;
    }
    ~Session() {
        basGlobal::gTracking = false;
        basGlobal::gConnection.Close();
    }
    testenv::TestDatabase db;
    testenv::RegistryFolder registry;
};

} // namespace sqltest
