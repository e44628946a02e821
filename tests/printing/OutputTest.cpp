// Output: control sequences, page range, page numbers, Polish letters and the destinations.
#include "PrintTestSupport.h"

#include "data/CodePages.h"

#include "printing/PolishLetters.h"
#include "printing/TextOutput.h"
#include "tests/support/ScriptedPerson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <gtest/gtest.h>

namespace {

QByteArray output(const QStringList& lines, int destination = PrintDestination::File,
                  const std::function<void(TDrukR&)>& setup = {}) {
    TDrukR engine;
    engine.PolishLetters = 4;
    engine.OutputLines = lines;
    if (setup)
        setup(engine);
    return engine.TextOutput(destination);
}

QByteArray bytes(const char* text) {
    return QByteArray(text);
}

} // namespace

TEST(Output, PrintSizesBecomeControlSequences) {
    struct Case {
        QStringList lines;
        QByteArray expected;
    } cases[] = {
        {{"<h1>A"}, bytes("\x12\x1B\x50\x0E" "A\r\n")},
        {{"<h2>A"}, bytes("\x12\x1B\x50" "A\r\n")},
        {{"<h3>A"}, bytes("\x12\x1B\x4D" "A\r\n")},
        {{"<h4>A"}, bytes("\x12\x1B\x50\x0F" "A\r\n")},
        {{"<h5>A"}, bytes("\x12\x1B\x4D\x0F" "A\r\n")},
        // A tag-only size line is a blank line in that size; other tag-only lines print nothing.
        {{"<h5>", "<tn>", ""}, bytes("\x12\x1B\x4D\x0F\r\n")},
        // The later keyword wins; the line after an H1 line cancels its double width.
        {{"<h1 h3>A", "B"}, bytes("\x12\x1B\x4D" "A\r\n" "\x14" "B\r\n")},
        {{"<tl h5>A"}, bytes("\x12\x1B\x4D\x0F" "A\r\n")},
        {{"<h1>A", "<h2>B", "C"}, bytes("\x12\x1B\x50\x0E" "A\r\n" "\x14\x12\x1B\x50" "B\r\n" "C\r\n")},
        // Only the tag's first ten characters are read: "H5" beyond them is not seen.
        {{"<tl          h5>A"}, bytes("A\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(output(c.lines), c.expected) << c.lines.join('|').toStdString();
}

TEST(Output, PageRangeWritesOnlyItsPagesAndTheirEjects) {
    const QStringList lines = {"p1", "<FEED>", "p2", "<FEED>", "p3"};
    struct Case {
        int first;
        int last;
        QByteArray expected;
    } cases[] = {
        {1, 9999, bytes("p1\r\n\x0C\r\np2\r\n\x0C\r\np3\r\n")},
        {2, 2, bytes("p2\r\n\x0C\r\n")},
        {3, 5, bytes("p3\r\n")},
        {4, 5, bytes("")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output(lines, PrintDestination::File,
                         [&](TDrukR& e) {
                             e.FirstPage = c.first;
                             e.LastPage = c.last;
                         }),
                  c.expected)
            << c.first << ".." << c.last;
    }
}

TEST(Output, PageNumbersInAnyCaseFirstOccurrenceOnly) {
    const QByteArray out = output({"<h5>[Strona]/[STRONAZ] [strona]", "<FEED>", "x [strona] z [stronaz]"},
                                  PrintDestination::Screen, [](TDrukR& e) { e.PagesComposed = 2; });
    EXPECT_EQ(out, bytes("1/2 [strona]\r\n\x0C\r\nx 2 z 2\r\n"));
}

TEST(Output, ALiteralLineKeepsTypedPlaceholdersAndReferences) {
    // A person's text (a payment's description) set as a variable on a Doslownie line prints
    // as typed; on an ordinary line its "[strona]" would become the page number.
    TDrukR engine;
    engine.FooterOff = true;
    engine.Variables.Set("Opis", "zwrot [strona] ~Inna");
    engine.Variables.Set("Inna", "X");
    engine.Template = {"<tresc>", "<h2 Doslownie>~Opis", "<h2>~Opis", "<\\tresc>"};
    engine.Compose();
    EXPECT_EQ(engine.TextOutput(PrintDestination::Screen),
              QByteArray("zwrot [strona] ~Inna \r\nzwrot 1 ~Inna \r\n"));
    EXPECT_EQ(engine.TextOutput(PrintDestination::File),
              QByteArray("\x12\x1bPzwrot [strona] ~Inna \r\n\x12\x1bPzwrot 1 ~Inna \r\n"));
}

TEST(Output, ScreenHasNoControlBytesButConvertsLetters) {
    const QStringList lines = {"<h1>Łódź", "<h5>", "ż", "<FEED>", "b"};
    const QByteArray screen = output(lines, PrintDestination::Screen, [](TDrukR& e) { e.PolishLetters = 2; });
    EXPECT_EQ(screen, bytes("\x9D\xA2" "d\xAB\r\n" "\xBE\r\n" "\x0C\r\n" "b\r\n"));
    // The printer gets the same lines with their prefixes and the end-of-job advance, no line end.
    const QByteArray printer = output(lines, PrintDestination::Printer, [](TDrukR& e) { e.PolishLetters = 2; });
    EXPECT_EQ(printer, bytes("\x12\x1B\x50\x0E\x9D\xA2" "d\xAB\r\n" "\x14\x12\x1B\x4D\x0F\r\n" "\xBE\r\n"
                             "\x0C\r\n" "b\r\n" "\x1B\x4A\xD8"));
}

TEST(Output, PolishLettersInEveryMode) {
    const QString letters = QStringLiteral("ĄąĆćĘęŁłŃńÓóŚśŹźŻż");
    const QByteArray input = ToWin1250(letters);
    ASSERT_EQ(input, bytes("\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF"));
    struct Case {
        int mode;
        QByteArray expected;
    } cases[] = {
        {0, bytes("AaCcEeLlNnOoSsZzZz")},
        {1, bytes("A\x08,a\x08,C\x08'c\x08'E\x08,e\x08,L\x08/l\x08/N\x08'n\x08'\xA2\xA2"
                  "S\x08's\x08'Z\x08'z\x08'Z\x08-z\x08'")},
        {2, bytes("\xA4\xA5\x8F\x86\xA8\xA9\x9D\x88\xE3\xE4\xE0\xA2\x97\x98\x8D\xAB\xBD\xBE")},
        {3, bytes("\x8F\x86\x95\x8D\x90\x91\x9C\x92\xA5\xA4\xA3\xA2\x98\x9E\xA0\xA6\xA1\xA7")},
        {4, input},
        // Any other value acts as the emulation.
        {9, bytes("A\x08,a\x08,C\x08'c\x08'E\x08,e\x08,L\x08/l\x08/N\x08'n\x08'\xA2\xA2"
                  "S\x08's\x08'Z\x08'z\x08'Z\x08-z\x08'")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printing::convertPolishLetters(input + "xY1<", c.mode), c.expected + "xY1<") << c.mode;
        EXPECT_EQ(output({letters}, PrintDestination::File, [&](TDrukR& e) { e.PolishLetters = c.mode; }),
                  c.expected + "\r\n")
            << c.mode;
    }
}

TEST(Output, EndOfJobAdvance) {
    EXPECT_EQ(printing::endOfJobAdvance(1.0), bytes("\x1B\x4A\xD8"));
    EXPECT_EQ(printing::endOfJobAdvance(2.5), bytes("\x1B\x4A\xD8\x1B\x4A\xD8\x1B\x4A\x6C"));
    EXPECT_EQ(printing::endOfJobAdvance(0), bytes("\x0C"));
    EXPECT_EQ(printing::endOfJobAdvance(10), bytes("\x0C"));
}

TEST(Output, JobTitleLosesItsPolishLetters) {
    TDrukR engine;
    engine.SetJobTitle("  Faktura Żółć ");
    EXPECT_EQ(engine.JobTitle, QString("Faktura Zolc"));
}

namespace {

// No CUPS server can be reached while this lives: no printer is installed.
class NoPrinters {
public:
    NoPrinters() { cupsSetServer("/nonexistent/tavo-cups.sock"); }
    ~NoPrinters() { cupsSetServer(nullptr); }
};

TDrukR* composed(TDrukR& engine, int destination) {
    engine.FooterOff = true;
    engine.PolishLetters = 4;
    engine.Destination = destination;
    engine.OutputKind = PrintOutputKind::Graphic;  // files and the screen are always text
    engine.Template = {"<tresc>", "<h5>Wydruk", "<\\tresc>"};
    engine.Compose();
    return &engine;
}

} // namespace

TEST(OutputDestination, FileGoesWhereTheSaveDialogSaysWithoutAnyPrinter) {
    NoPrinters noPrinters;
    QTemporaryDir dir;
    ScriptedPerson person;
    person.answerSaveFile(dir.filePath("wynik"));
    TDrukR engine;
    EXPECT_TRUE(composed(engine, PrintDestination::File)->PrintOut());
    EXPECT_EQ(person.fileDialogCaptions, QStringList({"Drukuj do pliku"}));
    EXPECT_TRUE(person.messages.empty());
    QFile file(dir.filePath("wynik.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes("\x12\x1B\x4D\x0FWydruk\r\n"));

    person.answerSaveFile({});  // cancelled: nothing, no message
    EXPECT_FALSE(engine.PrintOut());
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(person.unexpected, 0);
}

TEST(OutputDestination, ScreenOpensTheTemporaryFileWithoutControlBytes) {
    NoPrinters noPrinters;
    ScriptedPerson person;
    TDrukR engine;
    EXPECT_TRUE(composed(engine, PrintDestination::Screen)->PrintOut());
    const QString path = QDir(QDir::tempPath()).filePath("tesvan.txt");
    EXPECT_EQ(person.openedFiles, QStringList({path}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes("Wydruk\r\n"));
    EXPECT_TRUE(person.messages.empty());

    // A desktop without a program for text files: the person is told where the text is.
    person.opensFiles = false;
    EXPECT_TRUE(engine.PrintOut());
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].text, "Nie można otworzyć pliku\r\n" + path);
}

TEST(OutputDestination, PrinterWithoutPrintersWarnsAndWritesNothing) {
    NoPrinters noPrinters;
    ScriptedPerson person;
    TDrukR engine;
    EXPECT_FALSE(composed(engine, PrintDestination::Printer)->PrintOut());
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(person.messages[0].text, QString("Brak zainstalowanej drukarki!"));
}
