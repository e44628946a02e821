/*
 * Builds the stock issue report in two shapes, chosen by params.mode. Mode 1 adds up document
 * items per card, warehouse, VAT rate, exemption, unit and net price; any other mode lists every
 * item with its document and dates. PrepareStockQuery names the query, sets the matching
 * statement, then configures the columns that statement returns, so each branch's column list must
 * follow its SQL. Both statements filter on the sale date through PeriodCondition and add the
 * customer condition before their group and order lines.
 */
#include "reports/StockReports.h"

#include "reports/ReportColumns.h"
#include "store/WIbQuery.h"

namespace reports {

namespace {

// Display format of quantities, with four decimals.
const QString kQuantity = QStringLiteral("## ####0.0000");

// The period of the documents' sale dates.
QString period(const StockParams& params) {
    // Both statements put this condition right after "where"; the grouped one puts it after
    // dokp.id>0.
    return PeriodCondition(QStringLiteral("dokh.datasp"), params.from, params.to);
}

} // namespace

// Items of every document type except those whose rodzaj contains W, in sale-date order.
QStringList StockDetailSql(const StockParams& params) {
    QStringList sql{QStringLiteral("select kart.symbol,kart.nazwa,dokp.vat, dokp.vatzw, dokp.ilosc, dokp.jm, dokp.rabat,"),
                    QStringLiteral("dokp.cenan, dokp.cenab, dokp.suman,"),
                    QStringLiteral("dokp.sumav, dokp.sumab,dokh.dokument, dokh.datasp, dokh.data"),
                    QStringLiteral("from km_dokp dokp"),
                    QStringLiteral("join km_kart kart on (kart.id=dokp.kmkart_id)"),
                    QStringLiteral("join km_dokh dokh on (dokh.id=dokp.kmdokh_id)"),
                    QStringLiteral("join km_dfdo dfdo on (dfdo.id = dokh.typ)"),
                    QStringLiteral("where ") + period(params),
                    QStringLiteral(" and (not dfdo.rodzaj like \"%W%\")")};
    // Added after the kind line and before the ordering; what it adds for a given customerId is up
    // to AddCustomerCondition.
    AddCustomerCondition(sql, params.customerId);
    sql << QStringLiteral("order by dokh.datasp");
    return sql;
}

// Only document types whose rodzaj contains R are included. Quantity, discount and the three sums
// are added up per group, and vatzw takes part in the grouping without being selected.
QStringList StockGroupedSql(const StockParams& params) {
    QStringList sql{
        QStringLiteral("select maga.logo, kart.id, kart.symbol, kart.nazwa, dokp.vat, sum(dokp.ilosc) as ilosc, "
                       "dokp.jm, sum(dokp.rabat) as rabat, dokp.cenan, sum(dokp.suman) as suman,"),
        QStringLiteral("sum(dokp.sumav) as sumav, sum(dokp.sumab) as sumab"),
        QStringLiteral("from km_dokp dokp"),
        QStringLiteral("join km_kart kart on (kart.id=dokp.kmkart_id)"),
        QStringLiteral("join km_maga maga on (maga.id=kart.kmmaga_id)"),
        QStringLiteral("join km_dokh dokh on (dokh.id=dokp.kmdokh_id)"),
        QStringLiteral("join km_dfdo dfdo on (dfdo.id = dokh.typ)"),
        QStringLiteral("where (dokp.id>0) and ") + period(params),
        QStringLiteral(" and (dfdo.rodzaj like \"%R%\")")};
    AddCustomerCondition(sql, params.customerId);
    sql << QStringLiteral("group by  kart.id,kart.symbol,kart.nazwa,dokp.vat, dokp.vatzw, dokp.jm, maga.logo, dokp.cenan")
        << QStringLiteral("order by kart.nazwa");
    return sql;
}

QString StockHeading(const StockParams& params) {
    const QString title = params.mode == 1 ? QStringLiteral("Rozchod kartotek razem") : QStringLiteral("Rozchod kartotek");
    return PeriodHeading(title, params.from, params.to);
}

// Only the grouped mode has a key; the detail report gets an empty one.
QString StockReportKey(int mode) {
    return mode == 1 ? QStringLiteral("KartotekiRazem") : QString();
}

void PrepareStockQuery(TWIbQuery& query, const StockParams& params) {
    if (params.mode == 1) {
        query.SetName(QStringLiteral("ibqKartRazem"));
        query.SetSql(StockGroupedSql(params));
        SetColumn(query, "LOGO", "Magazyn", 7);
        SetColumn(query, "ID", nullptr, 0, {}, false);
        SetColumn(query, "SYMBOL", "Symbol", 10);
        SetColumn(query, "NAZWA", "Nazwa kartoteki", 30);
        SetColumn(query, "VAT", nullptr, 4);
        SetColumn(query, "ILOSC", "Ilość", 0, kQuantity);
        SetColumn(query, "JM", "jm");
        SetColumn(query, "CENAN", "Cena netto", 8);
        SetColumn(query, "SUMAN", "Wartość netto", 0, MoneyFormat());
        SetColumn(query, "SUMAV", "Wartość VAT", 0, MoneyFormat());
        SetColumn(query, "SUMAB", "Wartość brutto", 0, MoneyFormat());
        SetColumn(query, "RABAT", "Rabat", 0, MoneyFormat());
        return;
    }
    query.SetName(QStringLiteral("ibqRap"));
    query.SetSql(StockDetailSql(params));
    SetColumn(query, "SYMBOL", "Symbol");
    SetColumn(query, "NAZWA", "Nazwa kartoteki", 30);
    SetColumn(query, "VAT", nullptr, 4);
    SetColumn(query, "VATZW", "ZW");
    SetColumn(query, "ILOSC", "Ilość", 0, kQuantity);
    SetColumn(query, "JM", "jm");
    SetColumn(query, "RABAT", "Rabat");
    // The net and gross unit prices are fetched but get false as the last SetColumn argument, as
    // the grouped report's ID does.
    SetColumn(query, "CENAN", nullptr, 0, {}, false);
    SetColumn(query, "CENAB", nullptr, 0, {}, false);
    SetColumn(query, "SUMAN", "Wartość netto", 0, MoneyFormat());
    SetColumn(query, "SUMAV", "Wartość VAT", 0, MoneyFormat());
    SetColumn(query, "SUMAB", "Wartość brutto", 0, MoneyFormat());
    SetColumn(query, "DOKUMENT", "Dokument");
    SetColumn(query, "DATASP", "Data sprzedaży");
    SetColumn(query, "DATA", "Data wystawienia", 12);
}

} // namespace reports
