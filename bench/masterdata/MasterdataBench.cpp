// The master data windows on large tables: opening the customer list of 100 000 customers and
// showing its first screen, a quick search by typing in it (rows not fetched yet, and fetched),
// and the VAT rate change of a price list of 10 000 stock items.
#include "bench/AcceptingPerson.h"
#include "bench/UpgradedDatabase.h"
#include "bench/WindowBenchMain.h"
#include "masterdata/ListaFirm.h"
#include "masterdata/ListaKartotek.h"
#include "store/dm1.h"
#include "store/fb/Statement.h"
#include "ui/Interaction.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTableView>

#include <memory>

namespace {

constexpr int Customers = 100000;
constexpr int StockItems = 10000;

// One upgraded database for the run, with 100 000 customers (symbols K000001 ...) and 10 000
// stock items at the rates of before 2011.
struct BenchDatabase : UpgradedDatabase {

    BenchDatabase() {
        fb::executeSql(
            dm->Ibt,
            QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                           "insert into km_firm (id, symbol, nazwa, nip, kod, miejscowosc, ulica, "
                           "termin, platnikvat, typceny) "
                           "values (0, 'K' || lpad(cast(:i as varchar(6)), 6, '0'), 'Firma "
                           "handlowa numer ' || :i, '123-456-78-90', '00-950', "
                           "'Warszawa', 'Marszałkowska ' || :i, 14, 'T', 1); i = i + 1; end end")
                .arg(Customers),
            {}, fb::ParamMode::Raw);
        fb::executeSql(
            dm->Ibt,
            QStringLiteral("insert into km_maga (id, logo, nazwa) values (1, 'MAG', 'Główny')"));
        fb::executeSql(
            dm->Ibt,
            QStringLiteral(
                "execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into km_kart (id, kmmaga_id, symbol, nazwa, rodzaj, jm, vat, vatzw, vatnp, "
                "vatoo, stan) "
                "values (0, 1, 'T' || :i, 'Towar ' || :i, 'T', 'szt', 22, 'N', 'N', 'N', 0); "
                "i = i + 1; end end")
                .arg(StockItems),
            {}, fb::ParamMode::Raw);
        dm->Ibt.commitRetaining();
        ResetPrices();
    }

    // The price list before the change: every third item at 22 %, 7 % and 3 %.
    void ResetPrices() {
        fb::executeSql(
            dm->Ibt,
            QStringLiteral("update km_kart set zmvat = null, vat = case mod(id, 3) when 0 then 22 "
                           "when 1 then 7 else 3 end, "
                           "cenan1 = 100 + mod(id, 97), cenan2 = 90 + mod(id, 89), cenan3 = 0"));
        fb::executeSql(dm->Ibt,
                       QStringLiteral("update km_kart set cenab1 = cenan1 * (1 + vat / 100), "
                                      "cenab2 = cenan2 * (1 + vat / 100), cenab3 = 0"));
        dm->Ibt.commitRetaining();
    }
};

BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

std::unique_ptr<TListaFirmF> shownCustomerList() {
    auto list = std::make_unique<TListaFirmF>();
    list->resize(1200, 800);
    list->show();
    QApplication::processEvents();
    return list;
}

// The window made, its query opened and the rows of its first screen fetched and laid out.
void BM_CustomerListFirstScreen(benchmark::State& state) {
    database();
    for (auto _ : state) {
        std::unique_ptr<TListaFirmF> list = shownCustomerList();
        benchmark::DoNotOptimize(list->ibqLista->RecordCount());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["customers"] = Customers;
}
BENCHMARK(BM_CustomerListFirstScreen)->Unit(benchmark::kMillisecond);

// Typing "K09" in the symbol column: the list fetches rows until the first symbol that starts
// with it (row 90 000). Cold: right after opening; warm: all those rows already fetched.
void BM_CustomerQuickSearch(benchmark::State& state) {
    database();
    const bool warm = state.range(0) != 0;
    std::unique_ptr<TListaFirmF> list;
    for (auto _ : state) {
        state.PauseTiming();
        if (!list || !warm) {
            list = shownCustomerList();
            if (warm) { // fetch the rows once before measuring
                for (const char* key : {"K", "0", "9"})
                    list->QuickSearchKey(QString::fromLatin1(key), 0);
            }
        }
        list->ibqLista->First();
        list->TextToFind->clear();
        state.ResumeTiming();
        for (const char* key : {"K", "0", "9"})
            list->QuickSearchKey(QString::fromLatin1(key), 0);
        if (list->ibqLista->FieldByName(QStringLiteral("SYMBOL"))->AsString() !=
            QLatin1String("K090000"))
            state.SkipWithError("the quick search did not find K090000");
    }
    state.counters["customers"] = Customers;
}
BENCHMARK(BM_CustomerQuickSearch)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"warm"})
    ->Unit(benchmark::kMillisecond);

// The same locate on the list's query alone, without the window and its grid.
void BM_CustomerLocateQueryOnly(benchmark::State& state) {
    BenchDatabase& db = database();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TWIbQuery> query(db.dm->NewQuery(nullptr));
        query->AddSqlLine(QStringLiteral("select * from km_firm"));
        query->AddSqlLine(QStringLiteral("where (id>0)"));
        query->AddSqlLine(QStringLiteral("order by symbol"));
        query->Open();
        state.ResumeTiming();
        query->Locate(QStringLiteral("SYMBOL"), QStringLiteral("K09"),
                      Dataset::LoPartialKey | Dataset::LoCaseInsensitive);
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CustomerLocateQueryOnly)->Unit(benchmark::kMillisecond);

// The change of the whole price list to the new rates, one bound update per item.
void BM_VatRateChange(benchmark::State& state) {
    BenchDatabase& db = database();
    AcceptingPerson person;
    ui::setPerson(&person);
    for (auto _ : state) {
        state.PauseTiming();
        db.ResetPrices();
        auto list = std::make_unique<TListaKartotekF>();
        list->show();
        QApplication::processEvents();
        state.ResumeTiming();
        list->ChangeVatRates();
        state.PauseTiming();
        if (fb::queryValue(db.dm->Ibt,
                           QStringLiteral("select count(*) from km_kart where zmvat is null"))
                .toInt() != 0)
            state.SkipWithError("items left unchanged");
        list.reset();
        state.ResumeTiming();
    }
    ui::setPerson(nullptr);
    state.counters["items"] = StockItems;
}
BENCHMARK(BM_VatRateChange)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [] { database().dm.reset(); });
}
