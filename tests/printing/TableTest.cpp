// Tables: rows from a dataset, placeholders, multi-line columns, row filters and column sums
// carried over page breaks.
#include "PrintTestSupport.h"

#include "tests/support/ScriptedPerson.h"

#include <gtest/gtest.h>

using printtest::Column;
using printtest::compose;
using printtest::dataset;

namespace {

QStringList table(const QStringList& inner, const QString& name = "T") {
    QStringList t = {"<tresc>", "<TABELA=\"" + name + "\">"};
    t << inner << "<\\TABELA>" << "<\\tresc>";
    return t;
}

std::function<void(TDrukR&)> with(Dataset* ds, int summaryMode = -1, int linesPerPage = 100) {
    return [=](TDrukR& e) {
        e.RegisterDataSet(ds);
        e.SummaryMode = summaryMode;
        e.LinesPerPage = linesPerPage;
    };
}

} // namespace

TEST(Table, AnUnregisteredDatasetPrintsTheHeaderAndAMessage) {
    ScriptedPerson person;
    const QStringList out = compose(table({"<tr>|---|", "<tn>| A |", "<tl>|[0]|"}, "brak"),
                                    [](TDrukR& e) { e.SummaryMode = -1; });
    EXPECT_EQ(out, QStringList({"<tr>|---|", "<TABELA=\"brak\">", "<tn>| A |", "<tr>|---|"}));
    EXPECT_EQ(person.messageTexts(), QStringList({"Brak podpietego Dataset"}));
}

TEST(Table, PlaceholdersAreFilledFromTheirPositionWithinTheLine) {
    const QString name60(60, QLatin1Char('N'));
    auto ds = dataset("T", {{"Nazwa kartoteki"}, {"Lp", FieldType::Integer}, {"Ilość", FieldType::Float},
                            {"Opis"}},
                      {{name60, 7, 2.5, "ABCDEFGH"}});
    const QStringList out = compose(
        table({"<Alias=\"Nazwa kartoteki:50,Ilość:10:4,Opis\">", "<tr>-",
               "<tl>|[lp] |[0]" + QString(60, ' ') + "|", "<tl>|[1]        |", "<tl>|[2]|x|",
               "<tl>|[ilość:3]|"}),
        with(ds.get()));
    // "lp" is the row number even beside a field titled Lp; the name is cut to 50; values
    // never write over the last character; WIDTH alone cuts, WIDTH:DECIMALS formats.
    // The alias line is no table line: it is passed on and prints nothing.
    EXPECT_EQ(out.mid(4, 4),
              QStringList({"<tl>|   1 |" + QString(50, 'N') + QString(13, ' ') + "|",
                           "<tl>|    2,5000 |", "<tl>|ABCDE|", "<tl>|2,5      |"}));
}

TEST(Table, AMultiLineColumnPrintsOneLinePerLineOfItsValueOrNone) {
    auto ds = dataset("T", {{"Nazwa"}, {"Opis"}}, {{"A", ""}, {"B", "jeden\r\ndwa"}});
    const QStringList out =
        compose(table({"<Alias=\"Nazwa:5,Opis:300\">", "<tr>---------", "<tl>|[0]    |",
                       "<tl>|   [1]         |"}),
                with(ds.get()));
    EXPECT_EQ(out.mid(4), QStringList({"<tl>|A      |", "<tl>|B      |", "<tl>|   jeden       |",
                                       "<tl>|   dwa         |", "---------"}));
}

TEST(Table, UnmatchedColumnsStayOrAreBlanked) {
    auto ds = dataset("T", {{"A"}, {"C"}}, {{"a", "c"}});
    // Blank pieces keep their index; two commas start the next piece with a comma.
    const QStringList lines = table({"<Alias=\"a, ,c,,d, \">", "<tr>-", "<tl>|[0]|[1]|[2]|[3]|[9]|[X]|"});
    EXPECT_EQ(compose(lines, with(ds.get())).at(4), QString("<tl>|a  |[1]|c  |[3]|[9]|[X]|"));
    EXPECT_EQ(compose(lines, [&](TDrukR& e) {
                  with(ds.get())(e);
                  e.KeepUnmatchedColumns = false;
              }).at(4),
              QString("<tl>|a  |   |c  |   |   |   |"));
}

TEST(Table, ARowConditionSkipsRecordsWithoutCountingThem) {
    auto ds = dataset("T", {{"W"}}, {{"10"}, {"20"}, {"30"}});
    const QStringList out =
        compose(table({"<tr>-", "<tl Warunek[F0!='20']>|[lp]|[W]|"}), with(ds.get()));
    EXPECT_EQ(out.mid(3), QStringList({"<tl Warunek[F0!='20']>|   1|10 |",
                                       "<tl Warunek[F0!='20']>|   2|30 |", "-"}));
}

