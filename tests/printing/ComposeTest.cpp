// Composition: sections, page breaks, page top and footer, the page-full test.
#include "PrintTestSupport.h"

#include "data/MemoryDataset.h"
#include "printing/Druk.h"

#include <QObject>

#include <gtest/gtest.h>

using printtest::compose;

namespace {
const QString kDashes(160, QLatin1Char('-'));
}

TEST(Compose, EmptyAndTagOnlyLinesPrintNothingWhileASpaceLineCounts) {
    TDrukR engine;
    engine.FooterOff = true;
    engine.PolishLetters = 4;
    engine.Template = {"<tresc>", "", "<h7>", " ", "<\\tresc>"};
    engine.Compose();
    EXPECT_EQ(engine.TextOutput(PrintDestination::File), QByteArray(" \r\n"));
    EXPECT_EQ(engine.LineOnPage, 2);
}

TEST(Compose, HeaderSectionsComeFirstAndLinesOutsideSectionsAreDropped) {
    const QStringList out = compose({"outside", "<tresc>", "body", "<\\tresc>", "between",
                                     "<stp1>", "foot", "<\\stp1>", "<NAG1>", "head", "<\\NAG1>"});
    // The tresc tags hold "tr" and are taken as a table's rule line, so they print nothing.
    EXPECT_EQ(out, QStringList({"<NAG1>", "head", "<\\NAG1>", "body", "<stp1>", "foot", "<\\stp1>"}));
}

TEST(Compose, PageEndListRepeatsOnlyTheNamedSections) {
    const QStringList out = compose(
        {"<Tresc KoniecStrony=\"s1,n1\" KoniecDokumentu=\"s1,s2,n1,n2\">", "b1", "b2", "b3",
         "<\\Tresc>", "<nag1>", "N1", "<\\nag1>", "<nag2>", "N2", "<\\nag2>", "<stp1>", "S1",
         "<\\stp1>", "<stp2>", "S2", "<\\stp2>"},
        [](TDrukR& e) {
            e.FooterOff = false;
            e.FooterText = "F";
            e.SummaryMode = -1;
            e.LinesPerPage = 7;
        });
    // Reserved at the foot: STP1 for the page end, STP1 and STP2 for the document end.
    const QStringList expected = {
        "<nag1>", "N1", "<\\nag1>", "<nag2>", "N2", "<\\nag2>", "b1",
        "<stp1>", "S1", "<\\stp1>", "<H5>" + kDashes, "<H5>F", "<FEED>",
        "<nag1>", "N1", "<\\nag1>", "b2", "b3",
        "<stp1>", "S1", "<\\stp1>", "<stp2>", "S2", "<\\stp2>", "<H5>" + kDashes, "<H5>F"};
    EXPECT_EQ(out, expected);
}

TEST(Compose, WithoutListsEverySectionRepeatsAndThePageTopStartsEachPage) {
    TDrukR engine;
    engine.FooterOff = true;
    engine.PageTopOff = false;
    engine.PageTopLines = {"TOP"};
    engine.SummaryMode = -1;
    engine.LinesPerPage = 4;
    engine.Template = {"<tresc>", "a", "b", "<\\tresc>", "<nag2>", "H", "<\\nag2>", "<stp2>", "S", "<\\stp2>"};
    engine.Compose();
    EXPECT_EQ(engine.OutputLines,
              QStringList({"TOP", "<nag2>", "H", "<\\nag2>", "a", "<stp2>", "S", "<\\stp2>", "<FEED>",
                           "TOP", "<nag2>", "H", "<\\nag2>", "b", "<stp2>", "S", "<\\stp2>"}));
    EXPECT_EQ(engine.PagesComposed, 2);
}

