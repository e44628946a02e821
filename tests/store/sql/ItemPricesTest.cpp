// Document items: prices from the stock item and the price level, discounts, the minimum
// price and line values, on insert and on update.
#include "SqlFixture.h"

namespace {

using ItemPricesTest = SqlFixture;

struct Expected {
    double cenen, ceneb, cenan, cenab, rabat, suman, sumav, sumab;
};

void expectItem(const Values& item, const Expected& e) {
    EXPECT_AMOUNT(item.value(QStringLiteral("CENEN")), e.cenen);
    EXPECT_AMOUNT(item.value(QStringLiteral("CENEB")), e.ceneb);
    EXPECT_AMOUNT(item.value(QStringLiteral("CENAN")), e.cenan);
    EXPECT_AMOUNT(item.value(QStringLiteral("CENAB")), e.cenab);
    EXPECT_NEAR(item.value(QStringLiteral("RABAT")).toDouble(), e.rabat, 1e-4);
    EXPECT_AMOUNT(item.value(QStringLiteral("SUMAN")), e.suman);
    EXPECT_AMOUNT(item.value(QStringLiteral("SUMAV")), e.sumav);
    EXPECT_AMOUNT(item.value(QStringLiteral("SUMAB")), e.sumab);
}

struct InsertCase {
    const char* name;
    const char* prefix; // document type
    int priceLevel;     // header TYPCENY
    Values stock;       // overrides of the stock item (net 100, 23%, goods)
    double quantity;
    Values entered; // what the client posts besides the quantity
    Expected expected;
};

TEST_F(ItemPricesTest, InsertCompletesPricesAndValues) {
    const QVariant null;
    // clang-format off
    const InsertCase cases[] = {
        {"net sale: 100.00, 23%, 10% discount, quantity 2",
         "FV", 1, {}, 2, {{"RABAT", 10.0}}, {100, 123, 90, 110.70, 10, 180, 41.40, 221.40}},
        {"entered net price gives the discount",
         "FV", 1, {}, 1, {{"CENAN", 80.0}}, {100, 123, 80, 98.40, 20, 80, 18.40, 98.40}},
        {"discount below the minimum price raises the price",
         "FV", 1, {{"CENANMIN", 95.0}}, 1, {{"RABAT", 10.0}}, {100, 123, 95, 116.85, 5, 95, 21.85, 116.85}},
        {"entered price below the minimum",
         "FV", 1, {{"CENANMIN", 95.0}}, 2, {{"CENAN", 50.0}}, {100, 123, 95, 116.85, 5, 190, 43.70, 233.70}},
        {"minimum price not reached",
         "FV", 1, {{"CENANMIN", 80.0}}, 1, {{"RABAT", 10.0}}, {100, 123, 90, 110.70, 10, 90, 20.70, 110.70}},
        {"stock item with VATNP null is not taxable",
         "FV", 1, {{"VATNP", null}}, 2, {}, {100, 123, 100, 100, 0, 200, 0, 200}},
        {"exempt",
         "FV", 1, {{"VATZW", "T"}, {"CENAB1", 100.0}}, 3, {}, {100, 100, 100, 100, 0, 300, 0, 300}},
        {"reverse charge",
         "FV", 1, {{"VATOO", "T"}}, 1, {}, {100, 123, 100, 100, 0, 100, 0, 100}},
        {"rate 0",
         "FV", 1, {{"VAT", 0}}, 1, {}, {100, 100, 100, 100, 0, 100, 0, 100}},
        {"gross-based sale without discount",
         "FB", 1, {}, 3, {}, {100, 123, 100, 123, 0, 300, 69, 369}},
        {"gross-based sale with discount",
         "FB", 1, {}, 1, {{"RABAT", 10.0}}, {100, 123, 90, 110.70, 10, 90, 20.70, 110.70}},
        {"gross-based: VAT taken out of the gross value",
         "FB", 1, {{"CENAN1", 8.13}, {"CENAB1", 10.0}}, 7, {}, {8.13, 10, 8.13, 10, 0, 56.91, 13.09, 70}},
        {"bill (gross-based) of an exempt seller",
         "RA", 1, {{"VATZW", "T"}, {"CENAB1", 50.0}, {"CENAN1", 50.0}}, 2, {}, {50, 50, 50, 50, 0, 100, 0, 100}},
        {"price level 2",
         "FV", 2, {{"CENAN2", 90.0}, {"CENAB2", 110.7}}, 1, {}, {90, 110.70, 90, 110.70, 0, 90, 20.70, 110.70}},
        {"price level 3",
         "FV", 3, {{"CENAN3", 80.0}, {"CENAB3", 98.4}}, 1, {}, {80, 98.40, 80, 98.40, 0, 80, 18.40, 98.40}},
        {"half a grosz rounds up",
         "FV", 1, {{"CENAN1", 10.005}}, 1, {}, {10.01, 12.31, 10.01, 12.31, 0, 10.01, 2.30, 12.31}},
        {"fractional quantity",
         "FV", 1, {{"CENAN1", 4.60}, {"VAT", 5}}, 2.5, {}, {4.60, 4.83, 4.60, 4.83, 0, 11.50, 0.58, 12.08}},
        {"internal document is net-based",
         "WW", 1, {}, 1, {{"RABAT", 50.0}}, {100, 123, 50, 61.50, 50, 50, 11.50, 61.50}},
    };
    // clang-format on
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int kart = stockItem(c.stock);
        const int doc =
            document(QString::fromLatin1(c.prefix), {2025, 3, 15}, {{"TYPCENY", c.priceLevel}});
        const int id = item(doc, kart, c.quantity, c.entered);
        expectItem(itemRow(id), c.expected);
    }
}

