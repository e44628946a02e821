// Amounts in words and the character filters for fiscal printers.
#include "printing/slownie.h"

#include <gtest/gtest.h>

TEST(AmountInWords, ZlotyAndOtherCurrencies) {
    struct Case {
        double amount;
        QString currency;
        QString expected;
    } cases[] = {
        {1234.56, "PLN", "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy"},
        {0, "", "zero złotych zero groszy"},
        {12.00, "PLN", "dwanaście złotych  zero groszy"},
        {1.01, "PLN", "jeden złoty jeden grosz"},
        {0.999, "PLN", "jeden złoty  zero groszy"},
        {112.00, "PLN", "sto dwanaście złotych  zero groszy"},
        {122.00, "PLN", "sto dwadzieścia dwa złote  zero groszy"},
        {21.00, "PLN", "dwadzieścia jeden złotych  zero groszy"},
        {0.50, "PLN", "zero złotych pięćdziesiąt groszy"},
        {-0.02, " PLN ", "zero złotych dwa grosze"},
        {0.13, "PLN", "zero złotych trzynaście groszy"},
        {0.22, "PLN", "zero złotych dwadzieścia dwa grosze"},
        {120.50, "EUR", "sto dwadzieścia EUR pięćdziesiąt /100"},
        {120.00, "EUR", "sto dwadzieścia EUR  00/100 "},
        {0.15, "EUR", "zero EUR piętnaście /100"},
        {0, "EUR", "zero EUR 00/100 "},
        // "pln" is another currency: only "PLN" itself means złoty.
        {2, "pln", "dwa pln  00/100 "},
        // Thousands: 1000, teens, and the numbers ending in 1 that take the plural.
        {1000, "", "jeden tysiąc złotych  zero groszy"},
        {21000, "", "dwadzieścia jeden tysięcy złotych  zero groszy"},
        {12000, "", "dwanaście tysięcy złotych  zero groszy"},
        {3000, "", "trzy tysiące złotych  zero groszy"},
        {101000, "", "sto jeden tysięcy złotych  zero groszy"},
        {999999.99, "", "dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt "
                        "dziewięć złotych dziewięćdziesiąt dziewięć groszy"},
        // Millions and more follow the grammar of the thousands.
        {1000000, "", "jeden milion złotych  zero groszy"},
        {2000000, "", "dwa miliony złotych  zero groszy"},
        {5000000, "", "pięć milionów złotych  zero groszy"},
        {21000000, "", "dwadzieścia jeden milionów złotych  zero groszy"},
        {1234567.89, "PLN", "jeden milion dwieście trzydzieści cztery tysiące pięćset sześćdziesiąt "
                            "siedem złotych osiemdziesiąt dziewięć groszy"},
        {3001001, "", "trzy miliony jeden tysiąc jeden złotych  zero groszy"},
        {2000000000, "EUR", "dwa miliardy EUR  00/100 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountInWords(c.currency, c.amount), c.expected) << c.amount;
}

TEST(AmountInWords, GroszeRoundHalfToEven) {
    // 0.125 is exact in binary: 12.5 grosze round to 12.
    EXPECT_EQ(AmountInWords("", 0.125), QString("zero złotych dwanaście groszy"));
    EXPECT_EQ(AmountInWords("", 0.375), QString("zero złotych trzydzieści osiem groszy"));
}

TEST(FiscalText, KeepAllowedCharacters) {
    struct Case {
        QString text;
        QString expected;
    } cases[] = {
        {"Faktura nr 1/2024", "F          1/2024"},
        {"ŻÓŁĆ, 12.5 zł", "ŻÓŁĆ, 12.5   "},
        {"A-B;C\tD", "A B C D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeepAllowedCharacters(c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(KeepAllowedCharacters(c.text).size(), c.text.size());
    }
}

TEST(FiscalText, UpperPolishToLatin2) {
    EXPECT_EQ(UpperPolishToLatin2(QStringLiteral("ŚŹŁĄŻĆĘŃÓ ąż A")),
              QByteArray("\x97\x8D\x9D\xA4\xBD\x8F\xA8\xE3\xE0 \xB9\xBF A"));
}
