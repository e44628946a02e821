// Stock issue of sales under "[FM]" and invoicing without stock under "[FF]"; P_RNDM.
#include "SqlFixture.h"

namespace {

using StockTest = SqlFixture;

const QString kNoStock = QStringLiteral("Brak wystarczajacej ilosci na kartotece magazynowej ");

TEST_F(StockTest, SaleIssuesStockUntilItRunsOut) {
    const int kart = stockItem({{"STAN", 5.0}});
    const int doc = document("FV");
    const int id = item(doc, kart, 5);
    EXPECT_AMOUNT(QVariant(stock(kart)), 0);
    const Values issue = row("select * from km_dokr where kmdokp_id = :id", {{"id", id}});
    EXPECT_AMOUNT(issue.value("ILOSC"), 5);
    EXPECT_EQ(issue.value("LP").toInt(), 1);
    EXPECT_EQ(issue.value("KMKART_ID").toInt(), kart);
    EXPECT_EQ(issue.value("KMDOST_ID").toInt(), 0);
    EXPECT_EQ(issue.value("TYP").toInt(), typeOf("FV"));

    EXPECT_EQ(failure([&] { item(doc, kart, 0.001); }), kNoStock);
    // The refused item left the document as it was.
    EXPECT_EQ(value("select count(*) from km_dokp where kmdokh_id = :id", {{"id", doc}}).toInt(),
              1);
    EXPECT_AMOUNT(headerRow(doc).value("SUMAN"), 500);
}

TEST_F(StockTest, WhatIsIssuedDependsOnKindsAndMarker) {
    struct Case {
        const char* name;
        const char* marker;   // configuration 100
        const char* itemKind; // km_kart.RODZAJ
        const char* docKind;  // km_dfdo.RODZAJ of the document type
        double stockBefore;
        double sold;
        bool refused;
        double stockAfter;
        int rows;
    };
    const Case cases[] = {
        {"goods sold from stock", "[FM]", "T", "RNVFM", 10, 4, false, 6, 1},
        {"stock exactly 0 has nothing to give", "[FM]", "T", "RNVFM", 0, 1, true, 0, 0},
        {"a sale of a service never touches stock", "[FM]", "U", "RNVFM", 0, 3, false, 0, 0},
        {"a type without M does not issue", "[FM]", "T", "RNVF", 0, 3, false, 0, 0},
        {"invoicing without stock", "[FF]", "T", "RNVFM", 0, 3, false, 0, 0},
        {"invoicing without stock keeps the level", "[FF]", "T", "RNVFM", 10, 3, false, 10, 0},
        {"marker containing [FM] among other text", "x[FM]y", "T", "RNVFM", 10, 10, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setConfig(100, "vc", c.marker);
        exec("update or insert into km_dfdo (id, prefiks, nazwa, rodzaj, kmdruk_id) values (100, "
             "'TT', 'Test', :r, 1) "
             "matching (id)",
             {{"r", c.docKind}});
        const int kart = stockItem({{"STAN", c.stockBefore}, {"RODZAJ", c.itemKind}});
        const int doc = document("TT");
        const QString error = failure([&] { item(doc, kart, c.sold); });
        EXPECT_EQ(!error.isEmpty(), c.refused) << error.toStdString();
        EXPECT_AMOUNT(QVariant(stock(kart)), c.stockAfter);
        EXPECT_EQ(value("select count(*) from km_dokr where kmkart_id = :k", {{"k", kart}}).toInt(),
                  c.rows);
    }
}

TEST_F(StockTest, ItemUpdateIssuesTheNewQuantityAndDeleteGivesItBack) {
    const int kart = stockItem({{"STAN", 10.0}});
    const int doc = document("FV");
    const int id = item(doc, kart, 2);
    exec("update km_dokp set ilosc = 6 where id = :id", {{"id", id}});
    EXPECT_AMOUNT(QVariant(stock(kart)), 4);
    EXPECT_EQ(value("select count(*) from km_dokr where kmdokp_id = :id", {{"id", id}}).toInt(), 1);
    // More than the stock with this item's own quantity given back first.
    EXPECT_EQ(failure([&] {
                  exec("update km_dokp set ilosc = 11 where id = :id", {{"id", id}});
              }),
              kNoStock);
    EXPECT_AMOUNT(QVariant(stock(kart)), 4);
    exec("update km_dokp set ilosc = 10 where id = :id", {{"id", id}});
    EXPECT_AMOUNT(QVariant(stock(kart)), 0);
    exec("delete from km_dokp where id = :id", {{"id", id}});
    EXPECT_AMOUNT(QVariant(stock(kart)), 10);
    EXPECT_EQ(value("select count(*) from km_dokr").toInt(), 0);
}

TEST_F(StockTest, CorrectionIssuesOnlyTheChangeOfQuantity) {
    const int firm = customer();
    const int kart = stockItem({{"STAN", 7.0}});
    const int invoice = document("FV", {2025, 3, 1}, {{"KMFIRM_ID", firm}});
    const int sold = item(invoice, kart, 5);
    EXPECT_AMOUNT(QVariant(stock(kart)), 2);
    const int correction =
        document("KF", {2025, 3, 5}, {{"KMFIRM_ID", firm}, {"KOREKTA", invoice}});
    const int corrective = item(correction, kart, 3, {{"KORPOZ_ID", sold}});
    EXPECT_AMOUNT(value("select ilosc from km_dokr where kmdokp_id = :id", {{"id", corrective}}),
                  -2);
    EXPECT_AMOUNT(QVariant(stock(kart)), 4);
    // Raising the quantity above the sale issues the difference, which needs stock.
    exec("update km_dokp set ilosc = 7 where id = :id", {{"id", corrective}});
    EXPECT_AMOUNT(value("select ilosc from km_dokr where kmdokp_id = :id", {{"id", corrective}}),
                  2);
    EXPECT_AMOUNT(QVariant(stock(kart)), 0);
    EXPECT_EQ(failure([&] {
                  exec("update km_dokp set ilosc = 8 where id = :id", {{"id", corrective}});
              }),
              kNoStock);
}

TEST_F(StockTest, StockLevelsAreRoundedToTheQuantityDigits) {
    const int kart = stockItem({{"STAN", 3.0}});
    const int doc = document("FV");
    const int id = item(doc, kart, 1.1234567);
    EXPECT_AMOUNT(value("select ilosc from km_dokr where kmdokp_id = :id", {{"id", id}}), 1.12346);
    EXPECT_AMOUNT(QVariant(stock(kart)), 1.87654);
    exec("update km_kart set stan = 2.0000049 where id = :id", {{"id", kart}});
    EXPECT_AMOUNT(QVariant(stock(kart)), 2.0);
}

TEST_F(StockTest, RoundingWithThreshold0499) {
    struct Case {
        double x;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {2.71828, 2, 2.72}, {1.2349, 2, 1.23}, {1.2350, 2, 1.24}, {-2.71828, 2, -2.72},
        {0.001, 5, 0.001},  {5, 5, 5},         {1.99999, 0, 2},   {0.4989, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(
            value("select v_y from p_rndm(:x, :d)", {{"x", c.x}, {"d", c.digits}}).toDouble(),
            c.expected, 1e-9)
            << c.x << " " << c.digits;
}

TEST_F(StockTest, RoundingProcedureOfTheBaseSchema) {
    struct Case {
        double x;
        int digits;
        double expected;
    };
    const Case cases[] = {{0.125, 2, 0.13}, {-0.125, 2, -0.13},    {1.005, 2, 1.01},
                          {2.675, 2, 2.68}, {1.2349, 2, 1.23},     {221.4, 2, 221.4},
                          {12.5, 0, 13},    {0.123456, 5, 0.12346}};
    for (const Case& c : cases)
        EXPECT_NEAR(
            value("select v_y from p_rnd(:x, :d)", {{"x", c.x}, {"d", c.digits}}).toDouble(),
            c.expected, 1e-9)
            << c.x << " " << c.digits;
    EXPECT_NEAR(value("select v_rabat from p_rabatc(90, 100)").toDouble(), 10, 1e-9);
    EXPECT_NEAR(value("select v_rabat from p_rabatc(80, 0)").toDouble(), 0, 1e-9);
    EXPECT_EQ(text("select v_tekst from p_km_numerdokumentu(123456)"), QStringLiteral("123456"));
}

} // namespace
