#pragma once

// Sales documents put straight into a copy of the prepared database (the triggers number them
// and compute prices, VAT summaries and totals), a seller to print them for, a short document
// template whose output is easy to write by hand, and a way to run the command-line tools on
// the database file.
#include "tests/masterdata/MasterDataFixture.h"

#include "printing/Druk.h"
#include "printing/DrukUstawieniaPod.h"
#include "printing/PrintSettings.h"

#include <QProcess>
#include <QSpinBox>

#include <optional>

// Bytes of printed lines: each line ends with CR LF.
inline QByteArray printedLines(const QStringList& texts) {
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += text.toLatin1() + "\r\n";
    return bytes;
}

// The control sequences a line's print size sends before its text.
namespace printed {
inline const QByteArray H1("\x12\x1bP\x0e"); // cancel condensed, 10 cpi, double width
inline const QByteArray H2("\x12\x1bP");
inline const QByteArray H4("\x12\x1bP\x0f");
inline const QByteArray H5("\x12\x1bM\x0f");
inline const QByteArray AfterH1("\x14"); // the next line: double width off
} // namespace printed

class PrintedDocumentsTest : public MasterDataTest {
protected:
    // Document types of the base data.
    static constexpr int kInvoice = 1;    // "FV", RNVFM
    static constexpr int kCorrection = 2; // "KF", RNVFMK
    static constexpr int kBill = 3;       // "RA", RBCM
    static constexpr int kReceipt = 5;    // "PA", RBVAMX
    static constexpr int kInternal = 7;   // "WW", RNWM

    void SetUp() override {
        MasterDataTest::SetUp();
        const std::pair<int, const char*> seller[] = {
            {411, "Tavo"}, {412, "Sklep Tavo"}, {416, "spółka cywilna"}, {432, "Długa"},
            {433, "1"},    {434, "3"},          {435, "30-001"},         {436, "Kraków"},
            {417, " PL "}, {413, "6760000000"}, {444, "12 3456 7890"},   {500, " Kraków "}};
        for (const auto& [id, vc] : seller)
            exec(QStringLiteral(
                     "update or insert into km_conf (id, vc) values (:id, :vc) matching (id)"),
                 {{QStringLiteral("id"), id}, {QStringLiteral("vc"), QString::fromUtf8(vc)}});
        dm->LoadSellerData();
        dm->OperatorName = QStringLiteral("Anna Nowak");

        templateId =
            insert(QStringLiteral("km_druk"),
                   {{QStringLiteral("ID"), 50},
                    {QStringLiteral("CAPTION"), QStringLiteral("Test")},
                    {QStringLiteral("KLASA"), QStringLiteral("DOKUMENT")},
                    {QStringLiteral("TRESC"), testTemplate(QStringLiteral("Wartość brutto"))}});
        // A bill titles its value column "Wartość".
        billTemplateId =
            insert(QStringLiteral("km_druk"),
                   {{QStringLiteral("ID"), 51},
                    {QStringLiteral("CAPTION"), QStringLiteral("Test rachunku")},
                    {QStringLiteral("KLASA"), QStringLiteral("DOKUMENT")},
                    {QStringLiteral("TRESC"), testTemplate(QStringLiteral("Wartość"))}});
        exec(QStringLiteral("update km_dfdo set kmdruk_id = :t where id in (1, 2, 5, 7)"),
             {{QStringLiteral("t"), templateId}});
        exec(QStringLiteral("update km_dfdo set kmdruk_id = :t where id = 3"),
             {{QStringLiteral("t"), billTemplateId}});

        const int wh = warehouse(QStringLiteral("MAG"), QStringLiteral("Magazyn"));
        towarA = stockItem(wh, QStringLiteral("A"), QStringLiteral("Towar A"));
        towarB = stockItem(wh, QStringLiteral("B"), QStringLiteral("Towar B"),
                           {{QStringLiteral("VAT"), 8},
                            {QStringLiteral("CENAN1"), 50.0},
                            {QStringLiteral("CENAB1"), 54.0}});
        odwrotne = stockItem(wh, QStringLiteral("OO"), QStringLiteral("Usługa OO"),
                             {{QStringLiteral("VAT"), 0},
                              {QStringLiteral("VATOO"), QStringLiteral("T")},
                              {QStringLiteral("CENAN1"), 120.5},
                              {QStringLiteral("CENAB1"), 120.5}});
        zero = stockItem(wh, QStringLiteral("Z"), QStringLiteral("Maszyna"),
                         {{QStringLiteral("VAT"), 0},
                          {QStringLiteral("CENAN1"), 1234.5},
                          {QStringLiteral("CENAB1"), 1234.5}});
        klient = customer(QStringLiteral("KLI"), QStringLiteral("Firma Klient"),
                          {{QStringLiteral("NAZWA_CD"), QStringLiteral(" Oddział Północ ")},
                           {QStringLiteral("NIP"), QStringLiteral("5260000000")},
                           {QStringLiteral("KOD"), QStringLiteral("00-950")},
                           {QStringLiteral("MIEJSCOWOSC"), QStringLiteral("Warszawa")},
                           {QStringLiteral("ULICA"), QStringLiteral("Prosta 2")}});
        biuro = customer(QStringLiteral("BIU"), QStringLiteral("Biuro Rachunkowe"),
                         {{QStringLiteral("NIP"), QStringLiteral("9990001122")},
                          {QStringLiteral("KOD"), QStringLiteral("31-000")},
                          {QStringLiteral("MIEJSCOWOSC"), QStringLiteral("Kraków")},
                          {QStringLiteral("ULICA"), QStringLiteral("Rynek 5")}});
    }

