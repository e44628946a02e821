// The master data rules that need no window: code pages, the import's conversions and address
// split, duplicate symbols, the dBASE reader on a real file, prices, the VAT rate change, the
// PES number, validation and the text export.
#include "data/MemoryDataset.h"
#include "masterdata/CustomerImport.h"
#include "masterdata/MasterRules.h"
#include "data/CodePages.h"
#include "masterdata/Prices.h"
#include "masterdata/TextExport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

QString fixture(const char* name) {
    return QStringLiteral(TAVO_MASTERDATA_TEST_DATA "/") + QLatin1String(name);
}

TEST(Mazovia, PolishLettersBecomeWindows1250AndNothingElseChanges) {
    // Mazovia, then Windows-1250, of ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż.
    const QByteArray mazovia = bytes({0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7, 0x8F,
                                      0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1});
    const QByteArray converted = MazoviaToWin1250(mazovia);
    EXPECT_EQ(FromWin1250(converted), QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"));

    // Other bytes pass unchanged, the length stays, and a converted byte is not converted again:
    // Mazovia's Ł (0x9C) is Windows-1250's ś, its Ó (0xA3) Windows-1250's Ł.
    const QByteArray mixed = bytes({'A', 0x9C, 0xA3, 0x81, 0xFF, 0x00, 'z'});
    EXPECT_EQ(MazoviaToWin1250(mixed), bytes({'A', 0xA3, 0xD3, 0x81, 0xFF, 0x00, 'z'}));
    EXPECT_TRUE(MazoviaToWin1250(QByteArray()).isEmpty());
}

TEST(Mazovia, UpperCaseTakesPolishLettersAndKeepsTheLength) {
    EXPECT_EQ(PolishUpper(QStringLiteral("zażółć gęślą jaźń 12-a")),
              QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ 12-A"));
    EXPECT_EQ(PolishUpper(QStringLiteral("straße")).size(), 6);
}

TEST(CustomerImport, AddressSplit) {
    struct Case {
        const char* address;
        QVariant kod, miejscowosc, ulica;
    };
    const QVariant none;
    const Case cases[] = {
        {"00-950 WARSZAWA UL. DŁUGA 5", "00-950", "WARSZAWA", "DŁUGA 5"},
        {"WARSZAWA", none, "WARSZAWA", none},
        {"80-001 GDAŃSK UL,MORSKA 1", "80-001", "GDAŃSK", "MORSKA 1"},
        {"80-001 GDAŃSK UL MORSKA 1", "80-001", "GDAŃSK", "MORSKA 1"},
        {"80-001 GDAŃSK", "80-001", "GDAŃSK", none},
        // "UL" opening a word of the city: no street.
        {"62-800 KALISZ ULAŃSKA 3", "62-800", "KALISZ ULAŃSKA 3", none},
        {"12-345 ABCUL", "12-345", "ABCUL", none},
        // No post code: the city is cut at 30, the street starts at character 38, untrimmed.
        {"GDYNIA                               PORTOWA 12", none, "GDYNIA", "PORTOWA 12"},
        {"AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDEEEEE ", none, "AAAAAAAAAABBBBBBBBBBCCCCCCCCCC",
         "EEEEE "},
        // The street is the 30 characters after "UL" and one more, trimmed.
        {"00-001 X UL. 123456789012345678901234567890ABC", "00-001", "X",
         "12345678901234567890123456789"},
        {"", none, none, none},
    };
    for (const Case& c : cases) {
        const SplitAddressResult result = SplitAddress(QString::fromUtf8(c.address));
        EXPECT_EQ(result.kod,
                  c.kod.isValid() ? QVariant(QString::fromUtf8(c.kod.toByteArray())) : none)
            << c.address;
        EXPECT_EQ(result.miejscowosc, c.miejscowosc.isValid()
                                          ? QVariant(QString::fromUtf8(c.miejscowosc.toByteArray()))
                                          : none)
            << c.address;
        EXPECT_EQ(result.ulica,
                  c.ulica.isValid() ? QVariant(QString::fromUtf8(c.ulica.toByteArray())) : none)
            << c.address;
    }
}

TEST(CustomerImport, RecordConvertedUpperCasedAndCut) {
    AdresaciRecord record;
    record.skrot = bytes(
        {0x9C, 'o', 'd', 0xA6, '-', 'p', 'o', 'l', 'u', 'd', 'n', 'i', 'e', '-', 'x', 'y', 'z'});
    record.nazwa = QByteArray(48, 'a') + bytes({0x92, 0x86}) + QByteArray("koniec");
    record.adres = QByteArray("  00-950 warszawa ul. d") + bytes({0x92}) + QByteArray("uga 5  ");
    record.nip = bytes({'1', '2', 0x92});
    const ImportedCustomer customer = ConvertAdresaciRecord(record);
    EXPECT_EQ(customer.symbol, QStringLiteral("ŁODŹ-POLUDNIE-X"));
    EXPECT_EQ(customer.nazwa, QString(48, QLatin1Char('A')) + QStringLiteral("ŁĄ"));
    EXPECT_EQ(customer.nazwaCd, QVariant(QStringLiteral("KONIEC")));
    EXPECT_EQ(customer.address.kod, QVariant(QStringLiteral("00-950")));
    EXPECT_EQ(customer.address.miejscowosc, QVariant(QStringLiteral("WARSZAWA")));
    EXPECT_EQ(customer.address.ulica, QVariant(QStringLiteral("DŁUGA 5")));
    // The tax number and the raw symbol are taken as they are stored, unconverted.
    EXPECT_EQ(customer.nip, FromWin1250(bytes({'1', '2', 0x92})));
    EXPECT_EQ(customer.rawSymbol, FromWin1250(record.skrot));
    EXPECT_EQ(ConvertAdresaciRecord({"x", "krotka", "", ""}).nazwaCd, QVariant());
}

TEST(CustomerImport, DuplicateSymbolsGetTheRunningCounter) {
    ImportSymbols symbols(
        {QStringLiteral("ABC"), QStringLiteral("1 ABC"), QStringLiteral("ABCDEFGHIJKLMNO")});
    EXPECT_EQ(symbols.Take(QStringLiteral("ABC")), QStringLiteral("1 ABC")); // not compared again
    EXPECT_EQ(symbols.Take(QStringLiteral("ABC")), QStringLiteral("2 ABC"));
    EXPECT_EQ(symbols.Take(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    EXPECT_EQ(symbols.Take(QStringLiteral("XYZ")),
              QStringLiteral("3 XYZ")); // imported rows are listed too
    EXPECT_EQ(symbols.Take(QStringLiteral("abc")), QStringLiteral("abc")); // case counts
    EXPECT_EQ(symbols.Take(QStringLiteral("ABCDEFGHIJKLMNO")), QStringLiteral("4 ABCDEFGHIJKLM"));
    EXPECT_EQ(symbols.Counter(), 5);
}

TEST(CustomerImport, ReadsTheTableWrittenByShapelibTools) {
    std::vector<AdresaciRecord> records;
    QString error;
    ASSERT_TRUE(ReadAdresaci(fixture("adresaci.dbf"), &records, &error)) << error.toStdString();
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].skrot, QByteArray("kowalski"));
    EXPECT_EQ(records[0].adres,
              QByteArray("00-950 Warszawa ul. D") + bytes({0x92}) + QByteArray("uga 5"));
    EXPECT_EQ(records[0].nip, QByteArray("123-456-78-90"));
    EXPECT_EQ(records[1].skrot, bytes({0xA6, 0xA2, 0x92, 'w'}));
    EXPECT_TRUE(records[9].adres.isEmpty());
    EXPECT_EQ(ConvertAdresaciRecord(records[7]).address.ulica,
              QVariant(QStringLiteral("MORSKA 8")));

    // A damaged header claiming more records than the file holds: only those it holds are read.
    QFile sample(fixture("adresaci.dbf"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray damaged = sample.readAll();
    damaged.replace(4, 4, bytes({0xFF, 0xFF, 0xFF, 0x7F}));
    damaged.chop(200); // and it ends in the middle of the last records
    QTemporaryDir dir;
    QFile copy(dir.filePath("adresaci.dbf"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(damaged);
    copy.close();
    ASSERT_TRUE(ReadAdresaci(copy.fileName(), &records, &error));
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[8].skrot, QByteArray("symbol-dluzszy-niz-15"));

    EXPECT_FALSE(ReadAdresaci(fixture("brak.dbf"), &records, &error));
    EXPECT_TRUE(error.contains(QLatin1String("brak.dbf")));
    EXPECT_FALSE(ReadAdresaci(fixture("make_adresaci.sh"), &records, &error));
}

TEST(Prices, NetAndGrossFollowEachOther) {
    const PriceLevels net100{{100, 10, 0}, {0, 0, 0}};
    EXPECT_EQ(GrossFromNets(net100, 23).gross, (std::array<double, 3>{123, 12.3, 0}));
    const PriceLevels gross123{{0, 0, 0}, {123, 1.08, 0}};
    EXPECT_EQ(NetsFromGross(gross123, 8).net, (std::array<double, 3>{113.89, 1, 0}));
    // Exempt and not taxed items have equal prices.
    EXPECT_EQ(EffectiveVatRate(23, true, false), 0);
    EXPECT_EQ(EffectiveVatRate(23, false, true), 0);
    EXPECT_EQ(GrossFromNets(net100, EffectiveVatRate(23, true, false)).gross, net100.net);
    // After the rate changes: gross prices from the nets while net price 1 is set, else nets.
    const PriceLevels both{{100, 50, 20}, {123, 61.5, 24.6}};
    EXPECT_EQ(AfterRateChange(both, 8).gross, (std::array<double, 3>{108, 54, 21.6}));
    const PriceLevels grossOnly{{0, 50, 0}, {108, 61.5, 21.6}};
    EXPECT_EQ(AfterRateChange(grossOnly, 8).net, (std::array<double, 3>{100, 56.94, 20}));
}

TEST(Prices, RoundHalfEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2},  {3.5, 4},
                                               {2.4, 2},   {2.6, 3}, {-0.5, 0}, {-1.5, -2},
                                               {-2.5, -2}, {7, 7}};
    for (auto [in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Prices, VatRateChange) {
    struct Case {
        int vat;
        std::optional<int> zmvat;
        PriceLevels prices;
        std::optional<int> newRate;
        std::array<double, 3> gross;
    };
    const Case cases[] = {
        // 22 → 23 keeping the net prices.
        {22, std::nullopt, {{100, 10, 0}, {122, 12.2, 0}}, 23, {123, 12.3, 0}},
        // A gross price that already fits the new rate stays.
        {22, 22, {{100, 100, 100}, {123, 122, 123.01}}, 23, {123, 123, 123}},
        {7, std::nullopt, {{10, 0, 0}, {10.7, 0, 0}}, 8, {10.8, 0, 0}},
        {3, 0, {{200, 0, 0}, {206, 0, 0}}, 5, {210, 0, 0}},
        // Halves go to the even neighbour: 108 × 0.375 = 40.5 → 40.
        {7, std::nullopt, {{0.375, 0, 0}, {0, 0, 0}}, 8, {0.40, 0, 0}},
        // A net price within 0.0001 of zero counts as zero.
        {22, std::nullopt, {{0.00005, 0, 0}, {0, 0, 0}}, 23, {0, 0, 0}},
        // Excluded or already changed items are left alone.
        {22, 1, {{100, 0, 0}, {122, 0, 0}}, std::nullopt, {}},
        {23, 22, {{100, 0, 0}, {123, 0, 0}}, std::nullopt, {}},
        {8, std::nullopt, {{100, 0, 0}, {108, 0, 0}}, std::nullopt, {}},
        {0, std::nullopt, {{100, 0, 0}, {100, 0, 0}}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<VatChange> change = VatChangeFor(c.vat, c.zmvat, c.prices);
        ASSERT_EQ(change.has_value(), c.newRate.has_value()) << c.vat;
        if (!change)
            continue;
        EXPECT_EQ(change->oldRate, c.vat);
        EXPECT_EQ(change->newRate, *c.newRate);
        EXPECT_EQ(change->prices.net, c.prices.net) << c.vat;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(change->prices.gross[i], c.gross[i]) << c.vat << " level " << i;
    }
    EXPECT_DOUBLE_EQ(WithTwoDecimals(12.345), 12.35);
    EXPECT_DOUBLE_EQ(WithTwoDecimals(-0.125), -0.13);
}

TEST(Prices, AutomaticPesNumber) {
    const QDate workingDate(2024, 5, 10);
    EXPECT_EQ(AutoPesNumber(QStringLiteral("12"), workingDate, 7), QStringLiteral("0012/24/007"));
    EXPECT_EQ(AutoPesNumber(QStringLiteral(" 0012 "), workingDate, 7),
              QStringLiteral("0012/24/007"));
    EXPECT_EQ(AutoPesNumber(QStringLiteral("9"), QDate(2031, 1, 1), 12345),
              QStringLiteral("0009/31/12345"));
    EXPECT_EQ(AutoPesNumber(QString(), workingDate, 7), QString());
    EXPECT_EQ(AutoPesNumber(QStringLiteral("12a"), workingDate, 7), QString());
}

TEST(MasterRules, Validation) {
    using Issues = QVector<ValidationIssue>;
    const ValidationIssue symbol{"Symbol jest wymagany", "edSymbol"};
    const ValidationIssue name{"Nazwa jest wymagana", "edNazwa"};
    const ValidationIssue warehouse{"Magazyn jest wymagany", "edMagazyn"};
    EXPECT_EQ(ValidateCustomer("   ", "Firma"), Issues{symbol});
    EXPECT_EQ(ValidateCustomer("A", " \t"), Issues{name});
    EXPECT_EQ(ValidateCustomer("", ""), (Issues{symbol, name}));
    EXPECT_EQ(ValidateCustomer(" A", "B "), Issues{});
    EXPECT_EQ(ValidateStockItem("", "", 0, false), (Issues{symbol, name, warehouse}));
    EXPECT_EQ(ValidateStockItem(" ", "Śruba", 3, true), Issues{});
    EXPECT_EQ(ValidateStockItem("S1", "Śruba", 0, true), Issues{warehouse});
}

TEST(MasterRules, CustomerListsLoadAndStore) {
    const std::pair<QVariant, int> levels[] = {{QVariant(), 0}, {0, 0}, {1, 0}, {2, 1},
                                               {3, 2},          {7, 0}, {-1, 0}};
    for (const auto& [typCeny, index] : levels)
        EXPECT_EQ(PriceLevelIndex(typCeny), index) << typCeny.toString().toStdString();
    EXPECT_EQ(PriceLevelFromIndex(-1), 1);
    EXPECT_EQ(PriceLevelFromIndex(2), 3);
    const std::pair<QVariant, int> kinds[] = {
        {"F", 0}, {"O", 1}, {"X", -1}, {"f", -1}, {QVariant(), -1}};
    for (const auto& [rodzaj, index] : kinds)
        EXPECT_EQ(CustomerKindIndex(rodzaj), index);
    EXPECT_EQ(CustomerKindFromIndex(0), QVariant("F"));
    EXPECT_EQ(CustomerKindFromIndex(1), QVariant("O"));
    EXPECT_FALSE(CustomerKindFromIndex(-1).isValid());
    EXPECT_EQ(DictionaryName(3), QStringLiteral("Forma platnosci"));
    EXPECT_EQ(DictionaryName(2), QStringLiteral("Miejscowość"));
    EXPECT_EQ(DictionaryName(8), QString());
}

TEST(TextExport, HeaderOfFieldNamesRowsOfStoredValues) {
    MemoryDataset list;
    list.AddField("SYMBOL", FieldType::Text, 15, "Symbol");
    list.AddField("NAZWA", FieldType::Text, 50, "Nazwa");
    list.AddField("RABAT", FieldType::Float);
    list.AddField("TERMIN", FieldType::Integer);
    list.Open();
    QList<Field*> columns{list.FieldByName("SYMBOL"), list.FieldByName("NAZWA"),
                          list.FieldByName("TERMIN"), list.FieldByName("RABAT")};
    EXPECT_EQ(ExportListText(list, columns), QByteArray("|LP|SYMBOL|NAZWA|TERMIN|RABAT|"));

    list.Close();
    list.AddRow({"ŁÓDŹ", "Zakład | Łąka", 2.5, 14});
    list.AddRow({"B", QVariant(), 1234567.0, QVariant()});
    list.Open();
    columns = {list.FieldByName("SYMBOL"), list.FieldByName("NAZWA"), list.FieldByName("TERMIN"),
               list.FieldByName("RABAT")};
    QByteArray expected = "|LP|SYMBOL|NAZWA|TERMIN|RABAT|\r\n|1|";
    expected += bytes({0xA3, 0xD3, 'D', 0x8F}) + "|Zak" + bytes({0xB3}) + "ad | " +
                bytes({0xA3, 0xB9}) + "ka|14|2,5|\r\n";
    expected += "|2|B|||1234567|";
    EXPECT_EQ(ExportListText(list, columns), expected);
    EXPECT_EQ(list.RecNo(), 2); // left on the last row
}

} // namespace
