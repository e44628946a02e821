// The upgraded schema as a whole: what the packages recorded and seeded, the stock item,
// template and definition triggers, identifiers of rows inserted with ID 0, and the
// integrity rules of deletions.
#include "SqlFixture.h"

#include "store/SqlScripts.h"

namespace {

using SchemaTest = SqlFixture;

// The recorded ids must equal the package numbers in the same order, because the query sorts by id
// and the lists are compared whole. The named ids pin certain packages present and 10 absent.
TEST_F(SchemaTest, EveryPackageIsRecorded) {
    QList<int> expected;
    for (const sqlscripts::Package& package : sqlscripts::packages())
        expected << package.number;
    QList<int> recorded;
    // A raw statement on the fixture's connection and transaction fetches every row, where the
    // value helpers return a single value.
    fb::Statement st(m_db, *m_tr);
    st.prepare("select id from km_patc order by id");
    st.execute();
    while (st.fetch())
        recorded << st.value(0).toInt();
    EXPECT_EQ(recorded, expected);
    EXPECT_TRUE(recorded.contains(1) && recorded.contains(40) && recorded.contains(9000) &&
                recorded.contains(9001));
    EXPECT_FALSE(recorded.contains(10));
}

// Each value is read from the column named in its row and compared as text, so an integer 1
// matches the expected 1.
TEST_F(SchemaTest, SeededConfigurationRatesAndDictionary) {
    const struct {
        int id;
        const char* column;
        QVariant expected;
    } config[] = {
        {505, "vi", 1},    {506, "vc1", "T"},   {507, "vc1", "T"}, {508, "vc", "!9999\\/99\\/999"},
        {660, "vc1", "T"}, {100, "vc", "[FM]"}, {2, "vi", 5},      {415, "vc1", "T"}};
    for (const auto& c : config)
        EXPECT_EQ(
            value(QStringLiteral("select %1 from km_conf where id = %2").arg(c.column).arg(c.id))
                .toString(),
            c.expected.toString())
            << c.id;
    // Rows named by ID and one value get the defaults of the required columns.
    exec("insert into km_conf (id, vc) values (9999, 'x')");
    // The insert names only ID and VC, so VI and BLOCK_DELETE show the column defaults: 0 and N.
    const Values conf = row("select vi, block_delete from km_conf where id = 9999");
    EXPECT_EQ(conf.value("VI").toInt(), 0);
    EXPECT_EQ(conf.value("BLOCK_DELETE").toString(), QStringLiteral("N"));

    // A new database starts with the rates in force and their fiscal letters.
    const struct {
        const char* symbol;
        const char* name;
        double rate;
        const char* zw;
        const char* np;
        const char* fisk;
    } rates[] = {{"23%", "Stawka 23%", 23, "N", "N", "A"}, {"8%", "Stawka 8%", 8, "N", "N", "B"},
                 {"5%", "Stawka 5%", 5, "N", "N", "C"},    {"0%", "Stawka 0%", 0, "N", "N", "D"},
                 {"ZW", "Stawka ZW", 0, "T", "N", "G"},    {"NP", "Stawka NP", 0, "N", "T", "G"},
                 {"-", "Stawka OO", 0, "N", "N", "G"}};
    // The count pins exactly seven rates, so a rate seeded beyond the table below also fails.
    EXPECT_EQ(value("select count(*) from km_svat").toInt(), int(std::size(rates)));
    for (const auto& r : rates) {
        const Values rate = row("select * from km_svat where symbol = :s", {{"s", r.symbol}});
        // A missing rate ends the whole test here, rather than reading fields of an empty row.
        ASSERT_FALSE(rate.isEmpty()) << r.symbol;
        EXPECT_EQ(rate.value("NAZWA").toString(), QString::fromLatin1(r.name)) << r.symbol;
        EXPECT_DOUBLE_EQ(rate.value("STAWKA").toDouble(), r.rate) << r.symbol;
        EXPECT_EQ(rate.value("ZW").toString(), QString::fromLatin1(r.zw)) << r.symbol;
        EXPECT_EQ(rate.value("NP").toString(), QString::fromLatin1(r.np)) << r.symbol;
        EXPECT_EQ(rate.value("FISK").toString(), QString::fromLatin1(r.fisk)) << r.symbol;
        EXPECT_EQ(rate.value("ACTIV").toString(), QStringLiteral("T")) << r.symbol;
    }
    EXPECT_EQ(text("select oo from km_svat where symbol = '-'"), QStringLiteral("T"));

    // LIST joins the currency texts with commas, taking them from the subquery sorted by id.
    EXPECT_EQ(text("select list(tekst, ',') from (select tekst from km_slow where tag = 7 and typ "
                   "= 'Waluta' "
                   "order by id)"),
              QStringLiteral("PLN,EUR,USD,GBP,CHF"));
}

TEST_F(SchemaTest, TemplatesAndDefinitions) {
    // The standard templates as the packages left them: exact texts with CR LF.
    const QString invoice = text("select tresc from km_druk where id = 1");
    // The size and the exact equality with the template file together pin every character, CR LF
    // pairs included.
    EXPECT_EQ(invoice.size(), 3753);
    EXPECT_EQ(invoice, sqlscripts::loadTemplate("faktura_vat.txt"));
    EXPECT_TRUE(invoice.startsWith(QStringLiteral("<NAG1> \r\n<h1>~NazwaDok ~NumerDok\r\n")));
    EXPECT_TRUE(invoice.endsWith(QStringLiteral("\r\n<\\stp1>")));
    const QString correction = text("select tresc from km_druk where caption = 'Korekta faktury'");
    EXPECT_EQ(correction.size(), 4904);
    EXPECT_EQ(text("select klasa from km_druk where id = 3"), QStringLiteral("DOKUMENT"));
    for (const char* caption :
         {"Rachunek", "Korekta rachunku", "Faktura VAT marża", "Korekta VAT marża",
          "Faktura VAT zaliczkowa", "Korekta VAT zaliczkowa"}) {
        const QString t =
            text("select tresc from km_druk where caption = :c and klasa = 'DOKUMENT'",
                 {{"c", caption}});
        EXPECT_TRUE(t.contains(QStringLiteral("<TABELA=\"ibqdokp\">"))) << caption;
        EXPECT_TRUE(t.contains(QStringLiteral("~SlownieBrutto"))) << caption;
        // This fails only for a template holding LF with no CR LF anywhere. A template that mixes
        // both endings still passes.
        EXPECT_FALSE(t.contains(QLatin1Char('\n')) && !t.contains(QStringLiteral("\r\n")))
            << caption;
    }
    EXPECT_TRUE(text("select tresc from km_druk where caption = 'Faktura VAT marża'")
                    .contains(QStringLiteral(
                        "Zastosowano szczególną procedurę opodatkowania marży przewidzianą "
                        "w art. 120 ustawy z 11 marca 2004 r. o podatku od towarów i usług "
                        "(Dz.U. nr 54, poz. 535)")));
    EXPECT_TRUE(text("select tresc from km_druk where caption = 'Korekta VAT zaliczkowa'")
                    .contains(QStringLiteral("Oryginał/Kopia")));
    // Exactly two "Wzorcowy" templates carry a KOLUMNY value.
    EXPECT_EQ(
        value("select count(*) from km_druk where caption = 'Wzorcowy' and kolumny is not null")
            .toInt(),
        2);

    // Margin and advance definitions refer to the templates placed after the highest ID.
    const struct {
        const char* prefix;
        const char* name;
        const char* kind;
    } defs[] = {{"FM", "Faktura VAT marża", "RNVFM"},
                {"KM", "Korekta VAT marża", "RNVFMK"},
                {"FZ", "Faktura VAT zaliczkowa", "RNVFM"},
                {"KZ", "Korekta VAT zaliczkowa", "RNVFMK"}};
    for (const auto& d : defs) {
        // Each definition is found by prefix and must point through KMDRUK_ID at the template of
        // the same caption. RODZAJ is trimmed because it is compared without its padding.
        const Values def = row("select * from km_dfdo where prefiks = :p", {{"p", d.prefix}});
        EXPECT_EQ(def.value("NAZWA").toString(), QString::fromUtf8(d.name));
        EXPECT_EQ(def.value("RODZAJ").toString().trimmed(), QString::fromLatin1(d.kind));
        EXPECT_EQ(
            text("select caption from km_druk where id = :id", {{"id", def.value("KMDRUK_ID")}}),
            QString::fromUtf8(d.name));
        // Every one of these definitions must have an ID above 8.
        EXPECT_GT(def.value("ID").toInt(), 8);
    }
}

TEST_F(SchemaTest, StockItemSymbolsAndGrossPrices) {
    // Automatic symbol: the ID as CHAR(14).
    const int auto57 = stockItem({{"ID", 57}, {"SYMBOL", QVariant()}});
    EXPECT_EQ(text("select symbol from km_kart where id = :id", {{"id", auto57}}),
              QStringLiteral("57") + QString(12, QLatin1Char(' ')));
    // An empty symbol counts as missing too, and the generated ID fills it.
    const int fromGenerator = stockItem({{"SYMBOL", ""}});
    EXPECT_EQ(text("select trim(symbol) from km_kart where id = :id", {{"id", fromGenerator}}),
              QString::number(fromGenerator));
    // Clearing the symbol in an update fills it from the ID again.
    exec("update km_kart set symbol = '' where id = :id", {{"id", auto57}});
    EXPECT_EQ(text("select trim(symbol) from km_kart where id = :id", {{"id", auto57}}),
              QStringLiteral("57"));
    // With 506 set to N no symbol is generated, and a null symbol stays null.
    setConfig(506, "vc1", "N");
    const int manual = stockItem({{"SYMBOL", QVariant()}});
    EXPECT_FALSE(value("select symbol from km_kart where id = :id", {{"id", manual}}).isValid());
    EXPECT_NO_THROW(stockItem({{"SYMBOL", QVariant()}})); // null symbols never collide

    // A symbol is unique within a warehouse.
    stockItem({{"SYMBOL", "ABC"}});
    // The second ABC in the same warehouse is refused. The same symbol in another warehouse is
    // accepted below.
    EXPECT_EQ(failure([&] {
                  stockItem({{"SYMBOL", "ABC"}});
              }),
              QStringLiteral("Kartoteka o wybranym symbolu juz istnieje."));
    EXPECT_NO_THROW(stockItem({{"SYMBOL", "ABC"}, {"KMMAGA_ID", warehouse("SKLEP")}}));

    // Gross prices of levels 1 and 2 are completed from net, unrounded; level 3 is not.
    const int kart = stockItem({{"CENAN1", 10.01}, {"CENAN2", 9.0}, {"CENAN3", 8.0}});
    const Values k = row("select * from km_kart where id = :id", {{"id", kart}});
    EXPECT_NEAR(k.value("CENAB1").toDouble(), 12.3123, 1e-9);
    EXPECT_NEAR(k.value("CENAB2").toDouble(), 11.07, 1e-9);
    EXPECT_FALSE(k.value("CENAB3").isValid());
    // At VAT 0 the gross price equals the net price: 5.
    const int zero = stockItem({{"VAT", 0}, {"CENAN1", 5.0}});
    EXPECT_NEAR(number("select cenab1 from km_kart where id = :id", {{"id", zero}}), 5, 1e-9);
    // A gross price of 0 counts as empty, so it is recomputed from the new net price: 20 becomes
    // 24.6.
    exec("update km_kart set cenab1 = 0, cenan1 = 20 where id = :id", {{"id", kart}});
    EXPECT_NEAR(number("select cenab1 from km_kart where id = :id", {{"id", kart}}), 24.6, 1e-9);
}

// A template inserted with ID 0 takes max(id) + 1, and its class is stored in upper case.
TEST_F(SchemaTest, TemplateIdentifiersAndClasses) {
    const int maxId = value("select max(id) from km_druk").toInt();
    const int id = insert("km_druk", {{"ID", 0}, {"CAPTION", "Mój"}, {"KLASA", "zestawienie"}});
    EXPECT_EQ(id, maxId + 1);
    EXPECT_EQ(text("select klasa from km_druk where id = :id", {{"id", id}}),
              QStringLiteral("ZESTAWIENIE"));
    // Once every template is deleted, max(id) counts as 0, so the next one gets 1.
    exec("delete from km_druk");
    EXPECT_EQ(insert("km_druk", {{"ID", 0}, {"KLASA", "DOKUMENT"}}), 1);
}

TEST_F(SchemaTest, RowsInsertedWithIdZeroTakeGeneratorValues) {
    // For each table, the generator read with step 0, plus one, predicts the ID an insert with ID
    // 0 receives.
    for (const auto& [table, generator] :
         {std::pair{"km_dfdo", "gen_km_dfdoid"}, std::pair{"km_firm", "gen_km_firmid"},
          std::pair{"km_slow", "gen_km_slowid"}, std::pair{"km_kart", "gen_km_kartid"}}) {
        const int next =
            value(QStringLiteral("select gen_id(%1, 0) + 1 from rdb$database").arg(generator))
                .toInt();
        Values values = {{"ID", 0}};
        // A stock item is inserted only with a warehouse, so km_kart gets one.
        if (QLatin1String(table) == QLatin1String("km_kart"))
            values.insert("KMMAGA_ID", warehouse());
        EXPECT_EQ(insert(table, values), next) << table;
    }
    const int doc = document("FV");
    const int nextItem = value("select gen_id(gen_km_dokpid, 0) + 1 from rdb$database").toInt();
    // Items and payments inserted with ID 0 also take the next value of their own generators.
    EXPECT_EQ(item(doc, stockItem(), 1), nextItem);
    const int nextPayment = value("select gen_id(gen_km_rozlid, 0) + 1 from rdb$database").toInt();
    EXPECT_EQ(insert("km_rozl", {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", 1.0}}), nextPayment);
    // The first definition added by the operator comes after the base and package ones.
    EXPECT_GT(insert("km_dfdo", {{"ID", 0}, {"PREFIKS", "XX"}}), 12);
}

TEST_F(SchemaTest, RowsInUseCannotBeDeleted) {
    const int firm = customer("Kupiec");
    const int payer = customer("Płatnik");
    const int issuer = customer("Wystawca");
    const int unused = customer("Nikt");
    const int store = warehouse("SKLEP");
    const int kart = stockItem({{"KMMAGA_ID", store}});
    const int spare = stockItem();
    // The invoice uses three different customers, so each of the three references to km_firm can
    // be checked on its own.
    const int invoice = document(
        "FV", {2025, 3, 1}, {{"KMFIRM_ID", firm}, {"PLATNIK_ID", payer}, {"WYSTAWCA_ID", issuer}});
    const int sold = item(invoice, kart, 1);
    const int correction =
        document("KF", {2025, 3, 2}, {{"KMFIRM_ID", firm}, {"KOREKTA", invoice}});
    // The correction's item points at the sold item through KORPOZ_ID, and its header points at
    // the invoice through KOREKTA.
    item(correction, kart, 0, {{"KORPOZ_ID", sold}});
    const int emptyWarehouse = warehouse("PUSTY");
    const int unusedType = insert("km_dfdo", {{"ID", 0}, {"PREFIKS", "XX"}, {"RODZAJ", "RNV"}});

    // del() returns the refusal text, or an empty string when the row was deleted.
    auto del = [this](const QString& table, int id) {
        return failure([&] {
            exec(QStringLiteral("delete from %1 where id = :id").arg(table), {{"id", id}});
        });
    };
    const struct {
        const char* name;
        const char* table;
        int id;
        const char* refusal; // nullptr: the row goes
    } cases[] = {
        {"customer of a document", "km_firm", firm,
         "Usunięcie niemożliwe. Klient jest używany w dokumentach."},
        {"payer of a document", "km_firm", payer,
         "Usunięcie niemożliwe. Klient jest używany w dokumentach."},
        {"issuer of a document", "km_firm", issuer,
         "Usunięcie niemożliwe. Klient jest używany w dokumentach."},
        {"stock item of an item", "km_kart", kart,
         "Usunięcie niemożliwe. Kartoteka jest używana w dokumentach."},
        {"warehouse with stock items", "km_maga", store,
         "Usunięcie niemożliwe. W magazynie są kartoteki."},
        {"definition of a document", "km_dfdo", typeOf("FV"),
         "Usuniecie niemozliwe. Dokument jest uzywany"},
        {"corrected document", "km_dokh", invoice,
         "Usunięcie niemożliwe. Do dokumentu wystawiono korektę."},
        {"unused customer", "km_firm", unused, nullptr},
        {"unused stock item", "km_kart", spare, nullptr},
        {"empty warehouse", "km_maga", emptyWarehouse, nullptr},
        {"unused definition", "km_dfdo", unusedType, nullptr},
    };
    // Each case checks both the message and the row count. A refused row must still be there, and
    // an accepted one must be gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(del(QString::fromLatin1(c.table), c.id),
                  c.refusal ? QString::fromUtf8(c.refusal) : QString());
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where id = :id").arg(c.table),
                        {{"id", c.id}})
                      .toInt(),
                  c.refusal ? 1 : 0);
    }
}

