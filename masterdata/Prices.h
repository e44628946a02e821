#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The price arithmetic of stock items: net and gross prices of the three price levels, the
// rate they are computed with, the change of the price list to new VAT rates and the PES
// register number.

struct PriceLevels {
    std::array<double, 3> net{};
    std::array<double, 3> gross{};
    bool operator==(const PriceLevels&) const = default;
};

// The rate the prices are computed with: none for an exempt ("zw") or not-taxed ("np") item.
double EffectiveVatRate(double vat, bool zw, bool np);

// All three gross prices from their net prices, or all three net prices from the gross prices
// (each rounded to 2 decimals by the data module's rounding).
PriceLevels GrossFromNets(PriceLevels prices, double rate);
PriceLevels NetsFromGross(PriceLevels prices, double rate);
// After the rate changed: the gross prices follow the net prices when net price 1 is set,
// otherwise the net prices follow the gross prices.
PriceLevels AfterRateChange(const PriceLevels& prices, double rate);

// Rounds to a whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// One item of the change of the price list to the VAT rates of 2011 (22 → 23, 7 → 8, 3 → 5).
struct VatChange {
    int oldRate = 0;
    int newRate = 0;
    PriceLevels prices; // the net prices stay; a gross price is recomputed unless it fits
};
// Nothing for an item of another rate or one excluded from the change (`zmvat` 1).
std::optional<VatChange> VatChangeFor(int vat, std::optional<int> zmvat, const PriceLevels& prices);

// The PES register position of a new item when numbered automatically: the number typed
// (four digits), the year of the working date (two digits) and the item's id (three digits at
// least), as 0012/24/007. Empty when the typed text is not a number.
QString AutoPesNumber(const QString& typed, const QDate& workingDate, int id);

// A price as the update of the price list writes it: with two decimals.
double WithTwoDecimals(double value);
