#pragma once

#include "store/SqlScripts.h"

#include <QDate>
#include <QString>
#include <QVector>

class TDM;

// One line of the upgrade report: kind 0 for progress, 2 for an error.
struct UpgradeEntry {
    int kind = 0;
    QString text;
};

struct UpgradeResult {
    bool confirmed = false; // the operator agreed, so at least one statement was attempted
    bool declined = false;  // the operator refused; nothing was recorded
    bool errors = false;    // a statement, or the recording of a package, failed
    QVector<UpgradeEntry> entries;
};

struct UpgradeOptions {
    // Interactive runs ask before the first statement and show the report, the error message
    // and the restart message; unattended runs (tavo-db) only collect the report.
    bool interactive = true;
    QDate today = QDate::currentDate(); // the day recorded with each package
};

// The schema upgrade, run after every login and by "Aktualizacja bazy": applies the packages
// that km_patc does not list yet. Returns whether the program must end (the operator agreed,
// so the program asks to be restarted).
bool RunUpgrades(TDM& dm);

// The run without questions or windows (the database tool, benchmarks): the report is returned.
UpgradeResult RunUpgradesUnattended(TDM& dm);

// The same run over the given packages, in their order.
UpgradeResult RunUpgradePackages(TDM& dm, const QVector<sqlscripts::Package>& packages,
                                 const UpgradeOptions& options = {});
