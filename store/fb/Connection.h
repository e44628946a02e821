#pragma once

#include "store/fb/Api.h"

#include <QString>

#include <vector>

namespace fb {

class Connection;

// Objects that hold server handles of a connection (transactions, statements) listen for its
// closing so that they give their handles back before the attachment goes away.
class ConnectionListener {
public:
    virtual ~ConnectionListener() = default;
    virtual void connectionClosing() = 0;
};

// What a connection needs; the connection file of the program fills it (see store/ConnectionFile).
struct ConnectionParams {
    QString database;  // a local path (embedded engine) or "host:path" (server)
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString charset = QStringLiteral("WIN1250");
    QString role;
};

// One attachment to a database, SQL dialect 1.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setParams(const ConnectionParams& params) { m_params = params; }
    const ConnectionParams& params() const { return m_params; }

    void open();
    void close();
    bool isOpen() const { return m_attachment != nullptr; }

    // Creates a new database file (dialect 1, default character set WIN1250) and leaves the
    // connection attached to it.
    void createDatabase(int pageSize = 8192, const QString& defaultCharset = "WIN1250");
    // Drops the attached database (tests and tools only).
    void dropDatabase();

    Firebird::IAttachment* attachment() const;
    void addListener(ConnectionListener* listener);
    void removeListener(ConnectionListener* listener);
    const Codec& codec() const { return m_codec; }
    static constexpr unsigned dialect = 1;

private:
    QByteArray buildDpb(bool forCreate, int pageSize, const QString& defaultCharset) const;

    ConnectionParams m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    Codec m_codec;
    std::vector<ConnectionListener*> m_listeners;
};

} // namespace fb
