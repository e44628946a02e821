#include "reports/PaymentReports.h"

#include "data/Formats.h"
#include "reports/ReportColumns.h"
#include "reports/SalesReports.h"
#include "store/WIbQuery.h"
#include "store/fb/Statement.h"

#include <QRegularExpression>

#include <optional>

namespace reports {

namespace {

// The number of rows and the sums of `expressions` over what the report query selects, as one
// aggregate statement of the query's own text (its user conditions included, its order left
// out). Nothing when the dataset is not a query of that shape.
std::optional<ColumnTotals> AggregateTotals(Dataset& report, const QStringList& expressions) {
    auto* query = dynamic_cast<TWIbQuery*>(&report);
    if (!query || !query->Active())
        return std::nullopt;
    static const QRegularExpression fromLine(QStringLiteral("^\\s*from\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderLine(QStringLiteral("^\\s*order\\s+by\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringList& sql = query->Sql();
    qsizetype from = 0;
    while (from < sql.size() && !fromLine.match(sql[from]).hasMatch())
        ++from;
    if (from == sql.size())
        return std::nullopt;
    QStringList select;
    for (const QString& expression : expressions)
        select << QStringLiteral("coalesce(sum(%1),0)").arg(expression);
    QStringList aggregate{QStringLiteral("select count(*), ") + select.join(QStringLiteral(", "))};
    for (qsizetype i = from; i < sql.size(); ++i)
        if (!orderLine.match(sql[i]).hasMatch())
            aggregate << sql[i];
    fb::Statement statement(query->Connection(), query->Transaction());
    statement.prepare(aggregate.join(QLatin1Char('\n')));
    for (const QString& name : query->ParamNames())
        statement.setParam(name, query->ParamValue(name));
    statement.execute();
    ColumnTotals totals;
    if (statement.fetch()) {
        totals.rows = statement.value(0).toInt();
        for (int i = 0; i < expressions.size(); ++i)
            totals.sums << statement.value(i + 1).toDouble();
    }
    statement.closeCursor();
    if (totals.sums.size() != expressions.size())
        return std::nullopt;
    return totals;
}

} // namespace

QStringList UnpaidSql(const PaymentParams& params) {
    QStringList sql{QStringLiteral("select dokh.dokument,dokh.datasp,dokh.suman,dokh.sumav,dokh.sumab,dokh.saldo,dokh.termin,"),
                    QStringLiteral("       firm.symbol, firm.nazwa, firm.nip"),
                    QStringLiteral("from km_dokh dokh"),
                    QStringLiteral("join km_firm firm on (firm.id=dokh.kmfirm_id)"),
                    // Internal documents are never paid: neither listed, summed nor demanded.
                    QStringLiteral("join km_dfdo dfdo on (dfdo.id = dokh.typ)"),
                    QStringLiteral("where ") + PeriodCondition(QStringLiteral("dokh.termin"), params.from, params.to) +
                        QStringLiteral(" and"),
                    QStringLiteral("      (dokh.rozl<>\"T\") and (not dfdo.rodzaj like \"%W%\")")};
    AddCustomerCondition(sql, params.customerId);
    sql << QStringLiteral("order by dokh.datasp");
    return sql;
}

QStringList FormSumsSql(const PaymentParams& params) {
    QStringList sql{QStringLiteral("select PREFIKS, FORMAPL , sum(suman) suman, sum(sumav) sumav, sum(sumab) sumab "
                                   "from km_dokh dokh"),
                    QStringLiteral("join km_dfdo dfdo on (dfdo.id = dokh.typ)"),
                    QStringLiteral("where ") + PeriodCondition(QStringLiteral("dokh.datasp"), params.from, params.to) +
                        QStringLiteral(" and"),
                    QStringLiteral("       (not dfdo.rodzaj like \"%W%\")")};
    AddCustomerCondition(sql, params.customerId);
    sql << QStringLiteral("group by PREFIKS,FORMAPL");
    return sql;
}

QString UnpaidHeading(const PaymentParams& params) {
    return PeriodHeading(QStringLiteral("Płatności"), params.from, params.to);
}

void PrepareUnpaidQuery(TWIbQuery& query, const PaymentParams& params) {
    query.SetName(QStringLiteral("IbqRozl"));
    query.SetSql(UnpaidSql(params));
    SetColumn(query, "DOKUMENT", "Numer dokumentu", 20);
    SetColumn(query, "DATASP", "Data", 10);
    SetColumn(query, "SYMBOL", "Symbol klienta", 0);
    SetColumn(query, "NAZWA", "Nazwa klienta", 25);
    SetColumn(query, "SUMAN", "Netto", 0, MoneyFormat());
    SetColumn(query, "SUMAV", "VAT", 0, MoneyFormat());
    SetColumn(query, "SUMAB", "Brutto", 0, MoneyFormat());
    SetColumn(query, "SALDO", "Do zapłaty", 0, MoneyFormat());
    SetColumn(query, "TERMIN", "Data płatności", 10);
}

QStringList UnpaidSumLines(Dataset& report, const QString& heading, const QString& filter) {
    // The report's own statement summed by the engine; a dataset of another kind row by row.
    const std::optional<ColumnTotals> summed =
        AggregateTotals(report, {QStringLiteral("dokh.suman"), QStringLiteral("dokh.sumav"),
                                 QStringLiteral("dokh.sumab"), QStringLiteral("dokh.saldo")});
    return TotalsLines(heading, filter,
                       {QStringLiteral("Netto "), QStringLiteral("Vat "), QStringLiteral("Brutto"),
                        QStringLiteral("Do zapłaty")},
                       summed ? *summed
                              : TotalsOf(report, {QStringLiteral("SUMAN"), QStringLiteral("SUMAV"),
                                                  QStringLiteral("SUMAB"), QStringLiteral("SALDO")}));
}

QStringList FormSumLines(fb::Transaction& transaction, const PaymentParams& params) {
    QStringList lines{QStringLiteral("Sprzedaż od: ") + Formats::SqlDate(params.from) + QStringLiteral(" do ") +
                          Formats::SqlDate(params.to),
                      QStringLiteral("raport nie zawiera dokumentów wewnętrznych"), QString(),
                      Formats::Format(QStringLiteral("%10s %15s %15s %15s %15s"),
                                      {QStringLiteral("Dokument"), QStringLiteral("Forma płatnowści "),
                                       QStringLiteral("Netto"), QStringLiteral("VAT"), QStringLiteral("Brutto")})};
    fb::Statement statement(transaction.connection(), transaction);
    statement.prepare(FormSumsSql(params).join(QLatin1Char('\n')));
    statement.execute();
    double net = 0, vat = 0, gross = 0;
    while (statement.fetch()) {
        const double n = statement.value(2).toDouble();
        const double v = statement.value(3).toDouble();
        const double g = statement.value(4).toDouble();
        lines << Formats::Format(QStringLiteral("%10s %15s %15.2n %15.2n %15.2n"),
                                 {statement.value(0).toString(), statement.value(1).toString(), n, v, g});
        net += n;
        vat += v;
        gross += g;
    }
    lines << QString(77, QLatin1Char('-'))
          << Formats::Format(QStringLiteral("%26s %15.2n %15.2n %15.2n"), {QStringLiteral("Razem"), net, vat, gross})
          << QString();
    return lines;
}

} // namespace reports
