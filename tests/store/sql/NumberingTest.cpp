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

// Each case restarts from an empty table, and its issues are saved in the order listed, so later
// expectations depend on earlier ones. In the first case the December 2025 issue gets 3, not 1:
// two 2025 documents were saved before it, and the 2026 one in between has a sequence of its own.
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
        // The same number text in two months: with monthly numbering each month is a sequence.
        {"monthly numbering with the year layout",
         2,
         1,
         {{"FV", {2025, 3, 1}, "", 1, "FV1/2025"}, {"FV", {2025, 4, 1}, "", 1, "FV1/2025"}}},
    };
    // Each case deletes all headers and sets both configuration values itself, so no case inherits
    // numbers or a layout from the one before.
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from km_dokh"));
        setConfig(505, QStringLiteral("vi"), c.numbering);
        setConfig(513, QStringLiteral("vi"), c.layout);
        // The trigger picks the next free number when the row is inserted, so each issue sees all
        // the issues saved before it in the same case.
        for (const Issue& issue : c.issues) {
            // An empty suffix is still sent as an empty SUFFIKS value. Suffixed and unsuffixed
            // documents share one sequence, and only the number text differs.
            const int id =
                document(issue.prefix, issue.saleDate, {{QStringLiteral("SUFFIKS"), issue.suffix}});
            const Values h = headerRow(id);
            // The expected number text is streamed into the failure message, so a wrong NR shows
            // which issue it came from.
            EXPECT_EQ(h.value(QStringLiteral("NR")).toInt(), issue.expectedNr)
                << issue.expectedNumber.toStdString();
            EXPECT_EQ(h.value(QStringLiteral("DOKUMENT")).toString(), issue.expectedNumber);
            // RR and MM are filled from the sale date as text whatever the numbering or layout,
            // with the month padded to two digits: March becomes "03".
            EXPECT_EQ(h.value(QStringLiteral("RR")).toString(),
                      QString::number(issue.saleDate.year()));
            EXPECT_EQ(h.value(QStringLiteral("MM")).toString(),
                      QStringLiteral("%1").arg(issue.saleDate.month(), 2, 10, QLatin1Char('0')));
        }
    }
}

// The one-letter prefix needs a definition of its own before document() can use it. The expected
// text has a blank after F, while two-letter prefixes such as FV are joined straight to the
// number.
TEST_F(NumberingTest, OneLetterPrefixIsFollowedByABlank) {
    exec(QStringLiteral("insert into km_dfdo (id, prefiks, nazwa, rodzaj, kmdruk_id) values (0, "
                        "'F', 'Faktura F', 'RNVF', 1)"));
    const int id = document(QStringLiteral("F"), {2025, 7, 4});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("F 1/07/2025"));
}

