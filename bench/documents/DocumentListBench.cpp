// The documents list on a year of demo documents (100 000 unless TAVO_BENCH_DOCUMENTS says
// otherwise, about 8 000 a month): opening the window on the working month and showing its first
// screen beside the engine's own time for the list query's first 50 rows, the same with every
// month, the totals of the whole year beside the row-by-row sums, and copying a document of 200
// items.
#include "bench/AcceptingPerson.h"
#include "bench/UpgradedDatabase.h"
#include "bench/WindowBenchMain.h"
#include "documents/DocumentChanges.h"
#include "documents/DocumentListQuery.h"
#include "documents/ListaDokumentow.h"
#include "lists/AfterPaint.h"
#include "store/dm1.h"
#include "store/fb/Statement.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QDate kToday(2024, 12, 31);
const QDate kWorkingDate(2024, 6, 15);

struct BenchDatabase : UpgradedDatabase {
    int documents = 0;
    int longDocument = 0;

    BenchDatabase() {
        documents = FillDemo(YearOfDemoDocuments(100000, kToday)).documents;
        dm->SetWorkingDate(kWorkingDate);
        fb::executeSql(dm->Ibt, QStringLiteral("update km_kart set stan = 1000000"));
        longDocument = fb::insertReturningId(
            dm->Ibt, QStringLiteral("km_dokh"),
            {{QStringLiteral("ID"), 0},
             {QStringLiteral("TYP"), 1},
             {QStringLiteral("KMFIRM_ID"),
              fb::queryValue(dm->Ibt, QStringLiteral("select min(id) from km_firm where id > 0"))},
             {QStringLiteral("DATA"), kWorkingDate.startOfDay()},
             {QStringLiteral("DATASP"), kWorkingDate.startOfDay()},
             {QStringLiteral("TERMIN"), kWorkingDate.addDays(14).startOfDay()}});
        fb::executeSql(
            dm->Ibt,
            QStringLiteral("execute block as declare i integer = 1; declare k integer; begin "
                           "while (i <= 200) do begin "
                           "select first 1 skip (mod(:i, 50)) id from km_kart order by id into :k; "
                           "insert into km_dokp (id, kmdokh_id, kmkart_id, ilosc) values "
                           "(0, %1, :k, 1 + mod(:i, 7)); i = i + 1; end end")
                .arg(longDocument),
            {}, fb::ParamMode::Raw);
        dm->Ibt.commitRetaining();
    }
};

BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

DocumentListFilter filterOf(const QString& month) {
    DocumentListFilter filter;
    filter.year = QString::number(kWorkingDate.year());
    filter.month = month;
    filter.workingDate = kWorkingDate;
    return filter;
}

// The window as a person sees it: a usual size, shown, until its first screen of rows has been
// painted (the totals are left to follow it). Returns when that was, on `clock`.
qint64 ShowAtScreenSize(TListaDokumentowF& list, const QElapsedTimer& clock) {
    std::optional<qint64> painted;
    const AfterPaint watcher(list.Grid->viewport(),
                             [&] { painted = clock.isValid() ? clock.nsecsElapsed() : 0; },
                             AfterPaint::Times::Once);
    list.resize(1000, 700);
    list.show();
    while (!painted)
        QApplication::processEvents();
    return *painted;
}

// The window opened on the working month: built, shown, its query run and the grid's first
// screen painted (its totals follow; the refresh below times them).
void BM_ListOpenOnMonth(benchmark::State& state) {
    BenchDatabase& db = database();
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TListaDokumentowF list;
        state.SetIterationTime(static_cast<double>(ShowAtScreenSize(list, clock)) / 1e9);
        rows = list.ibqLista->RecordCount();
        QApplication::processEvents();
    }
    state.counters["documents"] = db.documents;
    state.counters["rows_fetched"] = rows;
}
BENCHMARK(BM_ListOpenOnMonth)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// In the open window: `change` (which refreshes the list) timed until the grid's first screen
// has been painted, then the totals that follow it as their own figure; `restore` runs untimed
// after each iteration.
void TimeRefresh(benchmark::State& state, const std::function<void(TListaDokumentowF&)>& change,
                 const std::function<void(TListaDokumentowF&)>& restore = {}) {
    database();
    TListaDokumentowF list;
    ShowAtScreenSize(list, QElapsedTimer());
    double totals = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        change(list);
        list.Grid->viewport()->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        clock.restart();
        list.ShowTotals();
        totals += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        if (restore) {
            restore(list);
            list.ShowTotals();
            QApplication::processEvents();
        }
    }
    state.counters["totals_ms"] = totals / static_cast<double>(state.iterations());
}

