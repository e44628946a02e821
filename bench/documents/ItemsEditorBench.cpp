// The items editor on demo data: adding the 200th item to a document through the editor's
// path (insert, the database's recomputation, reading back the row and the header), and
// renumbering a document of 500 items.
#include "bench/AcceptingPerson.h"
#include "bench/UpgradedDatabase.h"
#include "bench/WindowBenchMain.h"
#include "documents/EdycjaDokPoz.h"
#include "store/DemoData.h"
#include "store/WIbQuery.h"
#include "store/dm1.h"
#include "store/fb/Statement.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

constexpr int InvoiceType = 1;

// One upgraded database with the demo data for the run.
struct BenchDatabase : UpgradedDatabase {
    int customer = 0;
    QList<int> stockItems;

    BenchDatabase() {
        dm->Ibt.commitRetaining();
        FillDemoData(dm->DB, DemoOptions{});
        // Enough of everything for the documents below, whether stock is kept or not.
        fb::executeSql(dm->Ibt, QStringLiteral("update km_kart set stan = 1000000"));
        dm->Ibt.commitRetaining();
        customer = fb::queryValue(dm->Ibt, QStringLiteral("select min(id) from km_firm where id > 0")).toInt();
        TWIbQuery* items = dm->NewQuery(nullptr);
        items->AddSqlLine(QStringLiteral("select id from km_kart where rodzaj = 'T' order by id"));
        items->Open();
        for (; !items->Eof(); items->Next())
            stockItems << items->FieldByName(QStringLiteral("ID"))->AsInteger();
        delete items;
    }

    // A new invoice with `count` items, numbered 2, 4, 6, ...
    int Document(int count) {
        const int doc = fb::insertReturningId(
            dm->Ibt, QStringLiteral("km_dokh"),
            {{QStringLiteral("ID"), 0}, {QStringLiteral("TYP"), InvoiceType}, {QStringLiteral("KMFIRM_ID"), customer}});
        for (int i = 0; i < count; ++i)
            fb::executeSql(dm->Ibt,
                           QStringLiteral("insert into km_dokp (id, kmdokh_id, kmkart_id, ilosc, lp) "
                                          "values (0, :d, :k, 1, :lp)"),
                           {{QStringLiteral("d"), doc},
                            {QStringLiteral("k"), stockItems.at(i % stockItems.size())},
                            {QStringLiteral("lp"), 2 * (i + 1)}});
        dm->Ibt.commitRetaining();
        return doc;
    }

    // The items editor on the document, shown as the header dialog would show it.
    std::unique_ptr<TEdycjaDokPozF> Editor(int doc) {
        dm->ResetDocContext();
        dm->CurrentDoc.DocId = doc;
        dm->LoadDocDef(InvoiceType);
        auto editor = std::make_unique<TEdycjaDokPozF>();
        editor->resize(1200, 800);
        editor->show();
        QApplication::processEvents();
        return editor;
    }
};

BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

// "Dopisz" of the n-th item (200 for the target; 50 and 500 show whether the cost grows with the
// number of items): the chooser and the item editor answered at once.
void BM_AddTheTwoHundredthItem(benchmark::State& state) {
    BenchDatabase& db = database();
    AcceptingPerson person;
    ui::setPerson(&person);
    const int items = static_cast<int>(state.range(0));
    const int doc = db.Document(items - 1);
    std::unique_ptr<TEdycjaDokPozF> editor = db.Editor(doc);
    for (auto _ : state) {
        db.dm->CurrentDoc.StockItemId = db.stockItems.first();
        editor->Add();
        QApplication::processEvents();
        state.PauseTiming();
        if (fb::queryValue(db.dm->Ibt, QStringLiteral("select count(*) from km_dokp where kmdokh_id = :d"),
                           {{QStringLiteral("d"), doc}})
                .toInt() != items)
            state.SkipWithError("the item was not added");
        fb::executeSql(db.dm->Ibt, QStringLiteral("delete from km_dokp where id = :i"),
                       {{QStringLiteral("i"), db.dm->CurrentDoc.ItemId}});
        db.dm->Ibt.commitRetaining();
        editor->LoadItems();
        state.ResumeTiming();
    }
    editor.reset();
    ui::setPerson(nullptr);
    state.counters["items"] = items;
}
BENCHMARK(BM_AddTheTwoHundredthItem)->Arg(200)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// "Przenumeruj" of a document of 500 items numbered 2, 4, 6, ...
void BM_RenumberFiveHundredItems(benchmark::State& state) {
    BenchDatabase& db = database();
    AcceptingPerson person;
    ui::setPerson(&person);
    const int doc = db.Document(500);
    std::unique_ptr<TEdycjaDokPozF> editor = db.Editor(doc);
    for (auto _ : state) {
        editor->Renumber();
        QApplication::processEvents();
        state.PauseTiming();
        if (fb::queryValue(db.dm->Ibt, QStringLiteral("select max(lp) from km_dokp where kmdokh_id = :d"),
                           {{QStringLiteral("d"), doc}})
                .toInt() != 500)
            state.SkipWithError("the items were not renumbered");
        fb::executeSql(db.dm->Ibt, QStringLiteral("update km_dokp set lp = 2 * lp where kmdokh_id = :d"),
                       {{QStringLiteral("d"), doc}});
        db.dm->Ibt.commitRetaining();
        editor->LoadItems();
        state.ResumeTiming();
    }
    editor.reset();
    ui::setPerson(nullptr);
    state.counters["items"] = 500;
}
BENCHMARK(BM_RenumberFiveHundredItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [] { database().dm.reset(); });
}
