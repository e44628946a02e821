// Stock reports, payments reports and the payment demand letter, which LibreOffice must read
// with the debtor, the amount in words, the documents and every Polish letter intact.
#include "tests/reports/ReportsFixture.h"

#include "data/MemoryDataset.h"
#include "printing/slownie.h"
#include "reports/PaymentDemand.h"
#include "reports/PaymentReports.h"
#include "reports/ReportCsv.h"
#include "reports/SalesReports.h"
#include "reports/StockReports.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#ifndef TAVO_SOURCE_DIR
#error TAVO_SOURCE_DIR must name the source folder
#endif

namespace {

using namespace reports;

class Reports : public ReportsTest {
protected:
    QStringList csv(TWIbQuery& query) {
        query.Open();
        return QString::fromUtf8(ReportCsv(query)).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(Reports, StockDetailLeavesOutInternalDocumentsAndGroupedSumsByPrice) {
    fillMonth();
    StockParams p{0, QDate(2024, 5, 1), QDate(2024, 5, 31), 0};
    TWIbQuery* detail = dm->NewQuery(dm.get());
    PrepareStockQuery(*detail, p);
    const QStringList rows = csv(*detail);
    // 4 + 4 invoice items, the correction's and the bill's; not the internal document's.
    EXPECT_EQ(rows.size() - 1, 10);
    EXPECT_EQ(rows.front(), "Symbol,Nazwa kartoteki,VAT,ZW,Ilość,jm,Rabat,Wartość netto,Wartość VAT,"
                            "Wartość brutto,Dokument,Data sprzedaży,Data wystawienia");
    p.customerId = beta;
    TWIbQuery* forBeta = dm->NewQuery(dm.get());
    PrepareStockQuery(*forBeta, p);
    EXPECT_EQ(csv(*forBeta).size() - 1, 4);

    // A second sale of K23 at another price makes a second grouped row.
    fb::executeSql(dm->Ibt, "update km_kart set cenan1 = 90, cenab1 = 110.7 where symbol = 'K23'");
    dm->Ibt.commitRetaining();
    line(document(1, alfa, QDate(2024, 5, 25)), value("select id from km_kart where symbol = 'K23'").toInt(), 2);
    StockParams grouped{1, QDate(2024, 5, 1), QDate(2024, 5, 31), 0};
    TWIbQuery* sums = dm->NewQuery(dm.get());
    PrepareStockQuery(*sums, grouped);
    QStringList k23;
    for (const QString& row : csv(*sums))
        if (row.contains(",K23,"))
            k23 << row;
    // At 100: the invoice, the correction (0), the bill and the internal document (R included).
    ASSERT_EQ(k23.size(), 2) << k23.join('\n').toStdString();
    EXPECT_EQ(StockHeading(grouped), "Rozchod kartotek razem od 01/05/2024 do 31/05/2024");
    EXPECT_EQ(StockReportKey(1), "KartotekiRazem");
}

class Payments : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        debtor = customer("DLUZ", "Łódzka {\\rtf1} Żółć \\par", "F", "333-444");
        other = customer("INNY", "Inny", "F", "555");
        first = unpaid(debtor, 100.00, QDate(2024, 5, 10));
        second = unpaid(debtor, 50.55, QDate(2024, 5, 20));
        unpaid(other, 70.00, QDate(2024, 5, 21));
        unpaid(debtor, 80.00, QDate(2024, 7, 1));  // due later
        // An internal document of the debtor: it is never paid, so no report asks for it.
        internal = insert("km_dokh", {{"ID", 0}, {"TYP", 7}, {"KMFIRM_ID", debtor}, {"SUMAN", 5.0},
                                      {"SUMAB", 5.0}, {"DATASP", QDate(2024, 5, 3).startOfDay()},
                                      {"TERMIN", QDate(2024, 5, 3).startOfDay()}});
    }
    // A header without items: its total stays as given and becomes its balance.
    int unpaid(int customerId, double total, const QDate& due) {
        return insert("km_dokh", {{"ID", 0}, {"TYP", 1}, {"KMFIRM_ID", customerId}, {"SUMAN", total},
                                  {"SUMAB", total}, {"DATASP", QDate(2024, 5, 2).startOfDay()},
                                  {"DATA", QDate(2024, 5, 2).startOfDay()}, {"TERMIN", due.startOfDay()}});
    }
    PaymentParams may(int customerId = 0) { return {QDate(2024, 5, 1), QDate(2024, 5, 31), customerId}; }

