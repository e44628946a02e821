#include "store/Archive.h"

#include "store/ConnectionFile.h"
#include "store/dm1.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace archive {

namespace {

// The job's failure as the operator should read it.
QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return ErrorText(error);
    } catch (...) {
        return QStringLiteral("Nieznany błąd usługi serwera.");
    }
}

} // namespace

std::optional<QString> RunServiceJob(const ServiceJob& job, const fb::LineHandler& onLine) {
    QObject relay;  // lives on this thread: the worker posts the lines to it
    std::exception_ptr failure;
    QThread* worker = QThread::create([&] {
        try {
            job([&relay, onLine](const QString& line) {
                QMetaObject::invokeMethod(
                    &relay, [onLine, line] {
                        if (onLine)
                            onLine(line);
                    },
                    Qt::QueuedConnection);
            });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    // Queued behind the lines the worker posted before it ended, so none is left behind.
    QObject::connect(worker, &QThread::finished, &relay, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    if (failure)
        return failureText(failure);
    return std::nullopt;
}

bool IsLocal(const QString& database) {
    return fb::Service::splitServer(database).first.isEmpty();
}

DatabaseLocation SplitDatabaseName(const QString& database) {
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon > 2)
        return {database.left(colon), database.mid(colon + 1)};
    return {QStringLiteral("127.0.0.1"), database};
}

QString DefaultBackupName(const QDateTime& now) {
    return QStringLiteral("Archiwum Tavo (%1).fbk").arg(now.toString(QStringLiteral("yyyy-MM-dd hhmm")));
}

QString DatedSibling(const QString& path, const QDateTime& now) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > slash + 1;
    const QString stem = hasExtension ? path.left(dot) : path;
    const QString extension = hasExtension ? path.mid(dot) : QString();
    return stem + now.toString(QStringLiteral("-yyyy-MM-dd-hhmmss")) + extension;
}

std::optional<QString> BackupDatabase(const fb::ConnectionParams& source, const QString& backupFile,
                                      const fb::LineHandler& onLine) {
    const fb::Service service(source);
    return RunServiceJob([&](const fb::LineHandler& lines) { service.backup(backupFile, lines); }, onLine);
}

std::optional<QString> RestoreNewDatabase(const fb::ConnectionParams& target, const QString& backupFile,
                                          const fb::LineHandler& onLine) {
    const fb::Service service(target);
    const bool leftBehindIsOurs = IsLocal(target.database) && !QFileInfo::exists(target.database);
    std::optional<QString> error =
        RunServiceJob([&](const fb::LineHandler& lines) { service.restore(backupFile, false, lines); }, onLine);
    if (error && leftBehindIsOurs)
        QFile::remove(target.database);
    return error;
}

RestoreOutcome RestoreDatabase(const fb::ConnectionParams& target, const QString& backupFile,
                               const QDateTime& now, const fb::LineHandler& onLine) {
    RestoreOutcome outcome;
    fb::ConnectionParams restored = target;
    if (!IsLocal(target.database)) {
        // The program cannot move files on the server: the restored data get a name of their own.
        restored.database = DatedSibling(target.database, now);
        outcome.error = RestoreNewDatabase(restored, backupFile, onLine);
        if (outcome.ok())
            outcome.database = restored.database;
        return outcome;
    }

    const QString path = target.database;
    restored.database = path + QStringLiteral(".przywracana");
    QFile::remove(restored.database);  // left behind by an interrupted restore
    outcome.error = RestoreNewDatabase(restored, backupFile, onLine);
    if (!outcome.ok())
        return outcome;

    if (QFileInfo::exists(path)) {
        const QString dated = DatedSibling(path, now);
        QString copy = dated;
        for (int n = 2; QFileInfo::exists(copy); ++n)
            copy = dated + QLatin1Char('.') + QString::number(n);
        QFile::setPermissions(restored.database, QFile::permissions(path));
        if (!QFile::rename(path, copy)) {
            QFile::remove(restored.database);
            outcome.error = QStringLiteral("Nie można zmienić nazwy pliku bazy danych \"%1\".").arg(path);
            return outcome;
        }
        outcome.previousCopy = copy;
    }
    if (!QFile::rename(restored.database, path)) {
        if (!outcome.previousCopy.isEmpty())
            QFile::rename(outcome.previousCopy, path);
        QFile::remove(restored.database);
        outcome.previousCopy.clear();
        outcome.error = QStringLiteral("Nie można zapisać przywróconej bazy danych jako \"%1\".").arg(path);
        return outcome;
    }
    outcome.database = path;
    return outcome;
}

bool RepointConnectionFile(const QString& connectionFile, const QString& oldDatabase,
                           const QString& newDatabase) {
    if (!QFileInfo::exists(connectionFile))
        return false;
    ConnectionFileValues values = ReadConnectionFile(connectionFile);
    if (values.database != oldDatabase)
        return false;
    values.database = newDatabase;
    return WriteConnectionFile(connectionFile, values);
}

} // namespace archive
