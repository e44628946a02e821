#pragma once

#include "store/DemoData.h"
#include "store/Patches.h"
#include "store/SqlScripts.h"
#include "store/dm1.h"
#include "store/fb/Connection.h"

#include <QTemporaryDir>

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
    DemoSummary FillDemo(const DemoOptions& options) {
        dm->CloseConnection();
        DemoSummary summary;
        {
            fb::Connection connection;
            connection.setParams(Params());
            connection.open();
            summary = FillDemoData(connection, options);
            connection.close();
        }
        dm->OpenConnection();
        return summary;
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