TEST(Table, RuleAfterEachRowReplacesTheRuleAfterTheLastRow) {
    auto ds = dataset("T", {{"W"}}, {{"a"}, {"b"}});
    const QStringList out = compose(table({"<tr>+--+", "<tl>|[W]|"}), [&](TDrukR& e) {
        with(ds.get())(e);
        e.RuleAfterEachRow = true;
    });
    EXPECT_EQ(out, QStringList({"<tr>+--+", "<TABELA=\"T\">", "<tr>+--+", "<tl>|a  |", "+--+",
                                "<tl>|b  |", "+--+"}));
}

namespace {

// The row and sum lines of the table below, written out as the engine must fill them.
QString row(int lp, int value) {
    return QStringLiteral("<tl>|%1").arg(lp, 4) + QString(14, ' ') + QStringLiteral("%1  |").arg(value, 5);
}
QString sum(const QString& label, int value) {
    return "<ts>|" + label.leftJustified(18) + QStringLiteral("%1  |").arg(value, 5);
}

const QString kRule = "+-------------------------+";
const QStringList kTable = {"<tr>" + kRule, "<tn>|                  Wart. |",
                            "<tl>|[lp]              [W:5:0]|", "<ts>|                  [W:5:0]|"};

} // namespace

TEST(Table, SumsAreCarriedOverAPageBreak) {
    auto ds = dataset("T", {{"W", FieldType::Integer}}, {{10}, {20}, {30}, {40}, {50}});
    // Fourteen lines a page: three summary passes and one sum line are reserved.
    const QStringList out = compose(table(kTable), with(ds.get(), 2, 14));
    const QString rule = "<tr>" + kRule;
    const QStringList header = {rule, "<TABELA=\"T\">", "<tn>|                  Wart. |", rule};
    QStringList expected = header;
    expected << row(1, 10) << row(2, 20) << row(3, 30) << rule
             << sum("Z PRZENIESIENIA", 0) << kRule << sum("SUMA STRONY", 60) << kRule
             << sum("DO PRZENIESIENIA", 60) << kRule << "<FEED>";
    expected << header << row(4, 40) << row(5, 50) << kRule
             << sum("Z PRZENIESIENIA", 60) << kRule << sum("SUMA STRONY", 90) << kRule
             << sum("RAZEM", 150) << kRule;
    EXPECT_EQ(out, expected);
}

TEST(Table, SummaryModesDecideThePasses) {
    auto ds = dataset("T", {{"W", FieldType::Integer}}, {{1}, {2}});
    struct Case {
        int mode;
        QStringList labels;
    } cases[] = {{0, {"Z PRZENIESIENIA"}},
                 {1, {"Z PRZENIESIENIA", "SUMA STRONY"}},
                 {2, {"Z PRZENIESIENIA", "SUMA STRONY", "RAZEM"}},
                 {3, {}},
                 {-1, {}}};
    for (const Case& c : cases) {
        const QStringList out = compose(table(kTable), with(ds.get(), c.mode));
        QStringList labels;
        for (const QString& line : out) {
            if (line.startsWith("<ts>"))
                labels << line.mid(5, 18).trimmed();
        }
        EXPECT_EQ(labels, c.labels) << c.mode;
        EXPECT_EQ(out.count(kRule), 1 + c.labels.size()) << c.mode;
    }
}

TEST(Table, ASecondTableContinuesTheTotalsOfTheFirst) {
    auto a = dataset("A", {{"W", FieldType::Integer}}, {{1}, {2}});
    auto b = dataset("B", {{"W", FieldType::Integer}}, {{3}});
    QStringList t = {"<tresc>", "<TABELA=\"A\">"};
    t << kTable << "<\\TABELA>" << "<TABELA=\"B\">" << kTable << "<\\TABELA>" << "<\\tresc>";
    const QStringList out = compose(t, [&](TDrukR& e) {
        e.RegisterDataSet(a.get());
        e.RegisterDataSet(b.get());
        e.SummaryMode = 2;
    });
    const QStringList lastPass = out.mid(out.size() - 6);
    EXPECT_EQ(lastPass, QStringList({sum("Z PRZENIESIENIA", 3), kRule, sum("SUMA STRONY", 6), kRule,
                                     sum("RAZEM", 6), kRule}));
}

TEST(Table, SumsUseADecimalPointAndTheShortLabelWhereDigitsStand) {
    auto ds = dataset("T", {{"Kwota", FieldType::Float}}, {{1.5}, {2.25}});
    const QStringList out = compose(
        table({"<tr>-", "<tl>|[Kwota:8:2]|", "<ts>|[Kwota:8:2]|[Kwota]   |", "<ts>| [lp]|[Brak]|"}),
        with(ds.get(), 1));
    // Rows use the decimal comma, sums a point; a column without a sum yet sums to "0"; the
    // label goes over the line's start in its short form where a digit stands in its way.
    EXPECT_EQ(out.mid(3), QStringList({"<tl>|    1,50   |", "<tl>|    2,25   |", "-",
                                       "<ts>|Z PRZ.00   |0         |", "<ts>| 0   |[Brak]|", "-",
                                       "<ts>|S STR.75   |3.75      |", "<ts>| 0   |[Brak]|", "-"}));
}
