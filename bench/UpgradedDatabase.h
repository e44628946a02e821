#pragma once

#include "store/Patches.h"
#include "store/SqlScripts.h"
#include "store/dm1.h"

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

    // The connection parameters of the database file.
    fb::ConnectionParams Params() const {
        fb::ConnectionParams params;
        params.database = dir.path() + QStringLiteral("/tesvan.fdb");
        return params;
    }
};
