/*
 * Builds the sales reports over document headers: the SQL of the VAT register and of the sales,
 * bills and internal-document lists, the query column setup with its computed customer and rate
 * columns, the print templates and the text of the sums window. For the register,
 * RegisterSummaries::Load first reads each document's VAT rows and sorts them into the nine rate
 * entries of kRates. PrepareSalesQuery then captures that object, so each fetched row's NETTO_i
 * and VAT_i fields are filled by document ID. Rows that no entry takes become notes, which
 * SalesPrintoutLines turns into ~UwagaVatN lines of the template. TotalsOf and TotalsLines work on
 * any open dataset and feed the sums text.
 */
#include "reports/SalesReports.h"

#include "data/Dataset.h"
#include "data/Formats.h"
#include "data/RecordWalk.h"
#include "reports/ReportColumns.h"
#include "store/WIbQuery.h"
#include "store/fb/Statement.h"

namespace reports {

namespace {

// Rate entries in column order: index i gives the fields NETTO_i and VAT_i. A summary row matches
// an entry only when its rate and both flags agree. That is how "ZW" (index 3), "0%" (4) and "NP"
// (5) share rate 0 yet stay apart. The three rate-0 entries have no VAT column.
const RateEntry kRates[RateEntryCount] = {
    {"23%", 23, false, false}, {"5%", 5, false, false}, {"8%", 8, false, false},
    {"ZW", 0, true, false},    {"0%", 0, false, false}, {"NP", 0, false, true},
    {"22%", 22, false, false}, {"3%", 3, false, false}, {"7%", 7, false, false},
};

// Display format of the computed rate columns: two decimals with digit groups.
const QString kRateMoney = QStringLiteral("### ### ### ### ##0.00");

// Standard register template for query ibqRejSpr: the table opener, an Alias line listing the
// columns, border and heading lines, row lines, sum lines, then the table and page-body closers.
// SalesPrintoutLines inserts note lines before the very last line.
const char* const kRegisterLines[] = {
    R"(<TABELA="ibqRejSpr">)",
    R"(<Alias="NIP:20,Netto ZW:10:2, Netto 0%:10:2, Netto 8%:10:2, Vat 8%:10:2, Netto 5%:10:2, Vat 5%:10:2, Netto 23%:10:2, Vat 23%:10:2, Wartość brutto:10:2, Numer dokumentu:15, Data:10, Dane klienta:100,Netto np:10:2">)",
    R"(<tr h5>       +-------------------------------------------------------------------------------------------------------------------------------------------------+)",
    R"(<tn h5>       | Lp  |NIP               | Dane Klienta                                                                                                           |)",
    R"(<tn h5>       |     |Numer dowodu      |                                           | Data sp.  |   Wart ZW  |  Netto 5%  | Netto 8%   | Netto 23%  | Wart NP    |)",
    R"(<tn h5>       |                        |             |                             |           |   Wart 0%  |  VAT 5%    | Vat 8%     | VAT 23%    | Wart Brutto|)",
    R"(<tl h5>       |[lp] |[0]               |[12]                                                                                                                    |)",
    R"(<tl h5>       |     |[10]              |                                           | [11]      |[1]         | [5]        | [3]        | [7]        | [13]       |)",
    R"(<tl h5>       |--------------------------------------------------------------------------------|[2]         | [6]        | [4]        | [8]        | [9]        |)",
    R"(<ts h5>       |                                                                                |[1]         | [5]        | [3]        | [7]        | [13]       |)",
    R"(<ts h5>       |                                                                                |[2]         | [6]        | [4]        | [8]        | [9]        |)",
    R"(<\TABELA>)",
    R"(<\Tresc>)",
};

// Not a complete template. SalesPrintoutLines takes the table opener, the border and the Lp/NIP
// heading line from kRegisterLines and the rest from here. Its second Alias line adds the 8/5/23
// columns that the lines refer to as [14] to [19].
const char* const kRegister2010Lines[] = {
    R"(<Alias="NIP:20,Netto ZW:10:2, Netto 0%:10:2, Netto 7%:10:2, Vat 7%:10:2, Netto 3%:10:2, Vat 3%:10:2, Netto 22%:10:2, Vat 22%:10:2, Wartość brutto:10:2, Numer dokumentu:15, Data:10, Dane klienta:100,Netto np:10:2">)",
    R"(<Alias="Netto 8%:10:2, Vat 8%:10:2, Netto 5%:10:2, Vat 5%:10:2, Netto 23%:10:2, Vat 23%:10:2">)",
    R"(<tn h5>       |     |Numer dowodu      |                                           | Data sp.  |   Wart ZW  |  Netto 3%  | Netto 7%   | Netto 22%  | Wart NP    |)",
    R"(<tn h5>       |                        |             |                             |           |   Wart 0%  |  VAT 3%    | Vat 7%     | VAT 22%    | Wart Brutto|)",
    R"(<tn h5>       |     |                  |                                           |           |            |  Netto 5%  | Netto 8%   | Netto 23%  |            |)",
    R"(<tn h5>       |                        |             |                             |           |            |  VAT 5%    | Vat 8%     | VAT 23%    |            |)",
    R"(<tl h5>       |[lp] |[0]               |[12]                                                                                                                    |)",
    R"(<tl h5>       |     |[10]              |                                           | [11]      |[1]         | [5]        | [3]        | [7]        | [13]       |)",
    R"(<tl h5>       |     |                  |                                           |           |[2]         | [6]        | [4]        | [8]        | [9]        |)",
    R"(<tl h5>       |     |                  |                                           |           |            | [16]       | [14]       | [18]       |            |)",
    R"(<tl h5>       |--------------------------------------------------------------------------------|[2]         | [17]       | [15]       | [19]       |            |)",
    R"(<ts h5>       |                        | Netto 5% [16]       | 8% [14]       | 23% [18]        |[1]         | [5]        | [3]        | [7]        | [13]       |)",
    R"(<ts h5>       |                        |   vat    [17]       |    [15]       |     [19]        |[2]         | [6]        | [4]        | [8]        | [9]        |)",
    R"(<\TABELA>)",
    R"(<\Tresc>)",
};

// Template for sales and internal documents on ibqSpr, with net, VAT and gross columns.
const char* const kSalesLines[] = {
    R"(<TABELA="ibqSpr">)",
    R"(<Alias="NIP:20,Numer dokumentu:15,Data:10,Dane klienta:100,Netto:10:2,Vat:10:2,Brutto:10:2">)",
    R"(<tr h5>       +--------------------------------------------------------------------------------------------------------------------------------------------------+)",
    R"(<tn h5>       | Lp  |NIP               |Dane Klienta                                                                                                             |)",
    R"(<tn h5>       |     |Numer dowodu      |                                           | Data sp.   |   Netto     |   VAT       | Brutto                             |)",
    R"(<tl h5>       |[lp] |[0]               |[3]                                                                                                                      |)",
    R"(<tl h5>       |     |[1]               |-------------------------------------------| [2]        | [4]         | [5]         | [6]                                |)",
    R"(<ts h5>       |                                                                                 | [4]         | [5]         | [6]                                |)",
    R"(<\TABELA>)",
    R"(<\Tresc>)",
};

// Template for bills on ibqSpr: the layout of kSalesLines, but only the value column [6] is
// printed and summed.
const char* const kBillsLines[] = {
    R"(<TABELA="ibqSpr">)",
    R"(<Alias="NIP:20,Numer dokumentu:15,Data:10,Dane klienta:100,Netto:10:2,Vat:10:2,Wartość:10:2">)",
    R"(<tr h5>       +------------------------------------------------------------------------------------------------------------------------------------------------+)",
    R"(<tn h5>       | Lp  |NIP               |Dane Klienta                                                                                                           |)",
    R"(<tn h5>       |     |Numer dowodu      |                                           | Data sp.   |   Wartość                                                    |)",
    R"(<tl h5>       |[lp] |[0]               |[3]                                                                                                                    |)",
    R"(<tl h5>       |     |[1]               |-------------------------------------------| [2]        | [6]                                                          |)",
    R"(<ts h5>       |                                                                                 | [6]                                                          |)",
    R"(<\TABELA>)",
    R"(<\Tresc>)",
};

// Reads each static line as UTF-8 so the Polish letters in titles and aliases survive.
QStringList linesOf(const char* const* lines, size_t count) {
    QStringList result;
    for (size_t i = 0; i < count; ++i)
        result << QString::fromUtf8(lines[i]);
    return result;
}

// Extra condition on the customer's kind; it is empty for Any, so the statement gets no customer
// filter.
QString customerKindLine(CustomerKind kind) {
    switch (kind) {
    case CustomerKind::Firm:
        return QStringLiteral("and (firm.rodzaj='F') ");
    case CustomerKind::Person:
        return QStringLiteral("and (firm.rodzaj='O') ");
    default:
        return {};
    }
}

// Keeps the column in the query for the handlers to read (ID is read by the register's
// computed-fields handler), but hides it and sets tag 1.
void technical(TWIbQuery& query, const char* name) {
    Field* f = query.FieldSettings(QString::fromLatin1(name));
    f->SetVisible(false);
    f->SetTag(1);
}

// A computed money column of the register's rates.
void rateColumn(TWIbQuery& query, const QString& name, const QString& title) {
    // A computed float field, so its value comes only from the OnCalcFields handler set in
    // PrepareSalesQuery.
    query.AddCalculatedField(name, FieldType::Float);
    Field* f = query.FieldSettings(name);
    f->SetDisplayLabel(title);
    f->SetDisplayFormat(kRateMoney);
}

// ", post code town, street" after a customer's name, each part only when there is one.
QString addressTail(const QString& postCode, const QString& town, const QString& street) {
    // Each part is trimmed and skipped when blank. Example: post code "12-345", town "Town", blank
    // street gives ", 12-345 Town". With no post code the town starts with a bare space: " Town".
    QString result;
    if (!postCode.trimmed().isEmpty())
        result += QStringLiteral(", ") + postCode.trimmed();
    if (!town.trimmed().isEmpty())
        result += QLatin1Char(' ') + town.trimmed();
    if (!street.trimmed().isEmpty())
        result += QStringLiteral(", ") + street.trimmed();
    return result;
}

// Reads a field as text by its Latin-1 name; both computed-field handlers use it for the customer
// parts.
QString text(Dataset& ds, const char* field) {
    return ds.FieldByName(QString::fromLatin1(field))->AsString();
}

// The customer and the type of a document header "dokh".
QStringList customerAndTypeJoins() {
    // Both joins rely on the header being aliased dokh, as in every statement built here.
    return {QStringLiteral("join km_firm firm on (firm.id = dokh.kmfirm_id)"),
            QStringLiteral("join km_dfdo dfdo on (dfdo.id = dokh.typ)")};
}

// The register's documents: VAT sales, neither bills nor internal documents.
QString registerKinds() {
    // Begins with "where", so it must be the first condition line; the date and customer lines
    // after it begin with "and". A document type qualifies when its rodzaj contains R and V and
    // contains neither C nor W.
    return QStringLiteral("where (dfdo.rodzaj like \"%R%\") and (dfdo.rodzaj like \"%V%\") and (not dfdo.rodzaj "
                          "like \"%C%\") and (not dfdo.rodzaj like \"%W%\")");
}

// The documents of a sales report: header and customer columns (and `moreColumns`), the kind
// conditions, the period on `dateColumn` and the customer kind, in sale date order.
QStringList documentsSql(const QString& moreColumns, const QStringList& kindConditions, const QString& dateColumn,
                         const SalesParams& params) {
    // Line order: select, from, joins, the kind conditions (whose first line carries "where"), the
    // two date bounds, the optional customer line, then the ordering. Both dates are inlined
    // through SqlDateLiteral and both bounds are inclusive. moreColumns must start with a comma
    // because it is appended right after the firm columns.
    QStringList sql{
        QStringLiteral("select dokh.nr, dokh.id, dokh.dokument, dokh.datasp, dokh.suman, dokh.sumav, dokh.sumab,"),
        QStringLiteral("      firm.symbol, firm.nazwa, firm.nazwa_cd, firm.nip, firm.kod, firm.ulica, firm.miejscowosc") +
            moreColumns,
        QStringLiteral("from KM_DOKH dokh")};
    sql << customerAndTypeJoins() << kindConditions
        << QStringLiteral("and (") + dateColumn + QStringLiteral(" >=") + SqlDateLiteral(params.from) + QLatin1Char(')')
        << QStringLiteral("and (") + dateColumn + QStringLiteral(" <=") + SqlDateLiteral(params.to) + QLatin1Char(')');
    const QString customer = customerKindLine(params.customerKind);
    if (!customer.isEmpty())
        sql << customer;
    sql << QStringLiteral("order by dokh.datasp asc");
    return sql;
}

// Looks the column up in Firebird's system table rdb$relation_fields with bound parameters; the
// result is true when at least one row matches.
bool columnExists(fb::Transaction& transaction, const QString& table, const QString& column) {
    return fb::queryValue(transaction,
                          QStringLiteral("select count(*) from rdb$relation_fields "
                                         "where rdb$relation_name = :t and rdb$field_name = :c"),
                          {{QStringLiteral("t"), table}, {QStringLiteral("c"), column}})
               .toInt() > 0;
}

} // namespace

// Kinds 0, 1, 2 and 4 are valid; 3 and any other value are rejected.
bool ValidSalesKind(int kind) {
    return kind == 0 || kind == 1 || kind == 2 || kind == 4;
}

QString CustomerKindText(CustomerKind kind) {
    switch (kind) {
    case CustomerKind::Firm:
        return QStringLiteral("(Firma)");
    case CustomerKind::Person:
        return QStringLiteral("(Osoba fizyczna)");
    default:
        return {};
    }
}

// Any kind other than 0, 1 and 2 falls to the internal-documents caption, so kind 4 does too.
QString SalesCaption(int kind) {
    switch (kind) {
    case 0:
        return QStringLiteral("Sprzedaż");
    case 1:
        return QStringLiteral("Rachunki");
    case 2:
        return QStringLiteral("Rejestr VAT - sprzedaży");
    default:
        return QStringLiteral("Wewnętrzne");
    }
}

// Kinds 0 and 1 share the "Sprzedaż" title. The customer kind text is always appended after a
// space.
QString SalesHeading(const SalesParams& params) {
    QString title;
    switch (params.kind) {
    case 2:
        title = QStringLiteral("Rejestr VAT - sprzedaży");
        break;
    case 4:
        title = QStringLiteral("Dokumenty wewnętrzne");
        break;
    default:
        title = QStringLiteral("Sprzedaż");
    }
    return PeriodHeading(title, params.from, params.to) + QLatin1Char(' ') + CustomerKindText(params.customerKind);
}

// Like SalesCaption, any kind outside 0 to 2 maps to "Wew".
QString SalesReportKey(int kind) {
    switch (kind) {
    case 0:
        return QStringLiteral("Spr");
    case 1:
        return QStringLiteral("Rach");
    case 2:
        return QStringLiteral("VATSpr");
    default:
        return QStringLiteral("Wew");
    }
}

// Register documents, filtered on the sale date, with no extra columns.
QStringList RegisterSql(const SalesParams& params) {
    return documentsSql(QString(), {registerKinds()}, QStringLiteral("dokh.datasp"), params);
}

// Adds conditions after the R filter: kind 4 keeps only W documents, every other kind drops them,
// and kind 1 also requires C. Example: kind 1 gives R, not W, and C. dfdo.rodzaj is also selected;
// it becomes the hidden RODZAJ column.
QStringList SalesSql(const SalesParams& params) {
    QStringList kinds{QStringLiteral("where (dfdo.rodzaj like \"%R%\")")};
    if (params.kind != 4)
        kinds << QStringLiteral(" and (not dfdo.rodzaj like \"%W%\")");
    if (params.kind == 1)
        kinds << QStringLiteral(" and (dfdo.rodzaj like \"%C%\")");
    if (params.kind == 4)
        kinds << QStringLiteral(" and (dfdo.rodzaj like \"%W%\")");
    // Only plain sales (kind 0) can filter on the document date dokh.data; every other kind uses
    // the sale date.
    const bool byIssue = params.kind == 0 && params.byIssueDate;
    return documentsSql(QStringLiteral(", dfdo.rodzaj"), kinds,
                        byIssue ? QStringLiteral("dokh.data") : QStringLiteral("dokh.datasp"), params);
}

// There is no bounds check, so index must lie within 0 to RateEntryCount - 1.
const RateEntry& RateEntryAt(int index) {
    return kRates[index];
}

// True for six entries: all except ZW, 0% and NP, whose rate is 0.
bool HasVatColumn(int index) {
    return kRates[index].rate != 0;
}

// ---------------------------------------------------------------------------------------------

void RegisterSummaries::Load(fb::Transaction& transaction, const SalesParams& params) {
    // Clearing both containers first means a repeated load replaces the previous period's values
    // instead of adding to them.
    m_columns.clear();
    m_unmatched.clear();
    // Databases before the not-subject flag have no such rows.
    const QString np = columnExists(transaction, QStringLiteral("KM_DOKV"), QStringLiteral("NP"))
                           ? QStringLiteral("v.np")
                           : QStringLiteral("'N'");
    // Without the column, np is the constant 'N'. notSubject is then false for every row, so the
    // NP entry never receives an amount.
    QStringList sql{QStringLiteral("select v.kmdokh_id, dokh.dokument, v.vat, v.zw, ") + np +
                        QStringLiteral(" as np, v.suman, v.sumav"),
                    QStringLiteral("from km_dokv v"),
                    QStringLiteral("join km_dokh dokh on (dokh.id = v.kmdokh_id)")};
    // Uses the same document filter as RegisterSql, but the period is bound as :od and :do at the
    // start of each day. For Any, customerKindLine adds an empty line.
    sql << customerAndTypeJoins() << registerKinds()
        << QStringLiteral("and (dokh.datasp >= :od) and (dokh.datasp <= :do)") << customerKindLine(params.customerKind);
    fb::Statement statement(transaction.connection(), transaction);
    statement.prepare(sql.join(QLatin1Char('\n')));
    statement.setParam(QStringLiteral("od"), params.from.startOfDay());
    statement.setParam(QStringLiteral("do"), params.to.startOfDay());
    statement.execute();
    // Each VAT row becomes one SummaryRow. The two flags are true only for the exact text "T". Add
    // then files the row under a column or in the unmatched list.
    while (statement.fetch()) {
        SummaryRow row;
        row.docId = statement.value(0).toInt();
        row.document = statement.value(1).toString();
        row.rate = statement.value(2).toDouble();
        row.exempt = statement.value(3).toString() == QLatin1String("T");
        row.notSubject = statement.value(4).toString() == QLatin1String("T");
        row.net = statement.value(5).toDouble();
        row.vat = statement.value(6).toDouble();
        Add(row);
    }
}

void RegisterSummaries::Add(const SummaryRow& row) {
    // The rate is rounded before matching, so 22.6 counts under 23%. Example: rate 0, exempt, not
    // not-subject matches only entry 3 ("ZW"); its net goes to net[3] and its VAT is dropped. Rate
    // 0 with both flags set, or a rate such as 12, matches nothing and is kept as unmatched.
    const int rate = qRound(row.rate);
    for (int i = 0; i < RateEntryCount; ++i) {
        const RateEntry& entry = kRates[i];
        if (entry.rate != rate || entry.exempt != row.exempt || entry.notSubject != row.notSubject)
            continue;
        // operator[] creates zeroed columns at a document's first matching row. Later rows of the
        // same document and entry add to them.
        Columns& columns = m_columns[row.docId];
        columns.net[i] += row.net;
        if (HasVatColumn(i))
            columns.vat[i] += row.vat;
        return;
    }
    m_unmatched.push_back(row);
}

// One note per unmatched row, in load order: the document, the rate with its ZW/NP flags, and net
// and VAT as two-decimal fixed text.
QStringList RegisterSummaries::UnmatchedNotes() const {
    QStringList notes;
    for (const SummaryRow& row : m_unmatched) {
        QString kind = Formats::FloatToStr(row.rate) + QLatin1Char('%');
        if (row.exempt)
            kind += QStringLiteral(" ZW");
        if (row.notSubject)
            kind += QStringLiteral(" NP");
        notes << QStringLiteral("Poza kolumnami rejestru: %1 stawka %2 netto %3 VAT %4")
                     .arg(row.document.trimmed(), kind, Formats::FixedText(row.net, 2, true),
                          Formats::FixedText(row.vat, 2, true));
    }
    return notes;
}

// ---------------------------------------------------------------------------------------------

QString RegisterCustomerText(const QString& name, const QString& nameContinued, const QString& postCode,
                             const QString& town, const QString& street) {
    // Name and continuation are joined with a space: "ABC" and "Trade" give "ABC Trade". A blank
    // continuation adds nothing.
    QString result = name.trimmed();
    if (!nameContinued.trimmed().isEmpty())
        result += QLatin1Char(' ') + nameContinued.trimmed();
    return result + addressTail(postCode, town, street);
}

QString SalesCustomerText(const QString& name, const QString& nameContinued, const QString& postCode,
                          const QString& town, const QString& street) {
    // Unlike the register text, name and continuation are joined without a space: "ABC" and
    // "Trade" give "ABCTrade".
    return name.trimmed() + nameContinued.trimmed() + addressTail(postCode, town, street);
}

void PrepareSalesQuery(TWIbQuery& query, const SalesParams& params, const RegisterSummaries* summaries) {
    // Kind 2 selects the register query name and statement; every other kind uses ibqSpr and
    // SalesSql. These are the names that the templates' TABELA lines refer to.
    const bool reg = params.kind == 2;
    query.SetName(reg ? QStringLiteral("ibqRejSpr") : QStringLiteral("ibqSpr"));
    query.SetSql(reg ? RegisterSql(params) : SalesSql(params));
    technical(query, "NR");
    technical(query, "ID");
    SetColumn(query, "DOKUMENT", "Numer dokumentu", 20);
    SetColumn(query, "DATASP", "Data", 10);
    SetColumn(query, "SYMBOL", "Symbol klienta");
    SetColumn(query, "NIP", nullptr);
    SetColumn(query, "KOD", "Kod");
    SetColumn(query, "ULICA", "Ulica");
    SetColumn(query, "MIEJSCOWOSC", "Miejscowość");
    // The computed customer field is spelled Klient on the register and klient otherwise. Each
    // handler below writes the spelling of its own branch.
    const char* customer = reg ? "Klient" : "klient";
    query.AddCalculatedField(QString::fromLatin1(customer), FieldType::Text, 100);
    SetColumn(query, customer, "Dane klienta", 35);
    if (reg) {
        SetColumn(query, "SUMAN", "Wartość netto", 0, MoneyFormat());
        SetColumn(query, "SUMAV", "Wartość VAT", 0, MoneyFormat());
        SetColumn(query, "SUMAB", "Wartość brutto", 0, MoneyFormat());
        SetColumn(query, "NAZWA", "Nazwa");
        SetColumn(query, "NAZWA_CD", "Nazwa cd");
        // The rate columns' names, composed once for the setup and every row's values.
        QStringList netNames;
        QStringList vatNames;
        // Index i gives NETTO_i and, when the entry has VAT, VAT_i, titled from the entry's short
        // name. Example: index 0 gives NETTO_0 "Netto 23%" and VAT_0 "Vat 23%".
        for (int i = 0; i < RateEntryCount; ++i) {
            const QString suffix = QString::number(i);
            const QString shortName = QString::fromLatin1(kRates[i].shortName);
            netNames << QStringLiteral("NETTO_") + suffix;
            vatNames << QStringLiteral("VAT_") + suffix;
            rateColumn(query, netNames[i], QStringLiteral("Netto ") + shortName);
            if (HasVatColumn(i))
                rateColumn(query, vatNames[i], QStringLiteral("Vat ") + shortName);
        }
        // The handler copies both name lists but holds only the summaries pointer, so that object
        // must stay alive while the query computes rows. With no summaries, every rate field is
        // set to 0.
        query.SetOnCalcFields([summaries, netNames, vatNames](Dataset& ds) {
            ds.FieldByName(QStringLiteral("Klient"))
                ->SetValue(RegisterCustomerText(text(ds, "NAZWA"), text(ds, "NAZWA_CD"), text(ds, "KOD"),
                                                text(ds, "MIEJSCOWOSC"), text(ds, "ULICA")));
            // ColumnsOf returns zeroed columns for a document that has no matched VAT rows.
            const RegisterSummaries::Columns values =
                summaries ? summaries->ColumnsOf(ds.FieldByName(QStringLiteral("ID"))->AsInteger())
                          : RegisterSummaries::Columns();
            for (int i = 0; i < RateEntryCount; ++i) {
                ds.FieldByName(netNames[i])->SetValue(values.net[i]);
                if (HasVatColumn(i))
                    ds.FieldByName(vatNames[i])->SetValue(values.vat[i]);
            }
        });
    } else {
        // RODZAJ exists only in the SalesSql statement, so it is hidden here and not in the
        // register branch.
        technical(query, "RODZAJ");
        // For bills, net and VAT get !bills as the last SetColumn argument and the gross column is
        // titled Wartość. This matches kBillsLines, which prints only the value.
        const bool bills = params.kind == 1;
        SetColumn(query, "SUMAN", "Netto", 0, MoneyFormat(), !bills);
        SetColumn(query, "SUMAV", "Vat", 0, MoneyFormat(), !bills);
        SetColumn(query, "SUMAB", bills ? "Wartość" : "Brutto", 0, MoneyFormat());
        SetColumn(query, "NAZWA", "Nazwa klienta");
        SetColumn(query, "NAZWA_CD", "Nazwa klienta cd");
        query.SetOnCalcFields([](Dataset& ds) {
            ds.FieldByName(QStringLiteral("klient"))
                ->SetValue(SalesCustomerText(text(ds, "NAZWA"), text(ds, "NAZWA_CD"), text(ds, "KOD"),
                                             text(ds, "MIEJSCOWOSC"), text(ds, "ULICA")));
        });
    }
}

// ---------------------------------------------------------------------------------------------

SalesPrintout StandardPrintoutOf(int kind) {
    // Register2010 is never chosen here. Kinds other than 1 and 2, including 4, use the sales
    // template.
    if (kind == 2)
        return SalesPrintout::Register;
    return kind == 1 ? SalesPrintout::Bills : SalesPrintout::Sales;
}

QStringList SalesPrintoutLines(SalesPrintout printout, const QStringList& notes) {
    QStringList lines;
    switch (printout) {
    case SalesPrintout::Register:
        lines = linesOf(kRegisterLines, std::size(kRegisterLines));
        break;
    case SalesPrintout::Register2010: {
        const QStringList reg = linesOf(kRegisterLines, std::size(kRegisterLines));
        QStringList own = linesOf(kRegister2010Lines, std::size(kRegister2010Lines));
        // The last row line names "Netto 0%" a second time; a blank there keeps it from being
        // counted twice in the sums.
        for (QString& line : own)
            if (line.startsWith(QLatin1String("<tl h5>       |-----")))
                line.replace(QStringLiteral("|[2]         |"), QStringLiteral("|            |"));
        // Order: the table opener from the register set, both Alias lines of the 2010 set, the
        // register's border and Lp/NIP heading, then the rest of the 2010 set.
        lines << reg[0] << own[0] << own[1] << reg[2] << reg[3] << own.mid(2);
        break;
    }
    case SalesPrintout::Sales:
        lines = linesOf(kSalesLines, std::size(kSalesLines));
        break;
    case SalesPrintout::Bills:
        lines = linesOf(kBillsLines, std::size(kBillsLines));
        break;
    }
    // Rows of the VAT summaries that no column takes are printed under the table.
    for (int i = 0; i < notes.size(); ++i)
        lines.insert(lines.size() - 1, QStringLiteral("<h5>       ~UwagaVat%1").arg(i + 1));
    return lines;
}

ColumnTotals TotalsOf(Dataset& report, const QStringList& fields) {
    ColumnTotals totals;
    // Sums get one slot per field even when the report is closed, so an inactive report yields
    // zero rows and zero sums.
    totals.sums.fill(0.0, fields.size());
    if (!report.Active())
        return totals;
    // Fields are looked up once, before the walk, in the order of fields, so sums[i] belongs to
    // fields[i].
    QVector<Field*> found;
    for (const QString& name : fields)
        found << report.FieldByName(name);
    ForEachRecord(report, [&] {
        ++totals.rows;
        for (int i = 0; i < found.size(); ++i)
            totals.sums[i] += found[i]->AsFloat();
    });
    return totals;
}

namespace {

// The heading, then the filter only when it is not blank, then an empty line.
QStringList sumHeading(const QString& heading, const QString& filter) {
    QStringList lines{heading};
    if (!filter.trimmed().isEmpty())
        lines << filter;
    return lines << QString();
}

// The row count, left-aligned in twelve characters.
QString rowCountLine(int rows) {
    return Formats::Format(QStringLiteral("Ilośc pozycji: %-12d"), {rows});
}

} // namespace

// Each title and each sum is printed twelve wide and joined by single spaces, so the columns line
// up. Three titles give "%12s %12s %12s" over "%12.2n %12.2n %12.2n". QVector::value gives 0 for a
// title without a sum.
QStringList TotalsLines(const QString& heading, const QString& filter, const QStringList& titles,
                        const ColumnTotals& totals) {
    QVariantList titleValues;
    QVariantList sumValues;
    for (int i = 0; i < titles.size(); ++i) {
        titleValues << titles[i];
        sumValues << totals.sums.value(i);
    }
    const QString titleFormat = QStringList(titles.size(), QStringLiteral("%12s")).join(QLatin1Char(' '));
    const QString sumFormat = QStringList(titles.size(), QStringLiteral("%12.2n")).join(QLatin1Char(' '));
    return sumHeading(heading, filter) << Formats::Format(titleFormat, titleValues)
                                       << Formats::Format(sumFormat, sumValues) << QString()
                                       << rowCountLine(totals.rows);
}

// Kind 0 sums net, VAT and gross. Every other kind gets a single gross total titled "Wartość
// dokumentów".
QStringList SalesSumLines(int kind, Dataset& report, const QString& heading, const QString& filter) {
    if (kind == 0)
        return TotalsLines(
            heading, filter, {QStringLiteral("Netto "), QStringLiteral("Vat "), QStringLiteral("Brutto")},
            TotalsOf(report, {QStringLiteral("SUMAN"), QStringLiteral("SUMAV"), QStringLiteral("SUMAB")}));
    const ColumnTotals t = TotalsOf(report, {QStringLiteral("SUMAB")});
    return sumHeading(heading, filter)
           << Formats::Format(QStringLiteral("%12s "), {QStringLiteral("Wartość dokumentów ")})
           << Formats::Format(QStringLiteral("%12.2n"), {t.sums[0]}) << QString() << rowCountLine(t.rows);
}

} // namespace reports
