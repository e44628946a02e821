#pragma once

#include "store/fb/Connection.h"

#include <functional>

namespace fb {

using LineHandler = std::function<void(const QString& line)>;

// The server's service manager: backup and restore with verbose output, line by line.
// A database "host:path" is served by that host's manager; a local path by the embedded engine.
// A failure of the job (also one the server reports after the output) throws fb::Error. One
// object may run on a worker thread: it shares nothing with the program's connection.
class Service {
public:
    explicit Service(ConnectionParams params);

    // Writes a backup of params().database to `backupFile` (a path as the server sees it),
    // ignoring transactions in limbo.
    void backup(const QString& backupFile, const LineHandler& onLine) const;
    // Restores `backupFile` into params().database with every page filled; `replace`
    // overwrites an existing file, otherwise an existing file makes the restore fail. A backup
    // file that ends early fails too.
    void restore(const QString& backupFile, bool replace, const LineHandler& onLine) const;

    const ConnectionParams& params() const { return m_params; }

    // "host:path" → ("host", "path"); a local path → ("", path).
    static std::pair<QString, QString> splitServer(const QString& database);

private:
    void run(const QByteArray& startBuffer, const LineHandler& onLine) const;

    ConnectionParams m_params;
};

} // namespace fb
