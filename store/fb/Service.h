#pragma once

#include "store/fb/Connection.h"

#include <functional>

namespace fb {

using LineHandler = std::function<void(const QString& line)>;

// The server's service manager: backup and restore with verbose output, line by line.
// A database "host:path" is served by that host's manager; a local path by the embedded engine.
class Service {
public:
    explicit Service(ConnectionParams params);

    // Writes a backup of params().database to `backupFile` (a path as the server sees it).
    void backup(const QString& backupFile, const LineHandler& onLine) const;
    // Restores `backupFile` into params().database; `replace` overwrites an existing file.
    void restore(const QString& backupFile, bool replace, const LineHandler& onLine) const;

    const ConnectionParams& params() const { return m_params; }

    // "host:path" → ("host", "path"); a local path → ("", path).
    static std::pair<QString, QString> splitServer(const QString& database);

private:
    void run(const QByteArray& startBuffer, const LineHandler& onLine) const;

    ConnectionParams m_params;
};

} // namespace fb