TEST(Compose, FeedEjectsWithoutAPageBreakAndStronaEndBreaksThePage) {
    TDrukR engine;
    engine.FooterOff = true;
    engine.PolishLetters = 4;
    engine.Template = {"<tresc>", "a [strona]/[stronaz]", "<Feed>", "b [STRONA]/[StronaZ] [strona]",
                       "<\\tresc>"};
    engine.Compose();
    EXPECT_EQ(engine.PagesComposed, 1);
    EXPECT_EQ(engine.LineOnPage, 3);
    EXPECT_EQ(engine.TextOutput(PrintDestination::File), QByteArray("a 1/1\r\n\x0C\r\nb 2/1 [strona]\r\n"));

    // StronaEnd holds "tr": after its page break the line is taken as a rule line.
    const QStringList out = compose({"<tresc>", "a", "<StronaEnd>", "b", "<\\tresc>"});
    EXPECT_EQ(out, QStringList({"a", "<FEED>", "b"}));
}

TEST(Compose, PageFullReservesRoomForTheSummaries) {
    struct Case {
        int summaryMode;
        int linesOnFirstPage;
        int modeAfter;
    } cases[] = {{-1, 9, -1}, {0, 7, 0}, {1, 5, 1}, {2, 3, 2}, {3, 9, -1}, {7, 9, -1}};
    for (const Case& c : cases) {
        TDrukR engine;
        engine.FooterOff = true;
        engine.SummaryMode = c.summaryMode;
        engine.LinesPerPage = 10;
        QStringList body = {"<tresc>"};
        for (int i = 1; i <= 20; ++i)
            body << QStringLiteral("x%1").arg(i);
        engine.Template = body;
        engine.Compose();
        EXPECT_EQ(engine.OutputLines.indexOf("<FEED>"), c.linesOnFirstPage) << c.summaryMode;
        EXPECT_EQ(engine.SummaryMode, c.modeAfter) << c.summaryMode;
    }
}

TEST(Compose, ASecondComposeAppendsASecondCopy) {
    TDrukR engine;
    engine.FooterOff = true;
    engine.Template = {"<tresc>", "a", "<\\tresc>"};
    engine.Compose();
    engine.Template = {"<tresc>", "a", "<\\tresc>"};
    engine.Compose();
    EXPECT_EQ(engine.OutputLines, QStringList({"a", "a"}));
}

TEST(Compose, RegisteringDatasets) {
    TDrukR engine;
    MemoryDataset closed;
    closed.SetName("Zamkniety");
    try {
        engine.RegisterDataSet(&closed);
        FAIL() << "a closed dataset was registered";
    } catch (const DatasetError& error) {
        EXPECT_EQ(error.message(), QString("DataSet Zamkniety jest nieaktywny"));
    }
    auto unnamed = printtest::dataset("", {{"A"}}, {});
    try {
        engine.RegisterDataSet(unnamed.get(), "  ");
        FAIL() << "a dataset without a name was registered";
    } catch (const DatasetError& error) {
        EXPECT_EQ(error.message(), QString("DataSet nie ma nazwy"));
    }
    auto first = printtest::dataset("Q", {{"A"}}, {});
    auto second = printtest::dataset("Q", {{"A"}}, {});
    EXPECT_EQ(engine.RegisterDataSet(first.get()), 0);
    EXPECT_EQ(engine.RegisterDataSet(unnamed.get(), " q "), 1);  // names are case-sensitive here
    EXPECT_EQ(engine.RegisterDataSet(second.get(), "Q"), 0);
    EXPECT_EQ(engine.DataSets()[0].DataSet, second.get());
}

TEST(Compose, TheOwnerFormsDatasetsAreFoundOnFirstNeed) {
    QObject form;
    auto* query = new MemoryDataset(&form);
    query->SetName("ibqRozl");
    query->AddField("KWOTA", FieldType::Integer, 0, "Kwota");
    query->AddRow({5});
    query->Open();
    TDrukR engine;
    engine.FooterOff = true;
    engine.SummaryMode = -1;
    engine.OwnerForm = &form;
    engine.Template = {"<tresc>", "<TABELA=\"IBQROZL\">", "<tr>-", "<tl>|[Kwota]|", "<\\TABELA>", "<\\tresc>"};
    engine.Compose();
    EXPECT_TRUE(engine.OutputLines.contains("<tl>|5      |"));
}
