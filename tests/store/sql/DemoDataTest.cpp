// Demo data: complete, consistent, the same every time, and accepted with or without stock.
#include "SqlFixture.h"

#include "store/DemoData.h"

namespace {

class DemoDataTest : public SqlFixture {
protected:
    DemoOptions small() {
        DemoOptions options;
        options.customers = 8;
        options.items = 30;
        options.documents = 60;
        options.today = QDate(2025, 6, 30);
        return options;
    }
    // Demo data is written in a transaction of its own; the fixture's sees it after commit.
    DemoSummary fill(const DemoOptions& options) {
        m_tr->commit();
        const DemoSummary summary = FillDemoData(m_db, options);
        m_tr->start();
        return summary;
    }
    QStringList documents() {
        QStringList result;
        fb::Statement st(m_db, *m_tr);
        st.prepare("select dokument, sumab, saldo, rozl from km_dokh order by id");
        st.execute();
        while (st.fetch())
            result << QStringLiteral("%1 %2 %3 %4")
                          .arg(st.value(0).toString())
                          .arg(st.value(1).toDouble(), 0, 'f', 2)
                          .arg(st.value(2).toDouble(), 0, 'f', 2)
                          .arg(st.value(3).toString());
        return result;
    }
};

TEST_F(DemoDataTest, FillsEveryKindConsistently) {
    const DemoSummary summary = fill(small());
    EXPECT_EQ(summary.customers, 8);
    EXPECT_EQ(summary.items, 30);
    EXPECT_EQ(summary.documents, 60);
    EXPECT_GT(summary.documentItems, 60);
    EXPECT_GT(summary.payments, 10);

    for (const char* prefix :
         {"FV", "KF", "RA", "KR", "PA", "KA", "WW", "FB", "FM", "KM", "FZ", "KZ"})
        EXPECT_GT(value("select count(*) from km_dokh where prefiks = :p", {{"p", prefix}}).toInt(),
                  0)
            << prefix;
    EXPECT_EQ(
        value("select count(*) from km_dokh where datasp > '2025-06-30' or datasp < '2024-06-30'")
            .toInt(),
        0);
    // Totals are the sums of the VAT summaries; settled exactly when nothing is left to pay.
    EXPECT_EQ(value("select count(*) from km_dokh h where abs(h.sumab - coalesce((select "
                    "sum(v.sumab) from km_dokv v "
                    "where v.kmdokh_id = h.id), 0)) > 0.001")
                  .toInt(),
              0);
    EXPECT_EQ(value("select count(*) from km_dokh where (rozl = 'T') <> (saldo = 0)").toInt(), 0);
    EXPECT_EQ(value("select count(*) from km_dokh where korekta > 0 and sumab > 0").toInt(), 0);
    EXPECT_EQ(value("select count(*) from km_kart where stan < 0").toInt(), 0);
    EXPECT_EQ(value("select count(*) from km_rozl r join km_dokh h on h.id = r.kmdokh_id "
                    "where r.kmfirm_id <> h.kmfirm_id")
                  .toInt(),
              0);
    // Operators of the setup wizard with empty passwords, and the seller.
    EXPECT_EQ(text("select list(uzytkownik || '=' || administrator || haslo, ',') from km_uzyt "
                   "where id > 0"),
              QStringLiteral("Administrator=T,Jan Kowalski=N,Anna Nowak=N"));
    for (int id : {411, 412, 413, 432, 435, 436, 444, 500, 501})
        EXPECT_FALSE(text(QStringLiteral("select vc from km_conf where id = %1").arg(id)).isEmpty())
            << id;
    EXPECT_EQ(text("select vc1 from km_conf where id = 415"), QStringLiteral("T"));
}

TEST_F(DemoDataTest, SameOptionsGiveTheSameData) {
    fill(small());
    const QStringList first = documents();
    TestHome otherHome;
    fb::Connection other;
    other.setParams(localDatabase(preparedDatabase(otherHome)));
    other.open();
    FillDemoData(other, small());
    fb::Transaction tr(other);
    fb::Statement st(other, tr);
    st.prepare("select dokument, sumab, saldo, rozl from km_dokh order by id");
    st.execute();
    QStringList second;
    while (st.fetch())
        second << QStringLiteral("%1 %2 %3 %4")
                      .arg(st.value(0).toString())
                      .arg(st.value(1).toDouble(), 0, 'f', 2)
                      .arg(st.value(2).toDouble(), 0, 'f', 2)
                      .arg(st.value(3).toString());
    st.closeCursor();
    tr.commit();
    other.close();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 60);
}

TEST_F(DemoDataTest, WorksWithoutStockTrackingAndRefusesAFilledDatabase) {
    setConfig(100, "vc", "[FF]");
    m_tr->commit();
    m_tr->start();
    const double before = number("select sum(stan) from km_kart");
    fill(small());
    EXPECT_EQ(value("select count(*) from km_dokr").toInt(), 0);
    EXPECT_GT(number("select sum(stan) from km_kart"),
              before); // the levels the demo set, untouched
    m_tr->commit();
    EXPECT_THROW(FillDemoData(m_db, small()), std::runtime_error);
    m_tr->start();
}

} // namespace
