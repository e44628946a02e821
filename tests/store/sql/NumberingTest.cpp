// Document headers: numbering per type and year or month, the number text and its layouts,
// suffixes, defaults and the refusals of the insert trigger.
#include "SqlFixture.h"

namespace {

using NumberingTest = SqlFixture;

struct Issue {
    QString prefix;
    QDate saleDate;
    QString suffix;
    int expectedNr;
    QString expectedNumber;
};

struct NumberingCase {
    const char* name;
    int numbering; // configuration 505
    int layout;    // configuration 513
    QVector<Issue> issues;
};

TEST_F(NumberingTest, NumbersFollowTypePeriodAndLayout) {
    const NumberingCase cases[] = {
        {"yearly numbering restarts in a new year",
         1,
         0,
         {{"FV", {2025, 1, 10}, "", 1, "FV1/01/2025"},
          {"FV", {2025, 2, 5}, "", 2, "FV2/02/2025"},
          {"FV", {2026, 1, 3}, "", 1, "FV1/01/2026"},
          {"FV", {2025, 12, 31}, "", 3, "FV3/12/2025"}}},
        {"monthly numbering restarts every month",
         2,
         0,
         {{"FV", {2025, 1, 10}, "", 1, "FV1/01/2025"},
          {"FV", {2025, 1, 20}, "", 2, "FV2/01/2025"},
          {"FV", {2025, 2, 1}, "", 1, "FV1/02/2025"},
          {"FV", {2026, 2, 1}, "", 1, "FV1/02/2026"}}},
        {"types have sequences of their own",
         1,
         0,
         {{"FV", {2025, 3, 1}, "", 1, "FV1/03/2025"},
          {"PA", {2025, 3, 1}, "", 1, "PA1/03/2025"},
          {"FV", {2025, 3, 2}, "", 2, "FV2/03/2025"}}},
        {"suffixes share the sequence",
         1,
         0,
         {{"FV", {2025, 3, 1}, "", 1, "FV1/03/2025"},
          {"FV", {2025, 3, 2}, "A", 2, "FV2/03/2025/A"},
          {"FV", {2025, 3, 3}, "", 3, "FV3/03/2025"}}},
        {"layout 513 = 1 is number/year",
         1,
         1,
         {{"FV", {2025, 3, 1}, "", 1, "FV1/2025"}, {"FV", {2025, 4, 1}, "B", 2, "FV2/2025/B"}}},
        // The same number text in two months: the unique constraint includes the month.
        {"monthly numbering with the year layout",
         2,
         1,
         {{"FV", {2025, 3, 1}, "", 1, "FV1/2025"}, {"FV", {2025, 4, 1}, "", 1, "FV1/2025"}}},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from km_dokh"));
        setConfig(505, QStringLiteral("vi"), c.numbering);
        setConfig(513, QStringLiteral("vi"), c.layout);
        for (const Issue& issue : c.issues) {
            const int id =
                document(issue.prefix, issue.saleDate, {{QStringLiteral("SUFFIKS"), issue.suffix}});
            const Values h = headerRow(id);
            EXPECT_EQ(h.value(QStringLiteral("NR")).toInt(), issue.expectedNr)
                << issue.expectedNumber.toStdString();
            EXPECT_EQ(h.value(QStringLiteral("DOKUMENT")).toString(), issue.expectedNumber);
            EXPECT_EQ(h.value(QStringLiteral("RR")).toString(),
                      QString::number(issue.saleDate.year()));
            EXPECT_EQ(h.value(QStringLiteral("MM")).toString(),
                      QStringLiteral("%1").arg(issue.saleDate.month(), 2, 10, QLatin1Char('0')));
        }
    }
}

TEST_F(NumberingTest, OneLetterPrefixIsFollowedByABlank) {
    exec(QStringLiteral("insert into km_dfdo (id, prefiks, nazwa, rodzaj, kmdruk_id) values (0, "
                        "'F', 'Faktura F', 'RNVF', 1)"));
    const int id = document(QStringLiteral("F"), {2025, 7, 4});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("F 1/07/2025"));
}

