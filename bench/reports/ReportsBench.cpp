// The reports on a year of demo documents (50 000 unless TAVO_BENCH_DOCUMENTS says otherwise):
// the VAT register as tavo-report writes it (the register query, the VAT summaries of the period
// in one statement, the CSV) beside the engine's own time for one equivalent join, and the sums
// of the unpaid documents report beside one summing statement.
#include "bench/UpgradedDatabase.h"
#include "data/Formats.h"
#include "reports/PaymentReports.h"
#include "reports/ReportCsv.h"
#include "reports/SalesReports.h"
#include "store/dm1.h"
#include "store/fb/Statement.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

const QDate kToday(2024, 12, 31);

struct Demo : UpgradedDatabase {
    int documents = FillDemo(YearOfDemoDocuments(50000, kToday)).documents;
};

Demo& demo() {
    static Demo instance;
    return instance;
}

reports::SalesParams wholeYear() {
    reports::SalesParams p;
    p.kind = 2;
    p.from = kToday.addYears(-1);
    p.to = kToday;
    return p;
}

void BM_RegisterCsv(benchmark::State& state) {
    TDM& dm = *demo().dm;
    qint64 bytes = 0;
    for (auto _ : state) {
        reports::RegisterSummaries summaries;
        summaries.Load(dm.Ibt, wholeYear());
        TWIbQuery query(dm.DB, dm.Ibt);
        reports::PrepareSalesQuery(query, wholeYear(), &summaries);
        query.Open();
        bytes = reports::ReportCsv(query).size();
        query.Close();
    }
    state.counters["documents"] = demo().documents;
    state.counters["csv_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RegisterCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine alone: the register's headers joined with their VAT summaries, every row fetched.
void BM_RegisterEquivalentJoin(benchmark::State& state) {
    TDM& dm = *demo().dm;
    QStringList sql = reports::RegisterSql(wholeYear());
    sql[1] += QStringLiteral(", v.vat, v.zw, v.np, v.suman as vnetto, v.sumav as vvat");
    sql.insert(5, QStringLiteral("left join km_dokv v on (v.kmdokh_id = dokh.id)"));
    qint64 rows = 0;
    for (auto _ : state) {
        fb::Statement statement(dm.DB, dm.Ibt);
        statement.prepare(sql.join(QLatin1Char('\n')));
        statement.execute();
        rows = 0;
        while (statement.fetch())
            ++rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RegisterEquivalentJoin)->Unit(benchmark::kMillisecond)->Iterations(3);

reports::PaymentParams yearOfPayments() {
    return {kToday.addYears(-1), kToday.addYears(1), 0};
}

void BM_UnpaidSums(benchmark::State& state) {
    TDM& dm = *demo().dm;
    QStringList lines;
    for (auto _ : state) {
        TWIbQuery query(dm.DB, dm.Ibt);
        reports::PrepareUnpaidQuery(query, yearOfPayments());
        query.Open();
        lines = reports::UnpaidSumLines(query, QStringLiteral("x"), QString());
        query.Close();
    }
    // The same figures as the sums of the rows themselves.
    TWIbQuery query(dm.DB, dm.Ibt);
    reports::PrepareUnpaidQuery(query, yearOfPayments());
    query.Open();
    const reports::ColumnTotals rows = reports::TotalsOf(
        query, {QStringLiteral("SUMAN"), QStringLiteral("SUMAV"), QStringLiteral("SUMAB"), QStringLiteral("SALDO")});
    if (lines.value(3) != Formats::Format(QStringLiteral("%12.2n %12.2n %12.2n %12.2n"),
                                          {rows.sums[0], rows.sums[1], rows.sums[2], rows.sums[3]}) ||
        !lines.value(5).contains(QString::number(rows.rows)))
        state.SkipWithError("the sums differ from the sums of the rows");
    state.counters["rows"] = rows.rows;
}
BENCHMARK(BM_UnpaidSums)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnpaidSumsEquivalentStatement(benchmark::State& state) {
    TDM& dm = *demo().dm;
    QStringList sql = reports::UnpaidSql(yearOfPayments());
    sql[0] = QStringLiteral("select count(*), sum(dokh.suman), sum(dokh.sumav), sum(dokh.sumab), sum(dokh.saldo)");
    sql[1].clear();
    sql.removeLast();  // order by
    for (auto _ : state)
        benchmark::DoNotOptimize(fb::queryValue(dm.Ibt, sql.join(QLatin1Char('\n'))));
}
BENCHMARK(BM_UnpaidSumsEquivalentStatement)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaymentFormSums(benchmark::State& state) {
    TDM& dm = *demo().dm;
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::FormSumLines(dm.Ibt, yearOfPayments()));
}
BENCHMARK(BM_PaymentFormSums)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
