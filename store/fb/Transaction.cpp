#include "store/fb/Transaction.h"

#include <exception>

namespace fb {

using namespace Firebird;

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    m_connection.addListener(this);
}

Transaction::~Transaction() {
    try {
        if (m_handle)
            rollback();
    } catch (const Error&) {
    }
    m_connection.removeListener(this);
}

void Transaction::start() {
    if (m_handle)
        return;
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    IAttachment* attachment = m_connection.attachment();
    guarded([&](ThrowStatusWrapper& st) {
        m_handle = attachment->startTransaction(&st, sizeof(tpb), tpb);
    });
}

ITransaction* Transaction::handle() {
    start();
    return m_handle;
}

void Transaction::notifyEnding() {
    const auto listeners = m_listeners;
    for (TransactionListener* listener : listeners)
        listener->transactionEnding();
}

void Transaction::commit() {
    if (!m_handle)
        return;
    notifyEnding();
    guarded([&](ThrowStatusWrapper& st) { m_handle->commit(&st); });
    m_handle = nullptr;
}

void Transaction::commitRetaining() {
    if (!m_handle)
        return;
    guarded([&](ThrowStatusWrapper& st) { m_handle->commitRetaining(&st); });
}

void Transaction::rollback() {
    if (!m_handle)
        return;
    notifyEnding();
    ITransaction* handle = m_handle;
    m_handle = nullptr;
    guarded([&](ThrowStatusWrapper& st) { handle->rollback(&st); });
}

void Transaction::rollbackRetaining() {
    if (!m_handle)
        return;
    guarded([&](ThrowStatusWrapper& st) { m_handle->rollbackRetaining(&st); });
}

void Transaction::addListener(TransactionListener* listener) {
    m_listeners.push_back(listener);
}

void Transaction::removeListener(TransactionListener* listener) {
    std::erase(m_listeners, listener);
}

void Transaction::datasetOpened() {
    ++m_openDatasets;
}

void Transaction::datasetClosed() {
    if (m_openDatasets > 0 && --m_openDatasets == 0 && m_handle) {
        try {
            rollbackRetaining();
        } catch (const Error&) {
            // The connection may already be gone; nothing is pending then.
        }
    }
}

void Transaction::connectionClosing() {
    if (!m_handle)
        return;
    try {
        rollback();
    } catch (const Error&) {
        m_handle = nullptr;
    }
}

ScopedTransaction::ScopedTransaction(Transaction& transaction)
    : m_transaction(transaction), m_exceptions(std::uncaught_exceptions()) {
    m_transaction.start();
}

ScopedTransaction::~ScopedTransaction() noexcept(false) {
    if (std::uncaught_exceptions() > m_exceptions) {
        try {
            m_transaction.rollback();
        } catch (const Error&) {
        }
        return;
    }
    m_transaction.commit();
}

} // namespace fb