// The open window shown again on the working month: its query and the grid's first screen
// painted (what the window adds to the engine's first rows, without building its widgets).
void BM_ListRefreshMonth(benchmark::State& state) {
    TimeRefresh(state, [](TListaDokumentowF& list) { list.Refresh(); });
}
BENCHMARK(BM_ListRefreshMonth)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// Building the window alone, without showing it.
void BM_ListConstruct(benchmark::State& state) {
    database();
    for (auto _ : state)
        TListaDokumentowF list;
}
BENCHMARK(BM_ListConstruct)->Unit(benchmark::kMillisecond)->Iterations(5);

// "<Wszystkie>" chosen in the month selector of the open window: the first screen painted, and
// the totals of the whole year.
void BM_ListEveryMonth(benchmark::State& state) {
    TimeRefresh(
        state, [](TListaDokumentowF& list) { list.cbMiesiac->setCurrentIndex(0); },
        [](TListaDokumentowF& list) { list.cbMiesiac->setCurrentIndex(kWorkingDate.month()); });
}
BENCHMARK(BM_ListEveryMonth)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The engine alone: the list query's first 50 rows.
void engineFirstRows(benchmark::State& state, const DocumentListFilter& filter) {
    TDM& dm = *database().dm;
    for (auto _ : state) {
        fb::Statement statement(dm.DB, dm.Ibt);
        statement.prepare(DocumentListSql(filter).join(QLatin1Char('\n')));
        statement.execute();
        for (int i = 0; i < 50 && statement.fetch(); ++i)
            benchmark::DoNotOptimize(statement.value(0));
        statement.closeCursor();
    }
}
void BM_EngineFirst50RowsMonth(benchmark::State& state) {
    engineFirstRows(state, filterOf(QStringLiteral("%1").arg(kWorkingDate.month(), 2, 10, QLatin1Char('0'))));
}
BENCHMARK(BM_EngineFirst50RowsMonth)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_EngineFirst50RowsEveryMonth(benchmark::State& state) {
    engineFirstRows(state, filterOf(QString()));
}
BENCHMARK(BM_EngineFirst50RowsEveryMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

// The totals panel's statement for the whole year, checked against the sums of its rows.
void BM_TotalsOfYear(benchmark::State& state) {
    TDM& dm = *database().dm;
    const DocumentListFilter year = filterOf(QString());
    double totals[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        fb::Statement statement(dm.DB, dm.Ibt);
        statement.prepare(DocumentTotalsSql(year));
        statement.execute();
        statement.fetch();
        for (int i = 0; i < 4; ++i)
            totals[i] = statement.value(i).toDouble();
        statement.closeCursor();
    }
    fb::Statement rows(dm.DB, dm.Ibt);
    rows.prepare(DocumentListSql(year).join(QLatin1Char('\n')));
    rows.execute();
    const char* names[4] = {"SUMAN", "SUMAV", "SUMAB", "SALDO"};
    qint64 cents[4] = {0, 0, 0, 0};
    while (rows.fetch()) {
        if (rows.value(QStringLiteral("RODZAJ")).toString().contains(QLatin1Char('W')))
            continue;
        for (int i = 0; i < 4; ++i)
            cents[i] += std::llround(rows.value(QString::fromLatin1(names[i])).toDouble() * 100);
    }
    bool equal = true;
    for (int i = 0; i < 4; ++i)
        equal = equal && std::llround(totals[i] * 100) == cents[i];
    if (!equal)
        state.SkipWithError("the totals differ from the sums of the rows");
    state.counters["brutto"] = totals[2];
}
BENCHMARK(BM_TotalsOfYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Kopiuj" of a document of 200 items (header and items; the copy removed between runs).
void BM_CopyTwoHundredItems(benchmark::State& state) {
    BenchDatabase& db = database();
    TDM& dm = *db.dm;
    auto itemCount = [&dm](int document) {
        return fb::queryValue(dm.Ibt, QStringLiteral("select count(*) from km_dokp where kmdokh_id = :d"),
                              {{QStringLiteral("d"), document}})
            .toInt();
    };
    for (auto _ : state) {
        const DocumentCopyResult copy = CopyDocument(dm, db.longDocument);
        state.PauseTiming();
        if (copy.id <= 0) {
            state.SkipWithError(("the document was not copied: " + copy.error).toUtf8().constData());
            return;
        }
        const int items = itemCount(copy.id);
        if (items != 200) {
            const int source = itemCount(db.longDocument);
            state.SkipWithError(QStringLiteral("the copy has %1 items of %2").arg(items).arg(source).toUtf8().constData());
            return;
        }
        fb::executeSql(dm.Ibt, QStringLiteral("delete from km_dokh where id = :d"),
                       {{QStringLiteral("d"), copy.id}});
        dm.Ibt.commitRetaining();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyTwoHundredItems)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    AcceptingPerson person;
    ui::setPerson(&person);
    return RunWindowBenchmarks(argc, argv, [] {
        database().dm.reset();
        ui::setPerson(nullptr);
    });
}
