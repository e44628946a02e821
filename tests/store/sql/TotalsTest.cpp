// VAT summaries, header totals, balances and payments.
#include "SqlFixture.h"

namespace {

struct SummaryRow {
    double vat;
    QString zw, np, oo;
    double suman, sumav, sumab;
};

class Summary : public SqlFixture {
protected:
    QVector<SummaryRow> summary(int doc) {
        QVector<SummaryRow> rows;
        fb::Statement st(m_db, *m_tr);
        st.prepare("select vat, zw, np, oo, suman, sumav, sumab from km_dokv where kmdokh_id = :id "
                   "order by vat desc, zw, np, oo");
        st.setParam("id", doc);
        st.execute();
        while (st.fetch())
            rows.push_back({st.value(0).toDouble(), st.value(1).toString(), st.value(2).toString(),
                            st.value(3).toString(), st.value(4).toDouble(), st.value(5).toDouble(),
                            st.value(6).toDouble()});
        return rows;
    }
    void expectSummary(int doc, const QVector<SummaryRow>& expected) {
        const QVector<SummaryRow> rows = summary(doc);
        ASSERT_EQ(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(rows[i].vat, expected[i].vat, 1e-9);
            EXPECT_EQ(rows[i].zw, expected[i].zw);
            EXPECT_EQ(rows[i].np, expected[i].np);
            EXPECT_EQ(rows[i].oo, expected[i].oo);
            EXPECT_NEAR(rows[i].suman, expected[i].suman, 1e-6);
            EXPECT_NEAR(rows[i].sumav, expected[i].sumav, 1e-6);
            EXPECT_NEAR(rows[i].sumab, expected[i].sumab, 1e-6);
        }
    }
    void expectTotals(int doc, double suman, double sumav, double sumab) {
        const Values h = headerRow(doc);
        EXPECT_AMOUNT(h.value("SUMAN"), suman);
        EXPECT_AMOUNT(h.value("SUMAV"), sumav);
        EXPECT_AMOUNT(h.value("SUMAB"), sumab);
    }
    void pay(int doc, double amount, const QDate& date = {2025, 3, 20}) {
        insert("km_rozl",
               {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", amount}, {"DATA", date.startOfDay()}});
    }
};

TEST_F(Summary, NetDocumentSumsNetValuesPerRateAndFlags) {
    const int doc = document("FV");
    item(doc, stockItem({{"CENAN1", 10.02}}), 1);
    item(doc, stockItem({{"CENAN1", 10.02}}), 1);
    item(doc, stockItem({{"CENAN1", 50.0}, {"VAT", 8}}), 2);
    item(doc, stockItem({{"CENAN1", 40.0}, {"VAT", 0}, {"VATZW", "T"}}), 1);
    item(doc, stockItem({{"CENAN1", 30.0}, {"VAT", 0}, {"VATOO", "T"}}), 1);
    // VAT is computed on the sum per rate: 20.04 x 23% = 4.61, where the items carry 2.30 each.
    expectSummary(doc, {{23, "N", "N", "N", 20.04, 4.61, 24.65},
                        {8, "N", "N", "N", 100, 8, 108},
                        {0, "N", "N", "T", 30, 0, 30},
                        {0, "T", "N", "N", 40, 0, 40}});
    expectTotals(doc, 190.04, 12.61, 202.65);
    EXPECT_AMOUNT(value("select sum(sumav) from km_dokp where kmdokh_id = :id", {{"id", doc}}),
                  12.60);
}

TEST_F(Summary, NullNotSubjectFlagIsTaxedInTheSummaryButNotInTheItem) {
    const int doc = document("FV");
    const int id = item(doc, stockItem({{"VATNP", QVariant()}}), 1);
    EXPECT_AMOUNT(itemRow(id).value("SUMAV"), 0);
    EXPECT_AMOUNT(itemRow(id).value("SUMAB"), 100);
    const QVector<SummaryRow> rows = summary(doc);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].np.isEmpty());
    EXPECT_NEAR(rows[0].sumav, 23, 1e-6);
    expectTotals(doc, 100, 23, 123);
}

TEST_F(Summary, GrossDocumentTakesNetOutOfTheGrossSum) {
    const int doc = document("PA");
    item(doc, stockItem({{"CENAN1", 8.13}, {"CENAB1", 10.0}}), 3);
    item(doc, stockItem({{"CENAN1", 8.13}, {"CENAB1", 10.0}}), 4);
    item(doc, stockItem({{"CENAN1", 20.0}, {"CENAB1", 20.0}, {"VAT", 0}, {"VATZW", "T"}}), 1);
    expectSummary(doc, {{23, "N", "N", "N", 56.91, 13.09, 70}, {0, "T", "N", "N", 20, 0, 20}});
    expectTotals(doc, 76.91, 13.09, 90);
}

TEST_F(Summary, CorrectionSumsDifferencesAndLeavesOutItemsWithAnotherRate) {
    const int firm = customer();
    const int a = stockItem({{"CENAN1", 100.0}});
    const int b = stockItem({{"CENAN1", 10.0}, {"VAT", 8}});
    const int c = stockItem({{"CENAN1", 50.0}});
    const int invoice = document("FV", {2025, 3, 1}, {{"KMFIRM_ID", firm}});
    const int soldA = item(invoice, a, 5);
    const int soldB = item(invoice, b, 10);
    const int soldC = item(invoice, c, 2);
    expectTotals(invoice, 700, 146, 846);

    exec("update km_kart set vat = 8 where id = :id",
         {{"id", c}}); // the rate changed since the sale
    const int correction =
        document("KF", {2025, 3, 10}, {{"KMFIRM_ID", firm}, {"KOREKTA", invoice}});
    item(correction, a, 3, {{"KORPOZ_ID", soldA}});
    item(correction, b, 12, {{"KORPOZ_ID", soldB}});
    item(correction, c, 1, {{"KORPOZ_ID", soldC}});
    expectSummary(correction,
                  {{23, "N", "N", "N", -200, -46, -246}, {8, "N", "N", "N", 20, 1.60, 21.60}});
    expectTotals(correction, -180, -44.40, -224.40);
    const Values h = headerRow(correction);
    EXPECT_AMOUNT(h.value("WINIEN"), -224.40);
    EXPECT_AMOUNT(h.value("SALDO"), -224.40);
    EXPECT_EQ(h.value("ROZL").toString(), QStringLiteral("N"));
}

TEST_F(Summary, CorrectionOfAGrossDocument) {
    const int firm = customer();
    const int kart = stockItem({{"CENAN1", 8.13}, {"CENAB1", 10.0}});
    const int receipt = document("PA", {2025, 3, 1}, {{"KMFIRM_ID", firm}});
    const int sold = item(receipt, kart, 10);
    const int correction =
        document("KA", {2025, 3, 2}, {{"KMFIRM_ID", firm}, {"KOREKTA", receipt}});
    item(correction, kart, 4, {{"KORPOZ_ID", sold}});
    expectSummary(correction, {{23, "N", "N", "N", -48.78, -11.22, -60}});
    expectTotals(correction, -48.78, -11.22, -60);
}

TEST_F(Summary, ItemChangesAndDeletionsRefreshTheTotals) {
    const int doc = document("FV");
    const int first = item(doc, stockItem(), 1);
    const int second = item(doc, stockItem({{"VAT", 8}}), 1);
    expectTotals(doc, 200, 31, 231);
    exec("update km_dokp set ilosc = 2 where id = :id", {{"id", second}});
    expectTotals(doc, 300, 39, 339);
    exec("delete from km_dokp where id = :id", {{"id", first}});
    expectTotals(doc, 200, 16, 216);
    exec("delete from km_dokp where id = :id", {{"id", second}});
    expectTotals(doc, 0, 0, 0);
    expectSummary(doc, {});
    EXPECT_EQ(headerRow(doc).value("ROZL").toString(), QStringLiteral("T"));
}

TEST_F(Summary, PaymentsSettleTheDocument) {
    const int doc = document("FV");
    item(doc, stockItem({{"CENAN1", 1000.0}}), 1);
    Values h = headerRow(doc);
    EXPECT_AMOUNT(h.value("WINIEN"), 1230);
    EXPECT_AMOUNT(h.value("SALDO"), 1230);
    EXPECT_EQ(h.value("ROZL").toString(), QStringLiteral("N"));

    pay(doc, 230);
    h = headerRow(doc);
    EXPECT_AMOUNT(h.value("MA"), 230);
    EXPECT_AMOUNT(h.value("SALDO"), 1000);
    EXPECT_EQ(h.value("ROZL").toString(), QStringLiteral("N"));

    pay(doc, 1000);
    h = headerRow(doc);
    EXPECT_AMOUNT(h.value("MA"), 1230);
    EXPECT_AMOUNT(h.value("SALDO"), 0);
    EXPECT_EQ(h.value("ROZL").toString(), QStringLiteral("T"));

    // An item added after payment opens the balance again.
    item(doc, stockItem({{"CENAN1", 10.0}}), 1);
    EXPECT_EQ(headerRow(doc).value("ROZL").toString(), QStringLiteral("N"));
    EXPECT_AMOUNT(headerRow(doc).value("SALDO"), 12.30);

    // "Zapłacono": every payment replaced by one of the full amount.
    exec("delete from km_rozl where kmdokh_id=" + QString::number(doc));
    EXPECT_AMOUNT(headerRow(doc).value("MA"), 0);
    exec("insert into km_rozl\n(id,data,kwota,opis,kmdokh_id) "
         "values\n(0,:data,:kwota,:opis,:kmdokh_id)",
         {{"data", QDate(2025, 3, 20).startOfDay()},
          {"kwota", headerRow(doc).value("SUMAB")},
          {"opis", "Zapłata przy odbiorze dokumentu"},
          {"kmdokh_id", doc}});
    h = headerRow(doc);
    EXPECT_AMOUNT(h.value("MA"), 1242.30);
    EXPECT_AMOUNT(h.value("SALDO"), 0);
    EXPECT_EQ(h.value("ROZL").toString(), QStringLiteral("T"));

    // Changing an amount and deleting a payment move the balance back.
    exec("update km_rozl set kwota = 1000 where kmdokh_id = :id", {{"id", doc}});
    EXPECT_AMOUNT(headerRow(doc).value("SALDO"), 242.30);
    exec("delete from km_rozl where kmdokh_id = :id", {{"id", doc}});
    EXPECT_AMOUNT(headerRow(doc).value("SALDO"), 1242.30);
    EXPECT_EQ(headerRow(doc).value("ROZL").toString(), QStringLiteral("N"));
}

TEST_F(Summary, OverpaymentLeavesANegativeBalanceUnsettled) {
    const int doc = document("FV");
    item(doc, stockItem(), 1);
    pay(doc, 200);
    const Values h = headerRow(doc);
    EXPECT_AMOUNT(h.value("SALDO"), -77);
    EXPECT_EQ(h.value("ROZL").toString(), QStringLiteral("N"));
}

TEST_F(Summary, PaymentsAreNumberedAndBelongToTheDocumentsCustomer) {
    const int firm = customer("Pierwszy");
    const int other = customer("Drugi");
    const int doc = document("FV", {2025, 3, 1}, {{"KMFIRM_ID", firm}});
    item(doc, stockItem(), 1);
    const int p1 = insert("km_rozl", {{"ID", 0},
                                      {"KMDOKH_ID", doc},
                                      {"KWOTA", 10.0},
                                      {"KMFIRM_ID", other},
                                      {"DATA", QDate(2025, 3, 5).startOfDay()}});
    const int p2 = insert(
        "km_rozl",
        {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", 10.0}, {"DATA", QDate(2025, 4, 5).startOfDay()}});
    const int p3 = insert(
        "km_rozl",
        {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", 10.0}, {"DATA", QDate(2026, 1, 5).startOfDay()}});
    auto payment = [&](int id) {
        return row("select * from km_rozl where id = :id", {{"id", id}});
    };
    EXPECT_EQ(payment(p1).value("KMFIRM_ID").toInt(), firm);
    EXPECT_EQ(payment(p1).value("NR").toInt(), 1);
    EXPECT_EQ(payment(p1).value("DOKUMENT").toString(), QStringLiteral("KP1/03/2025"));
    EXPECT_EQ(payment(p2).value("DOKUMENT").toString(), QStringLiteral("KP2/04/2025"));
    EXPECT_EQ(payment(p3).value("DOKUMENT").toString(), QStringLiteral("KP1/01/2026"));
    EXPECT_EQ(payment(p3).value("RR").toString(), QStringLiteral("2026"));
    EXPECT_EQ(payment(p3).value("MM").toString(), QStringLiteral("01"));

    // A number another payment of the period has is refused; a free one is taken.
    const QString refused = failure([&] {
        exec("update km_rozl set NR = 1 where id = :id", {{"id", p2}});
    });
    EXPECT_EQ(refused, QStringLiteral("Płatność o podanym numerze już istnieje."));
    exec("update km_rozl set NR = 7 where id = :id", {{"id", p2}});
    EXPECT_EQ(payment(p2).value("DOKUMENT").toString(), QStringLiteral("KP7/04/2025"));

    // The document's new customer is its payments' customer.
    exec("update km_dokh set kmfirm_id = :f where id = :id", {{"f", other}, {"id", doc}});
    EXPECT_EQ(value("select count(*) from km_rozl where kmdokh_id = :id and kmfirm_id = :f",
                    {{"id", doc}, {"f", other}})
                  .toInt(),
              3);

    // The symbol and the layout of the number come from the configuration.
    setConfig(503, "vc", "KW");
    setConfig(513, "vi", 1);
    const int p4 = insert(
        "km_rozl",
        {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", 1.0}, {"DATA", QDate(2025, 5, 5).startOfDay()}});
    EXPECT_EQ(payment(p4).value("DOKUMENT").toString(), QStringLiteral("KW8/2025"));
}

TEST_F(Summary, MonthlyNumberingNumbersPaymentsPerMonth) {
    setConfig(505, "vi", 2);
    const int doc = document("FV");
    const int p1 = insert(
        "km_rozl",
        {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", 1.0}, {"DATA", QDate(2025, 3, 5).startOfDay()}});
    const int p2 = insert(
        "km_rozl",
        {{"ID", 0}, {"KMDOKH_ID", doc}, {"KWOTA", 1.0}, {"DATA", QDate(2025, 4, 5).startOfDay()}});
    EXPECT_EQ(text("select dokument from km_rozl where id = :id", {{"id", p1}}),
              QStringLiteral("KP1/03/2025"));
    EXPECT_EQ(text("select dokument from km_rozl where id = :id", {{"id", p2}}),
              QStringLiteral("KP1/04/2025"));
}

} // namespace
