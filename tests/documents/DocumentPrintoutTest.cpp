// The document printout: what it sets for each variable, the bytes tavo-docprint writes for
// every kind of document (expected texts written out by hand from the template rules), the
// tool's contract, and the program's print command with its questions.
#include "PrintedDocuments.h"

#include "documents/DocumentPrintout.h"
#include "printing/Druk.h"
#include "printing/DrukUstawieniaPod.h"

#include <QSpinBox>

namespace {

const QString kTool = QStringLiteral(TAVO_DOCPRINT_TOOL);

QByteArray lines(const QStringList& texts) {
    return printedLines(texts);
}
const QByteArray kH1 = printed::H1;
const QByteArray kAfterH1 = printed::AfterH1;

// What the test template prints for the customer, the items table's head and the terms.
const QStringList kCustomer = {"Nabywca: Firma Klient  NIP 5260000000 ",
                               "Adres: 00-950 Warszawa,Prosta 2 ", "Platnik: Firma Klient  "};
const QString kRule = "+----+----------+-----+---+--------+";
const QStringList kTableHead = {kRule, "| Lp | Nazwa    | Il. |VAT|  Brutto|", kRule};
const QStringList kTerms = {"Forma: przelew              |",
                            "Termin: 24/05/2024 (14          dni)"};
const QString kNoIssuerName = QString(15, ' ');
const QString kNoIssuerAddress = QString(14, ' ');
const QString kNoNote = QString(15, ' ');
const QString kNoRemarks = QString(6, ' ');
const QStringList kNoIssuerNoteRemarks = {kNoIssuerName, kNoIssuerAddress, kNoNote, kNoRemarks};

// The printout down to the items table's head: the title in large print, the line above the
// customer (blank, or the duplicate's), the customer, the issuer's name and address, the
// corrected document and the remarks.
QByteArray printedHead(const QString& title,
                       const QStringList& issuerNoteRemarks = kNoIssuerNoteRemarks,
                       const QString& aboveCustomer = QString(9, ' ')) {
    return kH1 + lines({title}) + kAfterH1 +
           lines(QStringList{aboveCustomer} + kCustomer + issuerNoteRemarks) + lines(kTableHead);
}

const QStringList kVariableNames = {
    "NazwaDok",    "NumerDok",       "Odbiera",        "Wystawia",      "Data",
    "DataWyst",    "DniZaplaty",     "Duplikat",       "Uwagi",         "KorektaDotyczy",
    "Miejscowosc", "TerminPl",       "FormaPl",        "SlownieBrutto", "SumaBrutto",
    "SumaN",       "SumaV",          "SumaB",          "KlientNazwa1",  "KlientNazwa2",
    "KlientAdres", "KlientNip",      "PlatnikNazwa1",  "PlatnikNazwa2", "PlatnikAdres",
    "PlatnikNip",  "WystawcaNazwa1", "WystawcaNazwa2", "WystawcaAdres", "WystawcaNip",
    "NazwaU",      "NazwaCdU",       "AdresU",         "NIPU",          "RachunekU"};

} // namespace