TEST_F(SchemaTest, DeletingADocumentRemovesItsItemsSummaryAndPaymentsAndGivesStockBack) {
    // Stock starts at 10. Selling 3 here and 2 on the other document leaves 5.
    const int kart = stockItem({{"STAN", 10.0}});
    const int doc = document("FV");
    item(doc, kart, 3);
    item(doc, stockItem({{"VAT", 8}}), 1);
    insert("km_rozl", {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", 50.0}});
    const int other = document("FV");
    item(other, kart, 2);
    EXPECT_AMOUNT(QVariant(stock(kart)), 5);

    // Deleting the header removes its items, summary rows and payments. The 3 sold units return,
    // bringing stock to 8.
    exec("delete from km_dokh where id = :id", {{"id", doc}});
    for (const char* table : {"km_dokp", "km_dokv", "km_rozl"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where kmdokh_id = :id").arg(table),
                        {{"id", doc}})
                      .toInt(),
                  0)
            << table;
    EXPECT_AMOUNT(QVariant(stock(kart)), 8);
    // The single km_dokr row left belongs to the other document.
    EXPECT_EQ(value("select count(*) from km_dokr").toInt(), 1);
    // The other document is untouched.
    EXPECT_AMOUNT(headerRow(other).value("SUMAB"), 246);
    // The other document keeps its gross total of 246 and its one summary row.
    EXPECT_EQ(value("select count(*) from km_dokv where kmdokh_id = :id", {{"id", other}}).toInt(),
              1);
}

} // namespace