    int debtor = 0, other = 0, first = 0, second = 0, internal = 0;
};

TEST_F(Payments, UnpaidDocumentsAndTheirSumsLeaveOutInternalDocuments) {
    ASSERT_TRUE(value("select rodzaj from km_dfdo where id = 7").toString().contains('W'));  // internal
    TWIbQuery* query = dm->NewQuery(dm.get());
    PrepareUnpaidQuery(*query, may());
    query->Open();
    EXPECT_EQ(TotalsOf(*query, {"SALDO"}).rows, 3);
    QStringList lines = UnpaidSumLines(*query, "Płatności od 01/05/2024 do 31/05/2024", "");
    EXPECT_TRUE(lines[3].endsWith("220,55")) << lines[3].toStdString();
    EXPECT_EQ(lines[5], "Ilośc pozycji: 3           ");
    fb::executeSql(dm->Ibt, "update km_dokh set ma = sumab where id = :id", {{"id", first}});
    dm->Ibt.commitRetaining();
    query->Close();
    PrepareUnpaidQuery(*query, may(debtor));
    query->Open();
    EXPECT_EQ(TotalsOf(*query, {"SALDO"}).rows, 1);  // settled and other customers' documents left out
    lines = UnpaidSumLines(*query, "Płatności od 01/05/2024 do 31/05/2024", "");
    EXPECT_EQ(lines[2], "      Netto          Vat        Brutto   Do zapłaty");
    EXPECT_TRUE(lines[3].endsWith("50,55"));
}

TEST_F(Payments, FormSumsLeaveOutInternalDocuments) {
    const QStringList lines = FormSumLines(dm->Ibt, may());
    EXPECT_EQ(lines[0], "Sprzedaż od: 2024-05-01 do 2024-05-31");
    EXPECT_EQ(lines[1], "raport nie zawiera dokumentów wewnętrznych");
    ASSERT_EQ(lines.size(), 8);  // one group: FV with an empty payment form
    EXPECT_EQ(lines[5], QString(77, '-'));
    EXPECT_TRUE(lines[6].startsWith("                     Razem"));
    EXPECT_TRUE(lines[6].endsWith("300,55")) << lines[6].toStdString();
}

TEST_F(Payments, DemandLetterOpensInLibreOfficeWithEverythingInIt) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (libreoffice-writer-nogui) is part of the setup";
    ASSERT_TRUE(QFile::copy(TAVO_SOURCE_DIR "/resources/wez_pl.rtf", home.path("wez_pl.rtf")));
    dm->OperatorName = "Ewa Żak";
    TWIbQuery* query = dm->NewQuery(dm.get());
    PrepareUnpaidQuery(*query, may(debtor));
    query->Open();
    TLinie lines;
    lines.Linia[0] = "Łódzka {\\rtf1} Żółć \\par";
    lines.Linia[1] = "00-001 Warszawa, Prosta 1";
    lines.Linia[2] = "333-444";
    const QHash<QString, QString> variables = DemandVariables(*query, lines);
    EXPECT_EQ(variables["Kwota"], "150,55");
    EXPECT_EQ(variables["Slownie"], AmountInWords("PLN", 150.55).trimmed());

    const QString letter = home.path("Temp.rtf");
    QString error;
    ASSERT_TRUE(WritePaymentDemand(DemandTemplatePath(), letter, *query, lines, &error)) << error.toStdString();
    QProcess convert;
    convert.setWorkingDirectory(home.path());
    convert.start(soffice, {"-env:UserInstallation=file://" + home.path("lo-profile"), "--headless",
                            "--convert-to", "txt:Text (encoded):UTF8", "--outdir", home.path(), letter});
    ASSERT_TRUE(convert.waitForFinished(180000));
    QFile text(home.path("Temp.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    const QString content = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(content.contains("WEZWANIE DO ZAPŁATY"));
    EXPECT_TRUE(content.contains("Łódzka {\\rtf1} Żółć \\par")) << content.toStdString();
    EXPECT_TRUE(content.contains(AmountInWords("PLN", 150.55).trimmed()));
    EXPECT_TRUE(content.contains("150,55"));
    EXPECT_TRUE(content.contains(number(first)) && content.contains(number(second)));
    EXPECT_FALSE(content.contains(number(internal)));
    EXPECT_TRUE(content.contains("Wystawił: Ewa Żak"));
    EXPECT_TRUE(content.contains("należności"));

    // The letter the program makes, Temp.doc in the working folder, goes to the desktop's
    // program for it; without one the person is told where the letter is.
    ScriptedPerson person;
    person.opensFiles = false;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    PrintPaymentDemand(*query, lines);
    QDir::setCurrent(previous);
    const QString made = QDir(home.path()).filePath("Temp.doc");
    EXPECT_EQ(person.openedFiles, QStringList({made}));
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].text, "Nie można otworzyć pliku\r\n" + made);
    EXPECT_TRUE(QFile::exists(made));

    // No template: nothing is written.
    QFile::remove(home.path("wez_pl.rtf"));
    EXPECT_FALSE(WritePaymentDemand(DemandTemplatePath(), home.path("brak.rtf"), *query, lines, &error));
    EXPECT_TRUE(error.startsWith("Brak wzorca WEZWANIA!"));
    EXPECT_FALSE(QFile::exists(home.path("brak.rtf")));
}

TEST(DemandAmount, TwoDecimalsAndThousandsSpacedAsMoneyEverywhere) {
    const struct {
        QVector<double> balances;
        const char* amount;
    } cases[] = {
        {{100.0, 50.5}, "150,50"},
        {{1000.0}, "1 000,00"},
        {{1234567.0, 0.891}, "1 234 567,89"},
    };
    for (const auto& c : cases) {
        MemoryDataset report;
        report.AddField("SALDO", FieldType::Float);
        for (double balance : c.balances)
            report.AddRow({balance});
        report.Open();
        EXPECT_EQ(DemandVariables(report, TLinie())["Kwota"], c.amount);
    }
}

TEST(RtfText, EscapesWhatCouldBreakOrInjectRtf) {
    EXPECT_EQ(RtfEscaped("a{b}c\\d"), "a\\{b\\}c\\\\d");
    EXPECT_EQ(RtfEscaped("Łódź"), "\\'a3\\'f3d\\'9f");
    EXPECT_EQ(RtfEscaped("€"), "\\'80");
    EXPECT_EQ(RtfEscaped("中"), "\\u20013?");
    EXPECT_EQ(RtfEscaped("x\ty\nz\r"), "x\\tab y\\line z");
    EXPECT_EQ(FillRtf("{<<A>> <<Band>>[<<N>>]<<EndBand>> <<B>>}", {{"A", "}"}, {"B", "ż"}}, nullptr),
              QByteArray("{\\}  \\'bf}"));
}

} // namespace