    // The test template: a header with the parties, the items table and the totals.
    static QString testTemplate(const QString& valueColumn) {
        return QStringList{
            "<NAG1>",
            "<h1>~NazwaDok ~NumerDok",
            "~Duplikat",
            "Nabywca: ~KlientNazwa1 NIP ~KlientNip",
            "Adres: ~KlientAdres",
            "Platnik: ~PlatnikNazwa1",
            "~WystawcaNazwa1",
            "~WystawcaAdres",
            "~KorektaDotyczy",
            "~Uwagi",
            "<\\NAG1>",
            "<tresc>",
            "<TABELA=\"ibqDokp\">",
            "<Alias=\"Nazwa kartoteki:10,Ilość:5:1,Stawka vat:3," + valueColumn + ":8:2\">",
            "<tr>+----+----------+-----+---+--------+",
            "<tn>| Lp | Nazwa    | Il. |VAT|  Brutto|",
            "<tl>|[lp]|[0]       |[1]  |[2]|[3]     |",
            "<\\TABELA>",
            "<\\tresc>",
            "<stp1>",
            "Netto:~SumaN Razem: ~SumaBrutto",
            "Slownie: ~SlownieBrutto",
            "Forma: ~FormaPl |",
            "Termin: ~TerminPl (~DniZaplaty dni)",
            "<\\stp1>",
        }
            .join('\n');
    }

    // A document header of the given type, sold on 10/05/2024 and due 14 days later.
    int header(int type, int customerId, Values more = {}) {
        const Values defaults = {
            {QStringLiteral("ID"), 0},
            {QStringLiteral("TYP"), type},
            {QStringLiteral("KMFIRM_ID"), customerId},
            {QStringLiteral("DATA"), QDateTime(QDate(2024, 5, 10), QTime(13, 45))},
            {QStringLiteral("DATASP"), QDateTime(QDate(2024, 5, 10), QTime(9, 30))},
            {QStringLiteral("TERMIN"), QDate(2024, 5, 24).startOfDay()},
            {QStringLiteral("FORMAPL"), QStringLiteral("przelew")},
            {QStringLiteral("KOREKTA"), 0},
            {QStringLiteral("PLATNIK_ID"), 0},
            {QStringLiteral("WYSTAWCA_ID"), 0},
            {QStringLiteral("TYPCENY"), 1},
            {QStringLiteral("WALUTA"), QStringLiteral("PLN")}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!more.contains(it.key()))
                more.insert(it.key(), it.value());
        return insert(QStringLiteral("km_dokh"), more);
    }
    int item(int docId, int stockItemId, double quantity, Values more = {}) {
        more.insert(QStringLiteral("ID"), 0);
        more.insert(QStringLiteral("KMDOKH_ID"), docId);
        more.insert(QStringLiteral("KMKART_ID"), stockItemId);
        more.insert(QStringLiteral("ILOSC"), quantity);
        return insert(QStringLiteral("km_dokp"), more);
    }
    // A corrective item: the corrected item's prices, a new quantity.
    int correctiveItem(int docId, int correctedItemId, double quantity) {
        const Values corrected =
            row(QStringLiteral("select kmkart_id, cenan, cenab, rabat from km_dokp where id = :id"),
                {{QStringLiteral("id"), correctedItemId}});
        const int id = item(docId, corrected.value("KMKART_ID").toInt(), quantity,
                            {{QStringLiteral("KORPOZ_ID"), correctedItemId}});
        exec(QStringLiteral("update km_dokp set cenan = :n, cenab = :b, rabat = :r where id = :id"),
             {{QStringLiteral("n"), corrected.value("CENAN")},
              {QStringLiteral("b"), corrected.value("CENAB")},
              {QStringLiteral("r"), corrected.value("RABAT")},
              {QStringLiteral("id"), id}});
        return id;
    }
    QString number(int docId) {
        return value(QStringLiteral("select dokument from km_dokh where id = :id"),
                     {{QStringLiteral("id"), docId}})
            .toString();
    }

    // The program's printouts go to files the person names, in plain letters.
    static bool printToFiles() {
        PrintSettings settings;
        settings.Destination = PrintDestination::File;
        settings.PolishLetters = 0;
        return printing::writePrintSettingsFile(printing::printSettingsPath(), settings, nullptr);
    }
    // The answer to the copies dialog: a number of copies, or cancelling it.
    static ScriptedPerson::ModalHandler copiesAnswer(std::optional<int> copies) {
        return [copies](QDialog& dialog) {
            auto& asked = dynamic_cast<TDrukUstawieniaPodF&>(dialog);
            if (!copies)
                return int(QDialog::Rejected);
            asked.edIloscKopii->setValue(*copies);
            return int(QDialog::Accepted);
        };
    }

    // Runs a tool on this test's database with the connection closed meanwhile (the embedded
    // engine lets one process at a time open a file).
    struct Run {
        int exitCode = -1;
        QString err;
    };
    Run runTool(const QString& program, const QStringList& args) {
        dm->CloseConnection();
        QProcess tool;
        tool.start(program, QStringList{home.path(QStringLiteral("tesvan.fdb"))} + args);
        Run run;
        if (tool.waitForFinished(60000))
            run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -2;
        run.err = QString::fromUtf8(tool.readAllStandardError());
        dm->OpenConnection();
        return run;
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int templateId = 0;
    int billTemplateId = 0;
    int towarA = 0, towarB = 0, odwrotne = 0, zero = 0;
    int klient = 0, biuro = 0;
};
