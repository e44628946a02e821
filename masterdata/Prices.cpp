#include "masterdata/Prices.h"

#include "data/Formats.h"
#include "store/dm1.h"

#include <cmath>

double EffectiveVatRate(double vat, bool zw, bool np) {
    return (zw || np) ? 0.0 : vat;
}

PriceLevels GrossFromNets(PriceLevels prices, double rate) {
    for (size_t i = 0; i < 3; ++i)
        prices.gross[i] = TDM::GrossFromNet(rate, prices.net[i]);
    return prices;
}

PriceLevels NetsFromGross(PriceLevels prices, double rate) {
    for (size_t i = 0; i < 3; ++i)
        prices.net[i] = TDM::NetFromGross(rate, prices.gross[i]);
    return prices;
}

PriceLevels AfterRateChange(const PriceLevels& prices, double rate) {
    return prices.net[0] != 0 ? GrossFromNets(prices, rate) : NetsFromGross(prices, rate);
}

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<VatChange> VatChangeFor(int vat, std::optional<int> zmvat,
                                      const PriceLevels& prices) {
    if (zmvat && *zmvat == 1)
        return std::nullopt;
    int newRate = 0;
    switch (vat) {
    case 3:
        newRate = 5;
        break;
    case 7:
        newRate = 8;
        break;
    case 22:
        newRate = 23;
        break;
    default:
        return std::nullopt;
    }
    VatChange change;
    change.oldRate = vat;
    change.newRate = newRate;
    change.prices = prices;
    for (size_t i = 0; i < 3; ++i) {
        double net = prices.net[i];
        if (net > -0.0001 && net < 0.0001)
            net = 0;
        const double t = RoundHalfEven(prices.gross[i] * 10000 / (100 + newRate));
        if (t / 100 != net)
            change.prices.gross[i] = RoundHalfEven((100 + newRate) * net) / 100;
    }
    return change;
}

QString AutoPesNumber(const QString& typed, const QDate& workingDate, int id) {
    bool ok = false;
    const int number = typed.trimmed().toInt(&ok);
    if (!ok)
        return {};
    const QString year = QString::number(workingDate.year()).right(2);
    return Formats::Format(QStringLiteral("%4.4d/%2s/%3.3d"), {number, year, id});
}

double WithTwoDecimals(double value) {
    double rounded = 0;
    Formats::TryStrToFloat(Formats::FixedText(value, 2, false), &rounded);
    return rounded;
}
