// The program-wide formats as a table: printf-like strings, display patterns, dates, numbers.
#include "data/Formats.h"

#include <gtest/gtest.h>

namespace {

TEST(Formats, FormatStrings) {
    struct Case {
        const char* pattern;
        QVariantList args;
        const char* expected;
    };
    const Case cases[] = {
        {"%14.2n", {1234.5}, "      1 234,50"},
        {"%14.2n", {-1234567.891}, " -1 234 567,89"},
        {"%12.2n", {0.125}, "        0,13"},
        {"%12.2n", {1.005}, "        1,00"},  // 1.00499... in binary
        {"%10.2n", {1000000.0}, "1 000 000,00"},
        {"%10.4n", {12.5}, "   12,5000"},
        {"%5.2n", {7.0}, " 7,00"},
        {"%-10.2n|", {5.5}, "5,50      |"},
        {"%10.2f", {1234.567}, "   1234,57"},
        {"%10.2f", {-0.001}, "      0,00"},
        {"%-20s|", {QStringLiteral("Łódź")}, "Łódź                |"},
        {"%-50s|", {QStringLiteral("x")}, "x                                                 |"},
        {"%2s", {QStringLiteral("abcd")}, "abcd"},
        {"%14s", {QStringLiteral("Netto")}, "         Netto"},
        {"%4d", {7}, "   7"},
        {"%4d", {12345}, "12345"},
        {"%4.4d", {7}, "0007"},
        {"%4.4d", {-7}, "-0007"},
        {"%-3d|", {5}, "5  |"},
        {"%-12d|", {42}, "42          |"},
        {"%*.*f", {8, 2, 3.14159}, "    3,14"},
        {"Ilośc pozycji: %-12d", {3}, "Ilośc pozycji: 3           "},
        {"100%% %s", {QStringLiteral("ok")}, "100% ok"},
        {"%12.2n %12.2n", {1.0, 2.0}, "        1,00         2,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formats::Format(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(Formats, DisplayPatterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"### ##0.00", 1234.5, "1 234,50"},
        {"### ##0.00", 500, " 500,00"},
        {"### ##0.00", 0, " 0,00"},
        {"### ##0.00", -5.5, " -5,50"},
        {"### ##0.00", 1234567.891, "1234 567,89"},
        {"### ##0.00", 0.005, " 0,01"},
        {"### ####0.0000", 12.5, " 12,5000"},
        {"## ####0.0000", 1.23456, " 1,2346"},
        {"### ### ### ### ##0.00", 1234567.891, "  1 234 567,89"},
        {"#,##0.00", 1234567.5, "1 234 567,50"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 2, "2"},
        {"0.00;(0.00);zero", -3, "(3,00)"},
        {"0.00;(0.00);zero", 0, "zero"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formats::FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
            << c.pattern << " " << c.value;
}

TEST(Formats, NumbersAndDates) {
    EXPECT_EQ(Formats::FloatToStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(Formats::FloatToStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(Formats::FloatToStr(-2), QStringLiteral("-2"));
    EXPECT_EQ(Formats::FloatToStr(1e20), QStringLiteral("1E20"));

    double v = 0;
    EXPECT_TRUE(Formats::TryStrToFloat(" 1 234,56 ", &v));
    EXPECT_DOUBLE_EQ(v, 1234.56);
    EXPECT_TRUE(Formats::TryStrToFloat("-0.5", &v));
    EXPECT_DOUBLE_EQ(v, -0.5);
    EXPECT_FALSE(Formats::TryStrToFloat("12a", &v));
    EXPECT_FALSE(Formats::TryStrToFloat("", &v));

    EXPECT_EQ(Formats::DateToStr(QDate(2008, 2, 9)), QStringLiteral("09/02/2008"));
    EXPECT_EQ(Formats::DateTimeToStr(QDateTime(QDate(2008, 2, 9), QTime(0, 0))), QStringLiteral("09/02/2008"));
    EXPECT_EQ(Formats::DateTimeToStr(QDateTime(QDate(2008, 2, 9), QTime(7, 5, 3))),
              QStringLiteral("09/02/2008 07:05:03"));
    EXPECT_EQ(Formats::SqlDate(QDate(2008, 2, 9)), QStringLiteral("2008-02-09"));
    EXPECT_EQ(Formats::StrToDate("29/02/2008"), QDate(2008, 2, 29));
    EXPECT_EQ(Formats::StrToDate("1/3/2026"), QDate(2026, 3, 1));
    EXPECT_EQ(Formats::StrToDate("2026-03-01"), QDate(2026, 3, 1));
    EXPECT_FALSE(Formats::StrToDate("31/02/2008").isValid());
    EXPECT_FALSE(Formats::StrToDate("jutro").isValid());
}

} // namespace