// Each case saves FV1 and FV2 in March 2025, two in May 2025 and two in January 2026, then moves
// FV2 by updating DATASP alone. Yearly numbering gives May 3 and 4 and January 2026 1 and 2, so a
// move to 2026 takes 3. Monthly numbering gives May 1 and 2, so a move to May takes 3 and a move
// to empty June takes 1.
TEST_F(NumberingTest, ASaleDateMovedIntoAnotherNumberingPeriodTakesItsNextNumber) {
    struct Case {
        const char* name;
        int numbering;  // configuration 505
        QDate moved;    // the new sale date of FV2 of 2 March 2025
        int nr;
        const char* number;
    };
    const Case cases[] = {
        {"yearly: another month of the year keeps the number", 1, {2025, 5, 20}, 2, "FV2/05/2025"},
        {"yearly: another year takes its next number", 1, {2026, 2, 1}, 3, "FV3/02/2026"},
        {"monthly: the same month keeps the number", 2, {2025, 3, 20}, 2, "FV2/03/2025"},
        {"monthly: another month takes its next number", 2, {2025, 5, 20}, 3, "FV3/05/2025"},
        {"monthly: an empty month starts at one", 2, {2025, 6, 1}, 1, "FV1/06/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from km_dokh"));
        setConfig(505, QStringLiteral("vi"), c.numbering);
        const int first = document(QStringLiteral("FV"), {2025, 3, 1});
        const int moved = document(QStringLiteral("FV"), {2025, 3, 2});
        // These four documents fill May 2025 and January 2026, so a moved document has existing
        // numbers to follow in its new period.
        for (const QDate& other : {QDate(2025, 5, 10), QDate(2025, 5, 11), QDate(2026, 1, 5),
                                   QDate(2026, 1, 6)})
            document(QStringLiteral("FV"), other);
        // DATASP is read back as a date-time, so the new sale date is passed as the start of that
        // day.
        exec(QStringLiteral("update km_dokh set datasp = :d where id = :id"),
             {{QStringLiteral("d"), c.moved.startOfDay()}, {QStringLiteral("id"), moved}});
        const Values h = headerRow(moved);
        EXPECT_EQ(h.value(QStringLiteral("NR")).toInt(), c.nr);
        EXPECT_EQ(h.value(QStringLiteral("RR")).toString(), QString::number(c.moved.year()));
        EXPECT_EQ(h.value(QStringLiteral("MM")).toString(),
                  QStringLiteral("%1").arg(c.moved.month(), 2, 10, QLatin1Char('0')));
        EXPECT_EQ(h.value(QStringLiteral("DOKUMENT")).toString(), QString::fromLatin1(c.number));
        // The first document keeps FV1/03/2025 in every case: moving another document neither
        // renumbers it nor rewrites its text.
        EXPECT_EQ(headerRow(first).value(QStringLiteral("DOKUMENT")).toString(),
                  QStringLiteral("FV1/03/2025"));
    }
    // A change that gives a number with the new date keeps that number.
    const int given = document(QStringLiteral("FV"), {2025, 3, 3});
    // This runs after the loop, so monthly numbering is still configured. January 2027 holds no
    // documents and would give 1, but the NR set in the same update wins and the text is rebuilt
    // with 7.
    exec(QStringLiteral("update km_dokh set datasp = :d, nr = 7 where id = :id"),
         {{QStringLiteral("d"), QDate(2027, 1, 2).startOfDay()}, {QStringLiteral("id"), given}});
    EXPECT_EQ(headerRow(given).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV7/01/2027"));
}

// Every update rebuilds DOKUMENT from prefix, NR, sale date, suffix and the current layout. NR 17
// with suffix X on 1 March 2025 gives FV17/03/2025/X.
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
    // Changing layout 513 alone leaves stored rows as they are. The next update of any column,
    // here the unrelated UWAGI, rebuilds the text without the month.
    setConfig(513, QStringLiteral("vi"), 1);
    exec(QStringLiteral("update km_dokh set uwagi = 'x' where id = :id"),
         {{QStringLiteral("id"), id}});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("FV17/2025/X"));
}

// On insert a given DOKUMENT is kept verbatim, yet NR is still assigned from the sequence. It is 1
// here, as the first FV of 2025.
TEST_F(NumberingTest, GivenNumberTextIsKeptOnInsert) {
    const int id = document(QStringLiteral("FV"), {2025, 3, 1},
                            {{QStringLiteral("DOKUMENT"), QStringLiteral("WŁASNY/1")}});
    EXPECT_EQ(headerRow(id).value(QStringLiteral("DOKUMENT")).toString(),
              QStringLiteral("WŁASNY/1"));
    EXPECT_EQ(headerRow(id).value(QStringLiteral("NR")).toInt(), 1);
}

