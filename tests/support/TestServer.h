#pragma once

#include "store/fb/Connection.h"

#include <QString>

// The Firebird server that scripts/services starts, as its settings file
// (scripts/services.d/firebird.ini) describes it: address, SYSDBA password and the folder on the
// server where tests keep their databases. Each object has a folder of its own there, which
// the server's user may write and which goes away with the object.
class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // The server answers and the folder could be made (scripts/services start does both).
    bool available() const { return m_available; }
    const QString& host() const { return m_host; }
    const QString& password() const { return m_password; }
    // A file of this object's folder, as the server (and this machine) sees it.
    QString path(const QString& name) const;
    // "host:path" of that file.
    QString database(const QString& name) const;
    // SYSDBA with the server's password on database(name).
    fb::ConnectionParams params(const QString& name) const;
    // A copy of the upgraded test database in the folder, handed to the server's user;
    // returns database(name).
    QString preparedDatabase(const QString& name);
    // Gives a file this process wrote in the folder to the server's user.
    void handOver(const QString& path) const;

private:
    QString m_host;
    QString m_password;
    QString m_folder;
    bool m_available = false;
};
