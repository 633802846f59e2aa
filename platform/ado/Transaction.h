#pragma once
// A transaction on a connection that is rolled back when the guard goes out of scope without
// Commit, so a change that fails part-way leaves nothing behind.
#include "Ado.h"

namespace ado {

class Transaction {
public:
    explicit Transaction(Connection connection) : m_connection(std::move(connection)) { m_connection.BeginTrans(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (m_open) {
            try {
                m_connection.RollbackTrans();
            } catch (...) {
                // the error that brought us here is the one to report
            }
        }
    }
    void Commit() {
        m_connection.CommitTrans();
        m_open = false;
    }
    void Rollback() {
        m_open = false;
        m_connection.RollbackTrans();
    }
    bool IsOpen() const { return m_open; }

private:
    Connection m_connection;
    bool m_open = true;
};

} // namespace ado