TEST_F(NumberingTest, ChangedSaleDateRewritesPeriodAndNumberButKeepsNr) {
    const int first = document(QStringLiteral("FV"), {2025, 3, 1});
    const int second = document(QStringLiteral("FV"), {2025, 3, 2});
    exec(QStringLiteral("update km_dokh set datasp = :d where id = :id"),
         {{QStringLiteral("d"), QDate(2025, 5, 20).startOfDay()}, {QStringLiteral("id"), second}});
    const Values h = headerRow(second);
    EXPECT_EQ(h.value(QStringLiteral("NR")).toInt(), 2);
    EXPECT_EQ(h.value(QStringLiteral("RR")).toString(), QStringLiteral("2025"));
    EXPECT_EQ(h.value(QStringLiteral("MM")).toString(), QStringLiteral("05"));
    EXPECT_EQ(h.value(QStringLiteral("DOKUMENT")).toString(), QStringLiteral("FV2/05/2025"));
    EXPECT_EQ(headerRow(first).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV1/03/2025"));
}

TEST_F(NumberingTest, UpdateRebuildsTheNumberTextFromNr) {
    const int id = document(QStringLiteral("FV"), {2025, 3, 1},
                            {{QStringLiteral("SUFFIKS"), QStringLiteral("X")}});
    exec(QStringLiteral("update km_dokh set NR = :NR where id=:id"),
         {{QStringLiteral("NR"), 17}, {QStringLiteral("id"), id}});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV17/03/2025/X"));
    // A number text written by hand does not survive an update.
    exec(QStringLiteral("update km_dokh set dokument = 'reczny' where id = :id"),
         {{QStringLiteral("id"), id}});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV17/03/2025/X"));
    setConfig(513, QStringLiteral("vi"), 1);
    exec(QStringLiteral("update km_dokh set uwagi = 'x' where id = :id"),
         {{QStringLiteral("id"), id}});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV17/2025/X"));
}

TEST_F(NumberingTest, GivenNumberTextIsKeptOnInsert) {
    const int id = document(QStringLiteral("FV"), {2025, 3, 1},
                            {{QStringLiteral("DOKUMENT"), QStringLiteral("WŁASNY/1")}});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("WŁASNY/1"));
    EXPECT_EQ(headerRow(id).value(QStringLiteral("NR")).toInt(), 1);
}