TEST_F(ItemPricesTest, InsertTakesHeaderDataUnitLineNumberAndDescription) {
    const int firm = customer();
    const int kart = stockItem({{"JM", "kg"}, {"OPIS", "Opis kartoteki"}});
    const int doc = document("FV", {2025, 3, 1}, {{"KMFIRM_ID", firm}});
    const Values first = itemRow(item(doc, kart, 1, {{"LP", 40}}));
    EXPECT_EQ(first.value("LP").toInt(), 1); // given line numbers do not count
    EXPECT_EQ(first.value("TYP").toInt(), typeOf("FV"));
    EXPECT_EQ(first.value("KMFIRM_ID").toInt(), firm);
    EXPECT_EQ(first.value("JM").toString(), QStringLiteral("kg"));
    EXPECT_EQ(first.value("KORPOZ_ID").toInt(), 0);
    EXPECT_EQ(first.value("OPIS").toString(), QStringLiteral("Opis kartoteki"));
    EXPECT_EQ(itemRow(item(doc, kart, 1)).value("LP").toInt(), 2);

    setConfig(507, "vc1", "N");
    EXPECT_FALSE(itemRow(item(doc, kart, 1)).value("OPIS").isValid());
}

struct UpdateCase {
    const char* name;
    const char* prefix;
    Values stock;
    Values inserted; // besides quantity 1
    Values update;   // what the item editor posts
    Expected expected;
};

