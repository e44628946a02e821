// Printing a 500-item invoice of the demo data: tavo-docprint (open the database, load the
// document as the items editor does, compose, write the file) against tavo-print composing the
// same lines from the same items given as CSV; and the same two inside one process (loading
// and composing from the database against composing from memory).
#include "bench/UpgradedDatabase.h"
#include "data/CodePages.h"
#include "data/MemoryDataset.h"
#include "documents/DocumentPrintout.h"
#include "printing/Druk.h"
#include "store/DemoData.h"
#include "store/dm1.h"
#include "store/fb/Statement.h"
#include "ui/ConsolePerson.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <memory>
#include <stdexcept>

namespace {

constexpr int Items = 500;

// One upgraded database with demo data and one invoice of 500 items; the same invoice's items
// and VAT summary as CSV files, and its variables as tavo-print arguments.
struct BenchDocument : UpgradedDatabase {
    int docId = 0;
    QStringList printArguments;
    std::unique_ptr<MemoryDataset> items;
    std::unique_ptr<MemoryDataset> vat;
    QVector<std::pair<QString, QString>> variables;
    QString templateText;

    BenchDocument() {
        DemoOptions demo;
        demo.customers = 10;
        demo.items = 60;
        demo.documents = 20;
        demo.today = QDate(2024, 5, 31);
        FillDemo(demo);
        dm->LoadSellerData();
        fb::executeSql(dm->Ibt, QStringLiteral("update km_kart set stan = 1000000"));
        const int customer =
            fb::queryValue(dm->Ibt, QStringLiteral("select min(id) from km_firm where id > 0"))
                .toInt();
        docId = fb::insertReturningId(dm->Ibt, QStringLiteral("km_dokh"),
                                      {{QStringLiteral("ID"), 0},
                                       {QStringLiteral("TYP"), 1},
                                       {QStringLiteral("KMFIRM_ID"), customer},
                                       {QStringLiteral("DATA"), QDate(2024, 5, 31).startOfDay()},
                                       {QStringLiteral("DATASP"), QDate(2024, 5, 31).startOfDay()},
                                       {QStringLiteral("TERMIN"), QDate(2024, 6, 14).startOfDay()},
                                       {QStringLiteral("FORMAPL"), QStringLiteral("przelew")}});
        fb::executeSql(
            dm->Ibt,
            QStringLiteral("execute block as declare i integer = 1; declare k integer; begin "
                           "while (i <= %1) do begin "
                           "select first 1 skip (mod(:i, 50)) id from km_kart order by id into :k; "
                           "insert into km_dokp (id, kmdokh_id, kmkart_id, ilosc) values "
                           "(0, %2, :k, 1 + mod(:i, 7)); i = i + 1; end end")
                .arg(Items)
                .arg(docId),
            {}, fb::ParamMode::Raw);
        dm->Ibt.commitRetaining();

        // What tavo-print is given: the items and the VAT summary as CSV, the variables.
        documents::DocumentPrintout printout(*dm);
        printout.Load(docId);
        documents::DocumentPrintOptions options;
        options.workingDate = QDate(2024, 5, 31);
        variables = printout.Variables(options);
        templateText = printout.TemplateText();
        items = copyOf(*printout.ibqDokp, dir.path() + QStringLiteral("/pozycje.csv"));
        vat = copyOf(*printout.ibqVAT, dir.path() + QStringLiteral("/vat.csv"));
        QFile tmpl(dir.path() + QStringLiteral("/wzor.txt"));
        if (!tmpl.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the template");
        tmpl.write(ToWin1250(templateText)); // tavo-print reads templates in Windows-1250
        tmpl.close();
        printArguments = {"--template",
                          tmpl.fileName(),
                          "--dataset",
                          "ibqDokp=" + dir.path() + "/pozycje.csv",
                          "--dataset",
                          "ibqVAT=" + dir.path() + "/vat.csv",
                          "--summary-mode",
                          "-1",
                          "--lines-per-page",
                          "64",
                          "--polish-letters",
                          "0",
                          "--out",
                          dir.path() + QStringLiteral("/print.txt")};
        for (const auto& [name, value] : variables)
            printArguments << "--var" << name + QLatin1Char('=') + value;
        dm->CloseConnection();
        // TAVO_BENCH_KEEP_FILES: the database, the CSV files and both command lines stay in the
        // folder printed on stderr, for timing the two tools from outside (farm-bench).
        if (qEnvironmentVariableIsSet("TAVO_BENCH_KEEP_FILES")) {
            dir.setAutoRemove(false);
            QFile commands(dir.path() + QStringLiteral("/commands.txt"));
            if (commands.open(QIODevice::WriteOnly)) {
                const QStringList docprint{QStringLiteral(TAVO_DOCPRINT_TOOL), Params().database, "--doc",
                                           QString::number(docId), "--out", dir.path() + "/docprint.txt",
                                           "--working-date", "2024-05-31"};
                commands.write(docprint.join(QLatin1Char('\t')).toUtf8() + '\n');
                commands.write((QStringList{QStringLiteral(TAVO_PRINT_TOOL)} + printArguments)
                                   .join(QLatin1Char('\t'))
                                   .toUtf8() +
                               '\n');
            }
            qWarning("benchmark files kept in %s", qPrintable(dir.path()));
        }
    }

    // The dataset's rows in memory under the same titles, and written as CSV for tavo-print.
    static std::unique_ptr<MemoryDataset> copyOf(Dataset& source, const QString& csvPath) {
        auto copy = std::make_unique<MemoryDataset>();
        copy->SetName(source.Name());
        QStringList header;
        for (int f = 0; f < source.FieldCount(); ++f) {
            const Field* field = source.Fields(f);
            copy->AddField(field->FieldName(),
                           field->DataType() == FieldType::Memo ? FieldType::Text
                                                                : field->DataType(),
                           0, field->DisplayLabel());
            const QString type = field->DataType() == FieldType::Integer ? QStringLiteral(":int")
                                 : field->DataType() == FieldType::Float ? QStringLiteral(":float")
                                                                         : QString();
            header << field->DisplayLabel() + type;
        }
        QByteArray csv = header.join(QLatin1Char(',')).toUtf8() + '\n';
        for (source.First(); !source.Eof(); source.Next()) {
            QVector<QVariant> row;
            QStringList cells;
            for (int f = 0; f < source.FieldCount(); ++f) {
                const Field* field = source.Fields(f);
                row << field->Value();
                QString text = field->IsNumeric() ? QString::number(field->AsFloat(), 'g', 15)
                                                  : field->AsString();
                if (field->IsNull())
                    text.clear();
                cells << QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                             QLatin1Char('"');
            }
            copy->AddRow(row);
            csv += cells.join(QLatin1Char(',')).toUtf8() + '\n';
        }
        copy->Open();
        QFile file(csvPath);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the CSV file");
        file.write(csv);
        return copy;
    }
};

BenchDocument& document() {
    static BenchDocument instance;
    return instance;
}

void runTool(benchmark::State& state, const QString& program, const QStringList& args) {
    for (auto _ : state) {
        QProcess tool;
        tool.start(program, args);
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
            state.SkipWithError(tool.readAllStandardError().constData());
            return;
        }
    }
}

void BM_TavoDocprint500Items(benchmark::State& state) {
    BenchDocument& d = document();
    runTool(state, QStringLiteral(TAVO_DOCPRINT_TOOL),
            {d.Params().database, "--doc", QString::number(d.docId), "--out",
             d.dir.path() + "/docprint.txt", "--working-date", "2024-05-31"});
}
BENCHMARK(BM_TavoDocprint500Items)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TavoPrintFromCsv500Items(benchmark::State& state) {
    BenchDocument& d = document();
    runTool(state, QStringLiteral(TAVO_PRINT_TOOL), d.printArguments);
}
BENCHMARK(BM_TavoPrintFromCsv500Items)->Unit(benchmark::kMillisecond)->Iterations(5);

// In one process: loading the document from the database and composing...
void BM_LoadAndCompose500Items(benchmark::State& state) {
    BenchDocument& d = document();
    d.dm->OpenConnection();
    documents::DocumentPrintOptions options;
    options.workingDate = QDate(2024, 5, 31);
    for (auto _ : state) {
        documents::DocumentPrintout printout(*d.dm);
        printout.Load(d.docId);
        const std::unique_ptr<TDrukR> engine = printout.Compose(options);
        const QByteArray bytes = engine->TextOutput(PrintDestination::File);
        benchmark::DoNotOptimize(bytes.data());
    }
    d.dm->CloseConnection();
}
BENCHMARK(BM_LoadAndCompose500Items)->Unit(benchmark::kMillisecond);

// ... against composing the same lines from rows already in memory.
void BM_ComposeFromMemory500Items(benchmark::State& state) {
    BenchDocument& d = document();
    for (auto _ : state) {
        TDrukR engine;
        engine.FooterText = printing::standardFooterText();
        engine.SummaryMode = -1;
        engine.LinesPerPage = 64;
        engine.PolishLetters = 0;
        for (const auto& [name, value] : d.variables)
            engine.Variables.Set(name, value);
        engine.RegisterDataSet(d.items.get());
        engine.RegisterDataSet(d.vat.get());
        engine.Template = printing::splitLines(d.templateText);
        engine.Compose();
        const QByteArray bytes = engine.TextOutput(PrintDestination::File);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ComposeFromMemory500Items)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ui::ConsolePerson console(QStringLiteral("tavo_bench_documents"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
