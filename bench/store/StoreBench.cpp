// The data layer's costs: showing the first screen of a large list against fetching all of it,
// a generator round trip and a configuration read.
#include "store/dm1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int ListRows = 100000;

// One database for the whole run, with a 100 000-row customer-like table.
struct BenchDatabase {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;

    BenchDatabase() {
        TDM::SetProgramFolder(dir.path());
        fb::ConnectionParams params;
        params.database = dir.path() + QStringLiteral("/tesvan.fdb");
        fb::Connection creator;
        creator.setParams(params);
        creator.createDatabase();
        creator.close();
        dm = std::make_unique<TDM>();
        dm->OpenConnection();
        fb::executeSql(dm->Ibt, QStringLiteral(
            "create table km_firm (id integer not null primary key, symbol varchar(15), nazwa varchar(50), "
            "nazwa_cd varchar(50), nip varchar(15), kod varchar(10), miejscowosc varchar(30), ulica varchar(30), "
            "termin integer, rabat double precision)"));
        fb::executeSql(dm->Ibt, QStringLiteral(
            "create table km_conf (id integer not null primary key, vi integer default 0 not null, vc varchar(50), "
            "vc1 char(1), vfloat double precision, vdat date, cfg blob sub_type 1, block_delete char(1) default 'N' not null)"));
        fb::executeSql(dm->Ibt, QStringLiteral("create generator gen_km_firmid"));
        dm->Ibt.commit();
        fb::executeSql(dm->Ibt, QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into km_firm values (:i, 'S' || :i, 'Firma handlowa numer ' || :i, 'oddział', "
            "'123-456-78-90', '00-950', 'Warszawa', 'Marszałkowska ' || :i, 14, 0); i = i + 1; end end")
                                    .arg(ListRows),
                       {}, fb::ParamMode::Raw);
        fb::executeSql(dm->Ibt, QStringLiteral("insert into km_conf (id, vc) values (412, 'Firma')"));
        dm->Ibt.commit();
    }
};

BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

TWIbQuery* listQuery(TDM& dm) {
    auto* query = dm.NewQuery(&dm);
    query->AddSqlLine(QStringLiteral("select * from km_firm"));
    query->AddSqlLine(QStringLiteral("order by nazwa"));
    return query;
}

// What a list window does first: open and fetch the rows of one screen.
void BM_OpenListFirstScreen(benchmark::State& state) {
    TDM& dm = *database().dm;
    std::unique_ptr<TWIbQuery> query(listQuery(dm));
    for (auto _ : state) {
        query->Open();
        query->FetchMore(50);
        benchmark::DoNotOptimize(query->RecordCount());
        query->Close();
    }
}
BENCHMARK(BM_OpenListFirstScreen)->Unit(benchmark::kMillisecond);

// The engine alone fetching the same 50 rows, with no dataset around it.
void BM_EngineFetchFirstScreen(benchmark::State& state) {
    TDM& dm = *database().dm;
    fb::Statement statement(dm.DB, dm.Ibt);
    statement.prepare(QStringLiteral("select * from km_firm\norder by nazwa"));
    for (auto _ : state) {
        statement.execute();
        int rows = 0;
        while (rows < 50 && statement.fetch())
            ++rows;
        statement.closeCursor();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_EngineFetchFirstScreen)->Unit(benchmark::kMillisecond);

// Fetching every row, for comparison with the first screen.
void BM_OpenListFetchAll(benchmark::State& state) {
    TDM& dm = *database().dm;
    std::unique_ptr<TWIbQuery> query(listQuery(dm));
    for (auto _ : state) {
        query->Open();
        query->Last();
        benchmark::DoNotOptimize(query->RecordCount());
        query->Close();
    }
    state.SetItemsProcessed(state.iterations() * ListRows);
}
BENCHMARK(BM_OpenListFetchAll)->Unit(benchmark::kMillisecond);

void BM_NextGenValue(benchmark::State& state) {
    TDM& dm = *database().dm;
    for (auto _ : state)
        benchmark::DoNotOptimize(dm.NextGenValue(QStringLiteral("GEN_KM_FIRMID")));
}
BENCHMARK(BM_NextGenValue)->Unit(benchmark::kMicrosecond);

void BM_ReadParam(benchmark::State& state) {
    TDM& dm = *database().dm;
    for (auto _ : state)
        benchmark::DoNotOptimize(dm.ReadParam(412).vc);
}
BENCHMARK(BM_ReadParam)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    database().dm.reset();
    return 0;
}
