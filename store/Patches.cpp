#include "store/Patches.h"

#include "store/ErrorsF.h"
#include "store/dm1.h"
#include "store/fb/Error.h"
#include "store/fb/Statement.h"
#include "ui/Interaction.h"

#include <QSet>

namespace {

const QString kStepDone = QStringLiteral("Wykonuje aktualizacje bazy danych nr: ");
const QString kStepFailed = QStringLiteral("Wystąpił błąd w trakcie aktualizacji nr: ");

class UpgradeRun {
public:
    UpgradeRun(TDM& dm, const UpgradeOptions& options) : m_dm(dm), m_options(options) {}

    UpgradeResult run(const QVector<sqlscripts::Package>& packages);

private:
    void ensurePatchTable();
    bool readApplied();
    void runPackage(const sqlscripts::Package& package);
    bool execute(const sqlscripts::ScriptStatement& statement);
    void record();
    int readMaxTemplateId();
    void add(int kind, const QString& text) { m_result.entries.push_back({kind, text}); }
    void restartTransaction(bool commit);

    TDM& m_dm;
    UpgradeOptions m_options;
    UpgradeResult m_result;
    QSet<int> m_applied;
    int m_package = 0;
    int m_step = 0;
    int m_maxTemplateId = 0;
};

void UpgradeRun::restartTransaction(bool commit) {
    try {
        if (commit)
            m_dm.Ibt.commit();
        else
            m_dm.Ibt.rollback();
    } catch (const fb::Error&) {
        try {
            m_dm.Ibt.rollback();
        } catch (const fb::Error&) {
        }
    }
    m_dm.Ibt.start();
}

void UpgradeRun::ensurePatchTable() {
    try {
        fb::queryValue(m_dm.Ibt, QStringLiteral("select count(1) from km_patc"));
        return;
    } catch (const fb::Error&) {
    }
    try {
        fb::executeSql(
            m_dm.Ibt,
            QStringLiteral(
                "CREATE TABLE km_PATC\n(ID\tINTEGER NOT NULL, DATA Date, PRIMARY KEY (ID) )"),
            {}, fb::ParamMode::Raw);
    } catch (const fb::Error& error) {
        m_result.errors = true;
        if (m_options.interactive)
            ShowError(QStringLiteral("Błąd utworzenia tabeli update. "), error.message());
        else
            add(2, QStringLiteral("Błąd utworzenia tabeli update. ") + error.message());
    }
    restartTransaction(true);
}

bool UpgradeRun::readApplied() {
    // A transaction of its own: the set is what the database held when the run started.
    fb::Transaction own(m_dm.DB);
    try {
        fb::Statement query(m_dm.DB, own);
        query.prepare(QStringLiteral("select ID from km_patc"));
        query.execute();
        while (query.fetch())
            m_applied.insert(query.value(0).toInt());
        query.closeCursor();
        own.commit();
        return true;
    } catch (const fb::Error& error) {
        m_result.errors = true;
        add(2, kStepFailed + QStringLiteral("0/0 ") + error.message());
        return false;
    }
}

int UpgradeRun::readMaxTemplateId() {
    TWIbQuery* qr = m_dm.Qr;
    qr->Close();
    qr->ClearSql();
    qr->AddSqlLine(QStringLiteral("select max(id) as maxid from km_druk "));
    qr->Open();
    const int maxId = qr->FieldByName(QStringLiteral("MAXID"))->AsInteger();
    qr->Close();
    return maxId;
}

bool UpgradeRun::execute(const sqlscripts::ScriptStatement& statement) {
    if (m_result.declined)
        return false;
    if (!m_result.confirmed) {
        if (m_options.interactive &&
            !AskYesNo(
                QStringLiteral("Program wykona automatyczną aktualizacje bazy danych. Wykonać?"))) {
            m_result.declined = true;
            return false;
        }
        m_result.confirmed = true;
    }
    ++m_step;
    const QString sql = sqlscripts::fillPlaceholders(statement.sql, m_maxTemplateId);
    const QString where = QString::number(m_package) + QLatin1Char('/') + QString::number(m_step);
    try {
        sqlscripts::executeStatement(m_dm.Ibt, statement, sql);
        // Metadata changes become visible to the next statements only when committed.
        if (sqlscripts::isDdl(sql))
            m_dm.Ibt.commitRetaining();
        add(0, kStepDone + where);
        return true;
    } catch (const std::exception& error) {
        restartTransaction(false);
        add(2, kStepFailed + where + QLatin1Char(' ') + ErrorText(error));
        m_result.errors = true;
        return false;
    }
}

void UpgradeRun::record() {
    const QString number = QString::number(m_package);
    try {
        fb::executeSql(m_dm.Ibt, QStringLiteral("insert into km_patc (id,data) values\n(") +
                                     number + QStringLiteral(",'") +
                                     m_options.today.toString(QStringLiteral("yyyy-MM-dd")) +
                                     QStringLiteral("')"));
        m_dm.Ibt.commit();
        m_dm.Ibt.start();
        add(0, QStringLiteral("Pakiet ") + kStepDone + number);
    } catch (const fb::Error& error) {
        // An unrecorded package keeps nothing: it runs again at the next start.
        restartTransaction(false);
        add(2,
            QStringLiteral("Pakiet ") + kStepFailed + number + QLatin1Char(' ') + error.message());
        m_result.errors = true;
    }
}

void UpgradeRun::runPackage(const sqlscripts::Package& package) {
    m_package = package.number;
    m_step = 0;
    if (package.usesMaxTemplateId()) {
        try {
            m_maxTemplateId = readMaxTemplateId();
        } catch (const std::exception& error) {
            add(2, kStepFailed + QString::number(m_package) + QStringLiteral("/0 ") +
                       ErrorText(error));
            m_result.errors = true;
            return;
        }
    }
    for (const sqlscripts::ScriptStatement& statement : package.statements)
        if (!execute(statement))
            return;
    if (!m_result.declined)
        record();
}

UpgradeResult UpgradeRun::run(const QVector<sqlscripts::Package>& packages) {
    if (!m_dm.DB.isOpen())
        return m_result;
    ensurePatchTable();
    // Without the list of applied packages nothing can be run safely; the failure is reported.
    if (readApplied()) {
        for (const sqlscripts::Package& package : packages)
            if (!m_applied.contains(package.number))
                runPackage(package);
    }

    if (!m_options.interactive)
        return m_result;
    if (m_result.errors)
        ShowError(QStringLiteral("Wystąpiły błędy podczas aktualizacji!!!"));
    {
        TErrorsF report;
        report.setWindowTitle(QStringLiteral("Wykonane aktualizacje"));
        for (const UpgradeEntry& entry : m_result.entries)
            report.Add(entry.kind, entry.text);
        report.ShowModal();
    }
    if (m_result.confirmed)
        ShowInfo(QStringLiteral("Program zostanie zamknięty. Proszę uruchomić ponownie."));
    return m_result;
}

} // namespace

UpgradeResult RunUpgradePackages(TDM& dm, const QVector<sqlscripts::Package>& packages,
                                 const UpgradeOptions& options) {
    UpgradeRun run(dm, options);
    return run.run(packages);
}

UpgradeResult RunUpgradesUnattended(TDM& dm) {
    UpgradeOptions options;
    options.interactive = false;
    return RunUpgradePackages(dm, sqlscripts::packages(), options);
}

bool RunUpgrades(TDM& dm) {
    QVector<sqlscripts::Package> packages;
    try {
        packages = sqlscripts::packages();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Wystąpiły błędy podczas aktualizacji!!!"), ErrorText(error));
        return false;
    }
    return RunUpgradePackages(dm, packages).confirmed;
}
