// Print engine figures: composing and writing a long table with page breaks and column sums, and
// amounts in words.
#include "data/MemoryDataset.h"
#include "printing/Druk.h"
#include "printing/slownie.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<MemoryDataset> rows(int count) {
    auto ds = std::make_unique<MemoryDataset>();
    ds->SetName("Pozycje");
    ds->AddField("LP", FieldType::Integer, 0, "Lp");
    ds->AddField("NAZWA", FieldType::Text, 0, "Nazwa kartoteki");
    ds->AddField("ILOSC", FieldType::Float, 0, "Ilość");
    ds->AddField("WARTOSC", FieldType::Float, 0, "Wartość brutto");
    ds->AddField("OPIS", FieldType::Memo, 0, "Opis");
    for (int i = 1; i <= count; ++i)
        ds->AddRow({i, QStringLiteral("Towar numer %1 ąęłśżź").arg(i), 1.0 + i % 7, 12.34 * (i % 100),
                    i % 10 == 0 ? QStringLiteral("Opis\r\nw dwóch liniach") : QString()});
    ds->Open();
    return ds;
}

const QStringList kTemplate = {
    "<Tresc KoniecStrony=\"s1,n1\" KoniecDokumentu=\"s1,s2,n1,n2\">",
    "<TABELA=\"Pozycje\">",
    "<Alias=\"Nazwa kartoteki:40,Ilość:10:4,Wartość brutto:12:2,Opis:300\">",
    "<tr>|--------------------------------------------------------------------------|",
    "<tn>| Lp  | Nazwa                                    |    Ilość  |     Wartość  |",
    "<tl>|[lp] |[0]                                       |[1]        |[2]           |",
    "<tl>|     |[3]                                                                 |",
    "<ts>|                                                |[1]        |[2]           |",
    "<\\TABELA>",
    "<\\Tresc>",
    "<stp1>",
    "<h2>Strona [strona] z [stronaz]",
    "<\\stp1>",
    "<NAG1>",
    "<h3>~Tytul",
    "<\\NAG1>",
};

void BM_ComposeAndWriteTable(benchmark::State& state) {
    auto data = rows(static_cast<int>(state.range(0)));
    qint64 lines = 0;
    for (auto _ : state) {
        TDrukR engine;
        engine.SummaryMode = 2;
        engine.LinesPerPage = 64;
        engine.FooterText = "Stopka";
        engine.Variables.Set("Tytul", "Zestawienie pozycji");
        engine.RegisterDataSet(data.get());
        engine.Template = kTemplate;
        engine.Compose();
        const QByteArray bytes = engine.TextOutput(PrintDestination::File);
        benchmark::DoNotOptimize(bytes.data());
        lines += engine.OutputLines.size();
        state.counters["pages"] = engine.PagesComposed;
    }
    state.SetItemsProcessed(lines);  // composed lines per second
}
BENCHMARK(BM_ComposeAndWriteTable)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AmountInWords(benchmark::State& state) {
    double amount = 0.01;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AmountInWords(QStringLiteral("PLN"), amount));
        amount = amount * 1.37 + 0.29;
        if (amount > 5e7)
            amount = 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountInWords);

} // namespace

BENCHMARK_MAIN();
