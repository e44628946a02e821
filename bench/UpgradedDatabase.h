#pragma once

#include "store/DemoData.h"
#include "store/Patches.h"
#include "store/SqlScripts.h"
#include "store/dm1.h"
#include "store/fb/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <stdexcept>

// What the benchmarks of windows and documents start from: a database made by the base schema
// and every upgrade package, in a temporary program folder, with a data module connected to it.
struct UpgradedDatabase {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;

    UpgradedDatabase() {
        TDM::SetProgramFolder(dir.path());
        sqlscripts::createBaseDatabase(Params());
        dm = std::make_unique<TDM>();
        dm->OpenConnection();
        if (RunUpgradesUnattended(*dm).errors)
            throw std::runtime_error("the upgrade failed");
    }

    // Fills the database with demo data through a connection of its own, as tavo-db demo does:
    // the data module's connection, which ran the upgrades, makes every insert of the fill slower
    // as it goes. The data module is connected again afterwards.
    // A year of 100 000 documents takes minutes to fill: with TAVO_BENCH_CACHE naming a folder,
    // a filled database is kept there and copied on the next run with the same options (empty
    // the folder after a change of the schema or of the demo data).
    DemoSummary FillDemo(const DemoOptions& options) {
        dm->CloseConnection();
        DemoSummary summary;
        const QString cached = CachedFill(options);
        if (!cached.isEmpty() && ReadCachedFill(cached, summary)) {
            QFile::remove(Params().database);
            if (!QFile::copy(cached + QStringLiteral(".fdb"), Params().database))
                throw std::runtime_error("the cached demo database cannot be copied");
        } else {
            fb::Connection connection;
            connection.setParams(Params());
            connection.open();
            summary = FillDemoData(connection, options);
            connection.close();
            if (!cached.isEmpty())
                WriteCachedFill(cached, summary);
        }
        dm->OpenConnection();
        return summary;
    }

    // The cache entry (without extension) of a fill, empty without TAVO_BENCH_CACHE.
    static QString CachedFill(const DemoOptions& options) {
        const QString folder = qEnvironmentVariable("TAVO_BENCH_CACHE");
        if (folder.isEmpty())
            return {};
        QDir().mkpath(folder);
        return QStringLiteral("%1/demo-%2-%3-%4-%5")
            .arg(folder)
            .arg(options.documents)
            .arg(options.customers)
            .arg(options.items)
            .arg(options.today.toString(Qt::ISODate));
    }

    static bool ReadCachedFill(const QString& entry, DemoSummary& summary) {
        QFile counts(entry + QStringLiteral(".txt"));
        if (!QFile::exists(entry + QStringLiteral(".fdb")) || !counts.open(QIODevice::ReadOnly))
            return false;
        QTextStream in(&counts);
        in >> summary.customers >> summary.items >> summary.documents >> summary.documentItems >>
            summary.payments;
        return in.status() == QTextStream::Ok;
    }

    void WriteCachedFill(const QString& entry, const DemoSummary& summary) const {
        QFile::remove(entry + QStringLiteral(".fdb"));
        QFile counts(entry + QStringLiteral(".txt"));
        if (!QFile::copy(Params().database, entry + QStringLiteral(".fdb")) ||
            !counts.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QTextStream(&counts) << summary.customers << ' ' << summary.items << ' ' << summary.documents
                             << ' ' << summary.documentItems << ' ' << summary.payments << '\n';
    }

    // The connection parameters of the database file.
    fb::ConnectionParams Params() const {
        fb::ConnectionParams params;
        params.database = dir.path() + QStringLiteral("/tesvan.fdb");
        return params;
    }
};

// The demo data of the benchmarks on a year of documents: 400 customers and stock items, and
// as many documents as TAVO_BENCH_DOCUMENTS says (`documents` without it), up to `today`.
inline DemoOptions YearOfDemoDocuments(int documents, const QDate& today) {
    DemoOptions options;
    options.documents = qEnvironmentVariableIntValue("TAVO_BENCH_DOCUMENTS");
    if (options.documents <= 0)
        options.documents = documents;
    options.customers = 400;
    options.items = 400;
    options.today = today;
    return options;
}