TEST_F(ItemPricesTest, UpdatedItemIsRecomputedByTheInsertRules) {
    // clang-format off
    const UpdateCase cases[] = {
        {"quantity",
         "FV", {}, {{"RABAT", 10.0}}, {{"ILOSC", 3.0}}, {100, 123, 90, 110.70, 10, 270, 62.10, 332.10}},
        {"entered net price",
         "FV", {}, {}, {{"CENAN", 75.0}}, {100, 123, 75, 92.25, 25, 75, 17.25, 92.25}},
        {"discount",
         "FV", {}, {}, {{"RABAT", 10.0}}, {100, 123, 90, 110.70, 10, 90, 20.70, 110.70}},
        {"net price back at the list price clears the discount",
         "FV", {}, {{"RABAT", 10.0}}, {{"CENAN", 100.0}}, {100, 123, 100, 123, 0, 100, 23, 123}},
        {"net price below the minimum",
         "FV", {{"CENANMIN", 95.0}}, {}, {{"CENAN", 60.0}}, {100, 123, 95, 116.85, 5, 95, 21.85, 116.85}},
        {"discount below the minimum",
         "FV", {{"CENANMIN", 95.0}}, {}, {{"RABAT", 30.0}}, {100, 123, 95, 116.85, 5, 95, 21.85, 116.85}},
        {"gross price in a gross-based document",
         "FB", {}, {}, {{"CENAB", 98.40}}, {100, 123, 80, 98.40, 20, 80, 18.40, 98.40}},
        {"discount in a gross-based document",
         "FB", {}, {}, {{"RABAT", 10.0}}, {100, 123, 90, 110.70, 10, 90, 20.70, 110.70}},
        {"price and the discount that gives it are kept together",
         "FV", {}, {}, {{"CENAN", 87.49}, {"RABAT", 12.51}, {"CENAB", 107.61}}, {100, 123, 87.49, 107.61, 12.51, 87.49, 20.12, 107.61}},
        {"price with a discount that does not give it: the price wins",
         "FV", {}, {}, {{"CENAN", 80.0}, {"RABAT", 5.0}}, {100, 123, 80, 98.40, 20, 80, 18.40, 98.40}},
    };
    // clang-format on
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int kart = stockItem(c.stock);
        const int doc = document(QString::fromLatin1(c.prefix));
        const int id = item(doc, kart, 1, c.inserted);
        QStringList sets;
        Values params = c.update;
        for (auto it = c.update.begin(); it != c.update.end(); ++it)
            sets << it.key() + QStringLiteral(" = :") + it.key();
        params.insert("ID", id);
        exec(QStringLiteral("update km_dokp set %1 where id = :ID").arg(sets.join(", ")), params);
        expectItem(itemRow(id), c.expected);
        // The header follows the item.
        EXPECT_AMOUNT(headerRow(doc).value("SUMAB"), c.expected.sumab);
    }
}

TEST_F(ItemPricesTest, UpdateThatEntersNothingKeepsPricesAndValues) {
    const int kart = stockItem({{"OPIS", "x"}});
    const int doc = document("FV");
    const int id = item(doc, kart, 2, {{"RABAT", 10.0}});
    // The stock item's prices change afterwards; renumbering or a new description must not
    // reprice the document.
    exec("update km_kart set cenan1 = 200, cenab1 = 246, cenanmin = 150 where id = :id",
         {{"id", kart}});
    exec("update km_dokp set lp = 7, opis = 'nowy opis' where id = :id", {{"id", id}});
    expectItem(itemRow(id), {100, 123, 90, 110.70, 10, 180, 41.40, 221.40});
    EXPECT_EQ(itemRow(id).value("LP").toInt(), 7);
}

TEST_F(ItemPricesTest, CorrectiveItemTakesThePricesOfTheCorrectedItem) {
    // The items editor inserts a corrective item with quantity 0, then posts the prices and the
    // discount of the corrected item, then the quantity after correction.
    const int kart = stockItem();
    const int firm = customer();
    const int invoice = document("FV", {2025, 3, 1}, {{"KMFIRM_ID", firm}});
    const int sold = item(invoice, kart, 5, {{"CENAN", 85.0}});
    exec("update km_kart set cenan1 = 120 where id = :id",
         {{"id", kart}}); // price list changed since

    const int correction =
        document("KF", {2025, 3, 20}, {{"KMFIRM_ID", firm}, {"KOREKTA", invoice}});
    const int id = item(correction, kart, 0, {{"KORPOZ_ID", sold}});
    const Values original = itemRow(sold);
    exec("update km_dokp set ilosc = 0, cenan = :cenan, cenab = :cenab, rabat = :rabat where id = "
         ":id",
         {{"cenan", original.value("CENAN")},
          {"cenab", original.value("CENAB")},
          {"rabat", original.value("RABAT")},
          {"id", id}});
    exec("update km_dokp set ilosc = 3 where id = :id", {{"id", id}});
    const Values corrected = itemRow(id);
    EXPECT_AMOUNT(corrected.value("CENAN"), 85);
    EXPECT_AMOUNT(corrected.value("CENAB"), 104.55);
    EXPECT_AMOUNT(corrected.value("SUMAN"), 255);
    // The correction's totals are the differences: 3 instead of 5 at 85.00.
    EXPECT_AMOUNT(headerRow(correction).value("SUMAN"), -170);
    EXPECT_AMOUNT(headerRow(correction).value("SUMAV"), -39.10);
    EXPECT_AMOUNT(headerRow(correction).value("SUMAB"), -209.10);
}

} // namespace