class DocumentPrintoutTest : public PrintedDocumentsTest {
protected:
    documents::DocumentPrintOptions options(bool duplicate = false) {
        documents::DocumentPrintOptions o;
        o.operatorName = QStringLiteral("Anna Nowak");
        o.workingDate = QDate(2024, 5, 15);
        o.duplicate = duplicate;
        return o;
    }
    QHash<QString, QString> variables(int docId, bool duplicate = false) {
        documents::DocumentPrintout printout(*dm);
        printout.Load(docId);
        QHash<QString, QString> result;
        for (const auto& [name, value] : printout.Variables(options(duplicate)))
            result.insert(name, value);
        return result;
    }
    // The invoice most cases print: two items at 23 % and 8 %.
    int invoice(Values more = {}) {
        const int doc = header(kInvoice, klient, std::move(more));
        item(doc, towarA, 2);
        item(doc, towarB, 1);
        return doc;
    }
    // The bytes tavo-docprint writes for the document, without the page footer unless the
    // arguments name one.
    std::string print(int docId, QStringList args = {}) {
        const QString out = home.path(QStringLiteral("wydruk.txt"));
        QFile::remove(out);
        if (!args.contains("--footer"))
            args << "--footer-off";
        const Run run = runTool(kTool, QStringList{"--doc", QString::number(docId), "--out", out,
                                                   "--working-date", "2024-05-15"} +
                                           args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        return readFile(out).toStdString();
    }
};

TEST_F(DocumentPrintoutTest, EveryVariableInItsOrderAndFormat) {
    const int doc = invoice(
        {{"ODBIERA", "Jan Odbiorca"}, {"UWAGI", "  Towar odebrany  "}, {"WYSTAWCA_ID", biuro}});
    documents::DocumentPrintout printout(*dm);
    printout.Load(doc);
    const auto vars = printout.Variables(options(true));
    QStringList names;
    for (const auto& [name, value] : vars)
        names << name;
    EXPECT_EQ(names, kVariableNames);

    const QHash<QString, QString> expected = {
        {"NazwaDok", "Faktura VAT"},
        {"NumerDok", number(doc)},
        {"Odbiera", "Jan Odbiorca"},
        {"Wystawia", "Anna Nowak"},
        {"Data", "10/05/2024"}, // dates alone, never their time of day
        {"DataWyst", "10/05/2024"},
        {"DniZaplaty", "14"},
        {"Duplikat", "Duplikat z dnia 15/05/2024"},
        {"Uwagi", "Uwagi: Towar odebrany"},
        {"KorektaDotyczy", ""},
        {"Miejscowosc", "Kraków"},
        {"TerminPl", "24/05/2024"},
        {"FormaPl", "przelew             "},
        {"SlownieBrutto", "trzysta złotych  zero groszy"},
        {"SumaBrutto", "300,00"},
        {"SumaN", "    250,00"},
        {"SumaV", "     50,00"},
        {"SumaB", "    300,00"},
        {"KlientNazwa1", "Firma Klient"},
        {"KlientNazwa2", "Oddział Północ"},
        {"KlientAdres", "00-950 Warszawa,Prosta 2"},
        {"KlientNip", "5260000000"},
        // The database makes the customer the payer when none is chosen.
        {"PlatnikNazwa1", "Firma Klient"},
        {"PlatnikNazwa2", "Oddział Północ"},
        {"PlatnikAdres", "00-950 Warszawa,Prosta 2"},
        {"PlatnikNip", "5260000000"},
        {"WystawcaNazwa1", "Wystawca  : Biuro Rachunkowe"},
        {"WystawcaNazwa2", "          : "},
        {"WystawcaAdres", "Adres     : 31-000 Kraków,Rynek 5"},
        {"WystawcaNip", "NIP       : 9990001122"},
        {"NazwaU", "Sklep Tavo"},
        {"NazwaCdU", "spółka cywilna"},
        {"AdresU", "30-001 Kraków, Długa 1/3"},
        {"NIPU", "PL6760000000"},
        {"RachunekU", "12 3456 7890"},
    };
    for (const auto& [name, value] : vars)
        EXPECT_EQ(value, expected.value(name)) << name.toStdString();

    const TCurrentDoc& current = dm->CurrentDoc;
    EXPECT_EQ(current.DocId, doc);
    EXPECT_EQ(current.DocTypeId, kInvoice);
    EXPECT_EQ(current.TemplateId, templateId);
    EXPECT_EQ(current.PaymentDays, 14);
    EXPECT_EQ(current.IssuerId, biuro);
    EXPECT_FALSE(current.IsCorrection);
}

TEST_F(DocumentPrintoutTest, EdgeCasesOfTheVariables) {
    // Reverse charge: the payment form padded to 20, 25 spaces, the note in brackets.
    const int reverse = header(kInvoice, klient, {{"WALUTA", "EUR"}});
    item(reverse, odwrotne, 1);
    // 1234.50 without VAT: SumaN right-aligned in 10, SumaBrutto grouped and trimmed.
    const int big =
        header(kInternal, klient, {{"WALUTA", " zł "}, {"TERMIN", QDate(2024, 6, 9).startOfDay()}});
    item(big, zero, 1);

    QHash<QString, QString> v = variables(reverse);
    EXPECT_EQ(v["FormaPl"], "przelew" + QString(38, ' ') + "[* - odwrotne obciążenie]");
    EXPECT_EQ(v["SlownieBrutto"], "sto dwadzieścia EUR pięćdziesiąt /100");
    EXPECT_EQ(v["Duplikat"], "");
    EXPECT_EQ(v["WystawcaNazwa1"], "");
    EXPECT_EQ(v["WystawcaNip"], "");

    v = variables(big);
    EXPECT_EQ(v["SumaN"], "   1234,50");
    EXPECT_EQ(v["SumaB"], "   1234,50");
    EXPECT_EQ(v["SumaV"], "      0,00");
    EXPECT_EQ(v["SumaBrutto"], "1 234,50");
    EXPECT_EQ(v["SlownieBrutto"],
              "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt groszy");
    EXPECT_EQ(v["TerminPl"], "09/06/2024");
    EXPECT_EQ(v["DniZaplaty"], "30");
}

TEST(DocumentAmountInWords, CurrencyAndSign) {
    struct Case {
        double amount;
        const char* currency;
        const char* words;
    };
    const Case cases[] = {
        {300, "PLN", "trzysta złotych  zero groszy"},
        {12, "", "dwanaście złotych  zero groszy"},
        {12, "zł", "dwanaście złotych  zero groszy"},
        {12, " Zł ", "dwanaście złotych  zero groszy"},
        {12, "złoty", "dwanaście złotych  zero groszy"},
        {120.5, "EUR", "sto dwadzieścia EUR pięćdziesiąt /100"},
        {120.5, " EUR ", "sto dwadzieścia EUR pięćdziesiąt /100"},
        {-123, "PLN", "minus sto dwadzieścia trzy złote  zero groszy"},
        {-0.5, "EUR", "minus zero EUR pięćdziesiąt /100"},
        {-0.001, "PLN", "zero złotych zero groszy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documents::DocumentAmountInWords(c.amount, QString::fromUtf8(c.currency)),
                  QString::fromUtf8(c.words))
            << c.amount << " " << c.currency;
}

TEST_F(DocumentPrintoutTest, ATypeLoadedAfterACorrectionIsNoCorrection) {
    const int original = invoice();
    const int correction = header(kCorrection, klient, {{"KOREKTA", original}});
    EXPECT_EQ(variables(correction)["KorektaDotyczy"], "Korekta dotyczy: " + number(original));
    EXPECT_TRUE(dm->CurrentDoc.IsCorrection);

    // The definition alone decides, without the header ever being shown.
    ASSERT_TRUE(dm->LoadDocDef(kInvoice));
    EXPECT_FALSE(dm->CurrentDoc.IsCorrection);
    ASSERT_TRUE(dm->LoadDocDef(kCorrection));
    EXPECT_TRUE(dm->CurrentDoc.IsCorrection);
    EXPECT_EQ(variables(original)["KorektaDotyczy"], "");
    EXPECT_FALSE(dm->CurrentDoc.IsCorrection);
    EXPECT_EQ(dm->CurrentDoc.CorrectionNote, "");
}

// ---- tavo-docprint, one document of each kind ----

TEST_F(DocumentPrintoutTest, VatInvoice) {
    const int doc = invoice();
    ASSERT_EQ(number(doc), "FV1/05/2024");
    const QByteArray expected = printedHead("Faktura VAT FV1/05/2024 ") +
                                lines({
                                    "|   1|Towar A   |  2,0|23 |  246,00|",
                                    "|   2|Towar B   |  1,0|8  |   54,00|",
                                    kRule,
                                    "Netto:    250,00 Razem: 300,00     ",
                                    "Slownie: trzysta zlotych  zero groszy ",
                                }) +
                                lines(kTerms);
    EXPECT_EQ(print(doc), expected.toStdString());
}

TEST_F(DocumentPrintoutTest, CorrectionGivingMoneyBack) {
    const int original = header(kInvoice, klient);
    const int corrected = item(original, towarA, 2);
    const int doc = header(kCorrection, klient, {{"KOREKTA", original}});
    correctiveItem(doc, corrected, 1);
    ASSERT_EQ(number(doc), "KF1/05/2024");
    const QByteArray expected = printedHead("Korekta faktury VAT KF1/05/2024 ",
                                            {kNoIssuerName, kNoIssuerAddress,
                                             "Korekta dotyczy: FV1/05/2024 ", kNoRemarks}) +
                                lines({
                                    "|   1|Towar A   |  1,0|23 |  123,00|",
                                    kRule,
                                    "Netto:   -100,00 Razem: -123,00    ",
                                    "Slownie: minus sto dwadziescia trzy zlote  zero groszy ",
                                }) +
                                lines(kTerms);
    EXPECT_EQ(print(doc), expected.toStdString());
}

TEST_F(DocumentPrintoutTest, BillWithAnIssuer) {
    const int doc = header(kBill, klient, {{"WYSTAWCA_ID", biuro}});
    item(doc, towarB, 2);
    ASSERT_EQ(number(doc), "RA1/05/2024");
    // The bill's value column is titled "Wartość"; its template names it so.
    const QByteArray expected =
        printedHead("Rachunek  RA1/05/2024 ",
                    {"Wystawca  : Biuro Rachunkowe ", "Adres     : 31-000 Krakow,Rynek 5 ", kNoNote,
                     kNoRemarks}) +
        lines({
            "|   1|Towar B   |  2,0|8  |  108,00|",
            kRule,
            "Netto:    100,00 Razem: 108,00     ",
            "Slownie: sto osiem zlotych  zero groszy ",
        }) +
        lines(kTerms);
    EXPECT_EQ(print(doc), expected.toStdString());
}

TEST_F(DocumentPrintoutTest, GrossBasedReceiptAsDuplicateWithFooter) {
    const int doc = header(kReceipt, klient);
    item(doc, towarA, 1);
    ASSERT_EQ(number(doc), "PA1/05/2024");
    const QByteArray h5 = QByteArray("\x12\x1bM\x0f");
    const QByteArray expected =
        printedHead("Paragon   PA1/05/2024 ", kNoIssuerNoteRemarks, "Duplikat z dnia 15/05/2024 ") +
        lines({"|   1|Towar A   |  1,0|23 |  123,00|", kRule, "Netto:    100,00 Razem: 123,00     ",
               "Slownie: sto dwadziescia trzy zlote  zero groszy ", "Forma: przelew              |",
               "Termin: 24/05/2024 (14          dni)"}) +
        h5 + lines({QString(160, '-')}) + h5 + lines({"Stopka"});
    EXPECT_EQ(print(doc, {"--duplicate", "--footer", "Stopka"}), expected.toStdString());
}

TEST_F(DocumentPrintoutTest, InternalDocumentOfOneThousandAndMore) {
    const int doc = header(kInternal, klient, {{"WALUTA", " zł "}});
    item(doc, zero, 1);
    ASSERT_EQ(number(doc), "WW1/05/2024");
    const QByteArray expected =
        printedHead("Dokument wewnetrzny WW1/05/2024 ") +
        lines({
            "|   1|Maszyna   |  1,0|0  | 1234,50|",
            kRule,
            "Netto:   1234,50 Razem: 1 234,50   ",
            "Slownie: jeden tysiac dwiescie trzydziesci cztery zlote piecdziesiat groszy ",
        }) +
        lines(kTerms);
    EXPECT_EQ(print(doc), expected.toStdString());
}

TEST_F(DocumentPrintoutTest, ReverseChargeInvoiceInEuro) {
    const int doc = header(kInvoice, klient, {{"WALUTA", "EUR"}});
    item(doc, odwrotne, 1);
    const QByteArray expected =
        printedHead("Faktura VAT FV1/05/2024 ") +
        lines({"|   1|Usluga OO |  1,0|-  |  120,50|", kRule, "Netto:    120,50 Razem: 120,50     ",
               "Slownie: sto dwadziescia EUR piecdziesiat /100 ",
               "Forma: przelew" + QString(38, ' ') + "[* - odwrotne obciazenie] |",
               "Termin: 24/05/2024 (14          dni)"});
    EXPECT_EQ(print(doc), expected.toStdString());
}

// ---- tavo-docprint's contract ----

TEST_F(DocumentPrintoutTest, ToolWritesCopiesVariablesAndPolishLetters) {
    const int doc = invoice({{"WYSTAWCA_ID", biuro}});
    const std::string one = print(doc);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(print(doc, {"--copies", "2"}), one + one);
    EXPECT_EQ(print(doc, {"--copies", "0"}), "");

    // Windows-1250 bytes unchanged with mode 4; Latin2 with mode 2.
    EXPECT_NE(print(doc, {"--polish-letters", "4"}).find("Adres     : 31-000 Krak\xf3w,Rynek 5 "),
              std::string::npos);
    EXPECT_NE(print(doc, {"--polish-letters", "2"}).find("Adres     : 31-000 Krak\xa2w,Rynek 5 "),
              std::string::npos);

    const QString vars = home.path("zmienne.txt");
    print(doc, {"--vars-out", vars, "--operator", "Jan Kowalski", "--duplicate"});
    const QStringList written = QString::fromUtf8(readFile(vars)).split('\n');
    ASSERT_EQ(written.size(), kVariableNames.size() + 1);
    EXPECT_EQ(written.last(), "");
    for (int i = 0; i < kVariableNames.size(); ++i)
        EXPECT_TRUE(written[i].startsWith(kVariableNames[i] + "=")) << written[i].toStdString();
    EXPECT_TRUE(written.contains("Wystawia=Jan Kowalski"));
    EXPECT_TRUE(written.contains("Duplikat=Duplikat z dnia 15/05/2024"));
    EXPECT_TRUE(written.contains("SumaN=    250,00"));
    EXPECT_TRUE(written.contains("WystawcaAdres=Adres     : 31-000 Kraków,Rynek 5"));
    EXPECT_TRUE(written.contains("FormaPl=przelew             "));
}

TEST_F(DocumentPrintoutTest, ToolFailuresWriteNothing) {
    const int doc = invoice();
    const int noTemplateType = insert("km_dfdo", {{"ID", 0},
                                                  {"PREFIKS", "BW"},
                                                  {"NAZWA", "Bez wzoru"},
                                                  {"RODZAJ", "RNV"},
                                                  {"KMDRUK_ID", 0}});
    const int noTemplate = header(noTemplateType, klient);
    const QString out = home.path("stary.txt");
    const QString vars = home.path("zmienne.txt");
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("poprzedni wydruk");
    old.close();

    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    const QString id = QString::number(doc);
    const Case cases[] = {
        {{"--doc", "999999", "--out", out, "--vars-out", vars},
         1,
         "Nie znaleziono dokumentu o identyfikatorze 999999."},
        {{"--doc", QString::number(noTemplate), "--out", out, "--vars-out", vars},
         1,
         "Typ dokumentu \"Bez wzoru\" nie ma wzorca wydruku"},
        {{"--doc", id, "--out", home.path("brak/katalogu/plik.txt"), "--vars-out", vars},
         1,
         "Nie można zapisać pliku"},
        {{"--out", out}, 2, "brak --doc"},
        {{"--doc", id}, 2, "brak --out"},
        {{"--doc", id, "--out", out, "--footer", "x", "--footer-off"}, 2, "wykluczają się"},
        {{"--doc", id, "--out", out, "--copies", "dwie"}, 2, "--copies"},
        {{"--doc", id, "--out", out, "--working-date", "15/05/2024"}, 2, "--working-date"},
        {{"--doc", id, "--out", out, "--bogus"}, 2, "nieznana opcja --bogus"},
    };
    for (const Case& c : cases) {
        const Run run = runTool(kTool, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(readFile(out), "poprzedni wydruk");
        EXPECT_FALSE(QFile::exists(vars));
    }

    // A database that cannot be opened is a failure of its own.
    dm->CloseConnection();
    QProcess tool;
    tool.start(kTool, {home.path("nie-ma-takiej.fdb"), "--doc", id, "--out", out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardError()).startsWith("tavo-docprint: "));
    EXPECT_EQ(readFile(out), "poprzedni wydruk");
    dm->OpenConnection();
}

// ---- the program's print command ----

class PrintCommandTest : public DocumentPrintoutTest {
protected:
    void SetUp() override {
        DocumentPrintoutTest::SetUp();
        ASSERT_TRUE(printToFiles());
    }
    // Answers the copies dialog with a number of copies (or cancels it).
    void answerCopies(std::optional<int> copies) { person.onModal(copiesAnswer(copies)); }
    ScriptedPerson person;
};

TEST_F(PrintCommandTest, PrintsEachCopyToTheFileThePersonNames) {
    const int doc = invoice();
    answerCopies(2);
    person.answerSaveFile(home.path("kopia1.txt"));
    person.answerSaveFile(home.path("kopia2.txt"));
    EXPECT_TRUE(documents::PrintDocument(doc, true));
    EXPECT_EQ(person.modalTitles, QStringList{"Wydruk"});
    EXPECT_EQ(person.fileDialogCaptions, QStringList({"Drukuj do pliku", "Drukuj do pliku"}));
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(person.unexpected, 0);

    // The same bytes as the tool, with the program's footer, as the operator and at the
    // working date of the data module.
    const std::string printed = readFile(home.path("kopia1.txt")).toStdString();
    EXPECT_EQ(readFile(home.path("kopia2.txt")).toStdString(), printed);
    EXPECT_EQ(printed,
              print(doc, {"--duplicate", "--working-date", "2024-05-10", "--operator", "Anna Nowak",
                          "--footer", printing::standardFooterText(), "--lines-per-page", "64"}));
    EXPECT_NE(printed.find("Duplikat z dnia 10/05/2024"), std::string::npos);
}

TEST_F(PrintCommandTest, ATypeWithoutTemplateWarnsBeforeAskingForCopies) {
    const int doc = invoice();
    exec("update km_dfdo set kmdruk_id = 0 where id = 1");
    EXPECT_FALSE(documents::PrintDocument(doc, false));
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(
        person.messages[0].text,
        "Typ dokumentu \"Faktura VAT\" nie ma wzorca wydruku - nic nie zostanie wydrukowane.");
    EXPECT_TRUE(person.modalTitles.isEmpty());

    // A template that no longer exists is the same.
    exec("update km_dfdo set kmdruk_id = 77 where id = 1");
    EXPECT_FALSE(documents::PrintDocument(doc, false));
    EXPECT_EQ(person.messages.size(), 2u);
    EXPECT_TRUE(person.modalTitles.isEmpty());
}

TEST_F(PrintCommandTest, CancelledCopiesOrAMissingDocumentPrintNothing) {
    const int doc = invoice();
    answerCopies(std::nullopt);
    EXPECT_FALSE(documents::PrintDocument(doc, false));
    EXPECT_TRUE(person.fileDialogCaptions.isEmpty());

    answerCopies(0);
    EXPECT_TRUE(documents::PrintDocument(doc, false));
    EXPECT_TRUE(person.fileDialogCaptions.isEmpty());

    EXPECT_FALSE(documents::PrintDocument(999999, false));
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(person.messages[0].text, "Nie znaleziono dokumentu o identyfikatorze 999999.");
    EXPECT_EQ(person.unexpected, 0);
}

TEST(DocumentPrintoutOnABaseDatabase, PrintsWithoutTheColumnsOfLaterPackages) {
    // A database made by "tavo-db create" has no payer, issuer, currency or reverse-charge
    // columns yet; the printout reads what is there.
    TestHome home;
    const QString path = preparedBaseDatabase(home);
    int docId = 0;
    {
        fb::Connection connection;
        connection.setParams(localDatabase(path));
        connection.open();
        fb::Transaction tr(connection);
        const int customer = fb::insertReturningId(
            tr, "km_firm", {{"ID", 0}, {"SYMBOL", "K"}, {"NAZWA", "Firma Bazowa"}, {"KOD", "00-001"}});
        fb::executeSql(tr, "insert into km_maga (id, logo, nazwa) values (1, 'M', 'Magazyn')");
        const int stockItem = fb::insertReturningId(
            tr, "km_kart",
            {{"ID", 0}, {"KMMAGA_ID", 1}, {"SYMBOL", "T"}, {"NAZWA", "Towar"}, {"RODZAJ", "T"},
             {"JM", "szt"}, {"VAT", 23}, {"VATZW", "N"}, {"CENAN1", 10.0}, {"CENAB1", 12.3}, {"STAN", 100.0}});
        docId = fb::insertReturningId(tr, "km_dokh",
                                      {{"ID", 0}, {"TYP", 1}, {"KMFIRM_ID", customer},
                                       {"DATA", QDate(2024, 5, 10).startOfDay()},
                                       {"DATASP", QDate(2024, 5, 10).startOfDay()}});
        fb::insertReturningId(tr, "km_dokp",
                              {{"ID", 0}, {"KMDOKH_ID", docId}, {"KMKART_ID", stockItem}, {"ILOSC", 2.0}});
        tr.commit();
        connection.close();
    }
    QProcess tool;
    const QString out = home.path("wydruk.txt");
    tool.start(kTool, {path, "--doc", QString::number(docId), "--out", out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("Faktura VAT")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Firma Bazowa")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Do zap")) << bytes.toStdString();
}
