#pragma once

#include "store/fb/Connection.h"

#include <vector>

namespace fb {

// Something that holds a cursor in a transaction: told before the transaction really ends
// (commit or rollback without retaining), when the server closes every cursor.
class TransactionListener {
public:
    virtual ~TransactionListener() = default;
    virtual void transactionEnding() = 0;
};

// A transaction with the program's parameters: read committed, record versions, no wait.
// It starts on first use and can end by commit, rollback or either of their retaining forms.
class Transaction : public ConnectionListener {
public:
    explicit Transaction(Connection& connection);
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Connection& connection() const { return m_connection; }

    void start();
    bool isActive() const { return m_handle != nullptr; }
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // The server handle, starting the transaction when it is not active.
    Firebird::ITransaction* handle();

    void addListener(TransactionListener* listener);
    void removeListener(TransactionListener* listener);

    // Datasets report their opening and closing: when the last open dataset closes, the
    // transaction ends by rollback with retaining (its default ending when unused).
    void datasetOpened();
    void datasetClosed();
    int openDatasets() const { return m_openDatasets; }

    void connectionClosing() override;

private:
    void notifyEnding();

    Connection& m_connection;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<TransactionListener*> m_listeners;
    int m_openDatasets = 0;
};

// Commits at the end of its scope unless an exception is in flight, in which case it rolls
// back. For work done in a transaction of its own (tools, upgrades, tests).
class ScopedTransaction {
public:
    explicit ScopedTransaction(Transaction& transaction);
    ~ScopedTransaction() noexcept(false);

private:
    Transaction& m_transaction;
    int m_exceptions;
};

} // namespace fb
