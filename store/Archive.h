#pragma once

#include "store/fb/Service.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Backup ("archiwum") and restore of a database through the service manager of the server that
// holds it (the embedded engine for a local path). A restore never destroys the only good copy:
// it restores beside the database and puts the new copy in place only after the service
// succeeded.
namespace archive {

// A service job, given the handler of its output lines.
using ServiceJob = std::function<void(const fb::LineHandler& onLine)>;

// Runs `job` on a worker thread while this thread's event loop goes on (a window stays
// responsive and repaints); the output lines reach `onLine` on this thread, in order. Returns
// when the job has ended: nothing on success, the service's message on failure.
std::optional<QString> RunServiceJob(const ServiceJob& job, const fb::LineHandler& onLine);

// A database name without a server: a local file, served by the embedded engine.
bool IsLocal(const QString& database);

// The server and the path a database name stands for, as the administration window shows
// them: the part before the first colon is the server when it is longer than two characters
// ("127.0.0.1:C:\db\tesvan.fdb"); otherwise (a drive letter, a local path) the server is the
// local computer "127.0.0.1" and the path the whole name.
struct DatabaseLocation {
    QString server;
    QString path;
};
DatabaseLocation SplitDatabaseName(const QString& database);

// "Archiwum Tavo (yyyy-mm-dd hhnn).fbk"
QString DefaultBackupName(const QDateTime& now);

// A name beside `path` (a local or a server path, "/" or "\" separated) carrying the moment:
// "<folder>/<name>-yyyy-MM-dd-hhmmss.<extension>".
QString DatedSibling(const QString& path, const QDateTime& now);

// Writes a backup of `source.database` into `backupFile` (a path as that server sees it).
std::optional<QString> BackupDatabase(const fb::ConnectionParams& source, const QString& backupFile,
                                      const fb::LineHandler& onLine);

// Restores `backupFile` into a database that must not exist yet (the service refuses an existing
// one). A local file the failed service left behind is removed.
std::optional<QString> RestoreNewDatabase(const fb::ConnectionParams& target, const QString& backupFile,
                                          const fb::LineHandler& onLine);

struct RestoreOutcome {
    std::optional<QString> error;  // the service's message; nothing changed then
    // Where the restored data are: the target itself, or for a server (where the program cannot
    // move files) the database under its new dated name.
    QString database;
    // A local target that existed: its old file kept under a dated name.
    QString previousCopy;
    bool ok() const { return !error; }
    bool movedToNewName(const fb::ConnectionParams& target) const { return ok() && database != target.database; }
};

// Replaces `target.database` by the contents of `backupFile`. A local database is restored into
// a new file beside it; after the service succeeded the old file is kept as a dated copy and
// the new one takes its name. A server database is restored under a new dated name on that
// server, and the old one stays as it is. The caller's connection to the target must be closed.
RestoreOutcome RestoreDatabase(const fb::ConnectionParams& target, const QString& backupFile,
                               const QDateTime& now, const fb::LineHandler& onLine);

// After a restore under a new name: a connection file whose database is `oldDatabase` is made
// to name `newDatabase`. True when it did so.
bool RepointConnectionFile(const QString& connectionFile, const QString& oldDatabase,
                           const QString& newDatabase);

} // namespace archive