// Each case first saves FV5 dated 1 March 2025. It then tries to put number 5 on a second document
// in two ways: by updating NR, and by inserting with NR 5. The refusal depends on type and
// numbering period, never on the suffix.
TEST_F(NumberingTest, ARepeatedNumberIsRefusedWithinItsNumberingPeriod) {
    struct Case {
        const char* name;
        int numbering;  // configuration 505
        const char* prefix;
        QDate saleDate;
        const char* suffix;
        bool refused;   // number 5, taken by FV5/03/2025 of 1 March 2025 without a suffix
    };
    const Case cases[] = {
        {"yearly: the same month", 1, "FV", {2025, 3, 9}, "", true},
        {"yearly: another month of the year", 1, "FV", {2025, 6, 1}, "", true},
        {"yearly: another suffix shares the sequence", 1, "FV", {2025, 3, 9}, "A", true},
        {"yearly: another year", 1, "FV", {2026, 3, 1}, "", false},
        {"yearly: another type", 1, "PA", {2025, 3, 1}, "", false},
        {"monthly: the same month with another suffix", 2, "FV", {2025, 3, 9}, "A", true},
        {"monthly: another month", 2, "FV", {2025, 4, 1}, "", false},
    };
    const Values nr5 = {{QStringLiteral("NR"), 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from km_dokh"));
        setConfig(505, QStringLiteral("vi"), c.numbering);
        document(QStringLiteral("FV"), {2025, 3, 1}, nr5);
        const Values suffix = {{QStringLiteral("SUFFIKS"), QString::fromLatin1(c.suffix)}};

        // Renumbered onto the number...
        const int other = document(QString::fromLatin1(c.prefix), c.saleDate, suffix);
        // failure() yields the error text of the lambda, or an empty string when the statement
        // went through. So emptiness alone decides whether the number was refused.
        const QString renumbered = failure([&] {
            exec(QStringLiteral("update km_dokh set NR = 5 where id = :id"),
                 {{QStringLiteral("id"), other}});
        });
        EXPECT_EQ(!renumbered.isEmpty(), c.refused) << renumbered.toStdString();
        // The second document is deleted whether or not its renumbering went through, so the
        // insert below meets only FV5.
        exec(QStringLiteral("delete from km_dokh where id = :id"), {{QStringLiteral("id"), other}});

        // ...or given it when saved.
        Values withNumber = suffix;
        // The suffix is kept alongside NR, so the suffixed cases are refused on insert as well.
        withNumber.insert(QStringLiteral("NR"), 5);
        const QString given = failure([&] {
            document(QString::fromLatin1(c.prefix), c.saleDate, withNumber);
        });
        EXPECT_EQ(!given.isEmpty(), c.refused) << given.toStdString();
    }
}

TEST_F(NumberingTest, InsertFillsDefaultsAndIdentifiers) {
    const int firm = customer();
    // gen_id with step 0 reads the generator without advancing it. An insert with ID 0 is expected
    // to take the very next value.
    const int before =
        value(QStringLiteral("select gen_id(gen_km_dokhid, 0) from rdb$database")).toInt();
    const int id =
        insert(QStringLiteral("km_dokh"), {{QStringLiteral("ID"), 0},
                                           {QStringLiteral("TYP"), typeOf(QStringLiteral("FV"))},
                                           {QStringLiteral("KMFIRM_ID"), firm}});
    EXPECT_EQ(id, before + 1);
    const Values h = headerRow(id);
    // With no PLATNIK_ID given, the payer defaults to the customer in KMFIRM_ID.
    EXPECT_EQ(h.value(QStringLiteral("PLATNIK_ID")).toInt(), firm);
    // PREFIKS is not passed, so it comes from the definition chosen by TYP.
    EXPECT_EQ(h.value(QStringLiteral("PREFIKS")).toString(), QStringLiteral("FV"));
    EXPECT_EQ(h.value(QStringLiteral("TYPCENY")).toInt(), 1);
    EXPECT_EQ(h.value(QStringLiteral("ZAMKNIETY")).toString(), QStringLiteral("N"));
    EXPECT_EQ(h.value(QStringLiteral("SUFFIKS")).toString(), QString());
    EXPECT_EQ(h.value(QStringLiteral("FORMAPL")).toString(), QString());
    EXPECT_EQ(h.value(QStringLiteral("KOREKTA")).toInt(), 0);
    EXPECT_AMOUNT(h.value(QStringLiteral("SALDO")), 0);
    EXPECT_EQ(h.value(QStringLiteral("ROZL")).toString(),
              QStringLiteral("T")); // nothing to pay yet
    // Without DATASP both the sale date and the payment term default to today. RR then follows
    // today's year, not a fixed one.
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
    // A payer of 0 counts as no payer, so the update falls back to KMFIRM_ID just as the insert
    // does.
    EXPECT_EQ(headerRow(other).value(QStringLiteral("PLATNIK_ID")).toInt(), firm);
}

// A customer or type of 0 counts as missing. Each insert fails with the trigger's own message.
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
    // The count of 0 shows that neither refused insert left a row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from km_dokh")).toInt(), 0);
}

// The source is FV1/06/2025 and the second header FV2/06/2025. The copy carries NR 0 and a null
// number text, so the trigger numbers it like a new header: 3 in June 2025.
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
