// The database's own work: items inserted one by one into a growing document (each insert
// completes the item, issues stock and rebuilds the VAT summary and the header totals), and
// the upgrade run on a fresh base database.
#include "store/Patches.h"
#include "store/SqlScripts.h"
#include "store/dm1.h"
#include "store/fb/Statement.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

fb::ConnectionParams local(const QString& path) {
    fb::ConnectionParams params;
    params.database = path;
    return params;
}

// A base database and an upgraded one, made once per run and copied by each benchmark.
struct Prepared {
    QTemporaryDir dir;
    QString base = dir.path() + QStringLiteral("/base.fdb");
    QString upgraded = dir.path() + QStringLiteral("/upgraded.fdb");

    Prepared() {
        TDM::SetProgramFolder(dir.path());
        sqlscripts::createBaseDatabase(local(base));
        QFile::copy(base, upgraded);
        TDM dm;
        dm.DB.setParams(local(upgraded));
        dm.DB.open();
        if (RunUpgradesUnattended(dm).errors)
            throw std::runtime_error("the upgrade failed");
        dm.CloseConnection();
    }

    QString copy(const QString& source, const QString& name) const {
        const QString target = dir.path() + QLatin1Char('/') + name;
        QFile::remove(target);
        QFile::copy(source, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
};

Prepared& prepared() {
    static Prepared instance;
    return instance;
}

// A document of a net-based VAT invoice type that issues stock, and five stock items with
// different rates, so the VAT summary has several rows.
class GrowingDocument {
public:
    GrowingDocument() : m_transaction(m_connection) {
        m_connection.setParams(
            local(prepared().copy(prepared().upgraded, QStringLiteral("items.fdb"))));
        m_connection.open();
        m_transaction.start();
        fb::executeSql(m_transaction,
                       QStringLiteral("insert into km_maga (id, logo) values (1, 'MAG')"));
        fb::executeSql(m_transaction,
                       QStringLiteral("insert into km_firm (id, nazwa) values (1, 'Klient')"));
        const char* rates[] = {"23, 'N', 'N', 'N'", "8, 'N', 'N', 'N'", "5, 'N', 'N', 'N'",
                               "0, 'T', 'N', 'N'", "0, 'N', 'N', 'T'"};
        for (int i = 0; i < 5; ++i)
            fb::executeSql(
                m_transaction,
                QStringLiteral(
                    "insert into km_kart (id, kmmaga_id, symbol, nazwa, rodzaj, vat, vatzw, vatnp, "
                    "vatoo, cenan1, cenanmin, stan) values (%1, 1, 'S%1', 'Towar %1', 'T', %2, "
                    "12.34, 10, 1000000)")
                    .arg(i + 1)
                    .arg(QString::fromLatin1(rates[i])));
        fb::executeSql(m_transaction,
                       QStringLiteral("insert into km_dokh (id, typ, kmfirm_id) values (1, 1, 1)"));
        m_transaction.commitRetaining();
        m_insert = std::make_unique<fb::Statement>(m_connection, m_transaction);
        m_insert->prepare(QStringLiteral("insert into km_dokp (id, kmdokh_id, kmkart_id, ilosc, "
                                         "rabat) values (0, 1, :kart, :ilosc, :rabat)"));
    }
    ~GrowingDocument() {
        m_insert.reset();
        m_transaction.commit();
        m_connection.close();
    }

    // As the items editor does: post the item, then commit with retaining.
    void addItem() {
        m_insert->setParam(QStringLiteral("kart"), m_count % 5 + 1);
        m_insert->setParam(QStringLiteral("ilosc"), 1.0 + m_count % 7);
        m_insert->setParam(QStringLiteral("rabat"), double(m_count % 3 * 5));
        m_insert->execute();
        m_transaction.commitRetaining();
        ++m_count;
    }
    int count() const { return m_count; }

private:
    fb::Connection m_connection;
    fb::Transaction m_transaction;
    std::unique_ptr<fb::Statement> m_insert;
    int m_count = 0;
};

// Time of one item insert into a document that already holds range(0) items.
void BM_ItemInsertIntoDocumentOf(benchmark::State& state) {
    GrowingDocument document;
    while (document.count() < state.range(0))
        document.addItem();
    for (auto _ : state)
        document.addItem();
    state.counters["items"] = document.count();
}
BENCHMARK(BM_ItemInsertIntoDocumentOf)
    ->Arg(0)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// 1 000 items inserted one by one into one document; the counter is the mean per item.
void BM_Insert1000ItemsOneByOne(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<GrowingDocument>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i)
            document->addItem();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_item"] = seconds * 1000.0 / (1000.0 * double(state.iterations()));
}
BENCHMARK(BM_Insert1000ItemsOneByOne)->Iterations(1)->Unit(benchmark::kSecond);

// Every package applied to a fresh base database, unattended.
void BM_UpgradeFreshBaseDatabase(benchmark::State& state) {
    int packages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dm = std::make_unique<TDM>();
        dm->DB.setParams(local(prepared().copy(prepared().base, QStringLiteral("upgrade.fdb"))));
        dm->DB.open();
        const QVector<sqlscripts::Package> all = sqlscripts::packages();
        packages = all.size();
        UpgradeOptions options;
        options.interactive = false;
        state.ResumeTiming();
        const UpgradeResult result = RunUpgradePackages(*dm, all, options);
        state.PauseTiming();
        if (result.errors)
            state.SkipWithError("the upgrade failed");
        dm->CloseConnection();
        dm.reset();
        state.ResumeTiming();
    }
    state.counters["packages"] = packages;
}
BENCHMARK(BM_UpgradeFreshBaseDatabase)->Iterations(5)->Unit(benchmark::kMillisecond);

// The base schema installed on a new database file (what tavo-db create does).
void BM_CreateBaseDatabase(benchmark::State& state) {
    const QString path = prepared().dir.path() + QStringLiteral("/create.fdb");
    for (auto _ : state) {
        QFile::remove(path);
        sqlscripts::createBaseDatabase(local(path));
    }
}
BENCHMARK(BM_CreateBaseDatabase)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