TEST_F(NumberingTest, RepeatedNumberIsRefusedUnlessTheSuffixDiffers) {
    const Values nr5 = {{QStringLiteral("NR"), 5}};
    const int first = document(QStringLiteral("FV"), {2025, 3, 1}, nr5);
    EXPECT_EQ(headerRow(first).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV5/03/2025"));
    const QString refused = failure([&] { document(QStringLiteral("FV"), {2025, 3, 9}, nr5); });
    EXPECT_TRUE(refused.contains(QStringLiteral("KM_DOKHUNIQUECONSTRAINT1")))
        << refused.toStdString();

    Values withSuffix = nr5;
    withSuffix.insert(QStringLiteral("SUFFIKS"), QStringLiteral("A"));
    const int second = document(QStringLiteral("FV"), {2025, 3, 9}, withSuffix);
    EXPECT_EQ(headerRow(second).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV5/03/2025/A"));
    // Another month or another type may repeat the number.
    EXPECT_NO_THROW(document(QStringLiteral("FV"), {2025, 4, 1}, nr5));
    EXPECT_NO_THROW(document(QStringLiteral("PA"), {2025, 3, 1}, nr5));
    // A renumbering onto a used number is refused too.
    const int third = document(QStringLiteral("FV"), {2025, 3, 10});
    EXPECT_FALSE(failure([&] {
                     exec(QStringLiteral("update km_dokh set NR = 5 where id = :id"),
                          {{QStringLiteral("id"), third}});
                 }).isEmpty());
}

TEST_F(NumberingTest, InsertFillsDefaultsAndIdentifiers) {
    const int firm = customer();
    const int before =
        value(QStringLiteral("select gen_id(gen_km_dokhid, 0) from rdb$database")).toInt();
    const int id =
        insert(QStringLiteral("km_dokh"), {{QStringLiteral("ID"), 0},
                                           {QStringLiteral("TYP"), typeOf(QStringLiteral("FV"))},
                                           {QStringLiteral("KMFIRM_ID"), firm}});
    EXPECT_EQ(id, before + 1);
    const Values h = headerRow(id);
    EXPECT_EQ(h.value(QStringLiteral("PLATNIK_ID")).toInt(), firm);
    EXPECT_EQ(h.value(QStringLiteral("PREFIKS")).toString(), QStringLiteral("FV"));
    EXPECT_EQ(h.value(QStringLiteral("TYPCENY")).toInt(), 1);
    EXPECT_EQ(h.value(QStringLiteral("ZAMKNIETY")).toString(), QStringLiteral("N"));
    EXPECT_EQ(h.value(QStringLiteral("SUFFIKS")).toString(), QString());
    EXPECT_EQ(h.value(QStringLiteral("FORMAPL")).toString(), QString());
    EXPECT_EQ(h.value(QStringLiteral("KOREKTA")).toInt(), 0);
    EXPECT_AMOUNT(h.value(QStringLiteral("SALDO")), 0);
    EXPECT_EQ(h.value(QStringLiteral("ROZL")).toString(),
              QStringLiteral("T")); // nothing to pay yet
    const QDate today = QDate::currentDate();
    EXPECT_EQ(h.value(QStringLiteral("DATASP")).toDateTime().date(), today);
    EXPECT_EQ(h.value(QStringLiteral("TERMIN")).toDateTime().date(), today);
    EXPECT_EQ(h.value(QStringLiteral("RR")).toString(), QString::number(today.year()));

    const int payer = customer(QStringLiteral("Płatnik"));
    const int other =
        document(QStringLiteral("FV"), {2025, 1, 1},
                 {{QStringLiteral("KMFIRM_ID"), firm}, {QStringLiteral("PLATNIK_ID"), payer}});
    EXPECT_EQ(headerRow(other).value(QStringLiteral("PLATNIK_ID")).toInt(), payer);
    // Clearing the payer gives the customer back.
    exec(QStringLiteral("update km_dokh set platnik_id = 0 where id = :id"),
         {{QStringLiteral("id"), other}});
    EXPECT_EQ(headerRow(other).value(QStringLiteral("PLATNIK_ID")).toInt(), firm);
}

TEST_F(NumberingTest, HeaderWithoutCustomerOrTypeIsRefused) {
    const int fv = typeOf(QStringLiteral("FV"));
    const int firm = customer();
    EXPECT_EQ(failure([&] {
                  insert(QStringLiteral("km_dokh"), {{QStringLiteral("ID"), 0},
                                                     {QStringLiteral("TYP"), fv},
                                                     {QStringLiteral("KMFIRM_ID"), 0}});
              }),
              QStringLiteral("Brak wybranego klienta"));
    EXPECT_EQ(failure([&] {
                  insert(QStringLiteral("km_dokh"), {{QStringLiteral("ID"), 0},
                                                     {QStringLiteral("TYP"), 0},
                                                     {QStringLiteral("KMFIRM_ID"), firm}});
              }),
              QStringLiteral("Brak wybranego dokumentu"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from km_dokh")).toInt(), 0);
}

TEST_F(NumberingTest, CopiedHeaderGetsTheNextNumberOfItsPeriod) {
    const int source = document(QStringLiteral("FV"), {2025, 6, 1});
    document(QStringLiteral("FV"), {2025, 6, 2});
    // The documents list copies a header with NR 0 and no number text.
    exec(QStringLiteral("insert into km_dokh (id, typ, kmfirm_id, datasp, data, nr, dokument, rr, "
                        "mm, winien, ma) "
                        "select 0, typ, kmfirm_id, datasp, data, 0, null, rr, mm, 0, 0 from "
                        "km_dokh where id = :id"),
         {{QStringLiteral("id"), source}});
    EXPECT_EQ(text(QStringLiteral("select dokument from km_dokh where nr = 3")),
              QStringLiteral("FV3/06/2025"));
}

} // namespace
