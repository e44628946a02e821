#pragma once

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVector>

class Dataset;
class TWIbQuery;
namespace fb {
class Transaction;
}

// The sales VAT register and its sibling reports (sales, bills, internal documents) without
// windows: their statements, columns, computed columns, printouts and sums. The register dialog
// and tavo-report both use them.
namespace reports {

enum class CustomerKind { Any, Firm, Person };

struct SalesParams {
    int kind = 2;  // 0 sales, 1 bills, 2 VAT register, 4 internal documents
    QDate from;
    QDate to;
    bool byIssueDate = false;  // kind 0: by the document date instead of the sale date
    CustomerKind customerKind = CustomerKind::Any;
};

bool ValidSalesKind(int kind);
QString CustomerKindText(CustomerKind kind);  // "(Firma)", "(Osoba fizyczna)" or ""
QString SalesCaption(int kind);               // the dialog's caption
QString SalesHeading(const SalesParams& params);
QString SalesReportKey(int kind);             // "Spr", "Rach", "VATSpr", "Wew"

QStringList RegisterSql(const SalesParams& params);
QStringList SalesSql(const SalesParams& params);

// One VAT rate entry of the register and its columns NETTO_i / VAT_i.
struct RateEntry {
    const char* shortName;
    int rate;
    bool exempt;
    bool notSubject;
};
inline constexpr int RateEntryCount = 9;
const RateEntry& RateEntryAt(int index);
bool HasVatColumn(int index);

// A VAT summary row of a document in the register's period.
struct SummaryRow {
    int docId = 0;
    QString document;
    double rate = 0;
    bool exempt = false;
    bool notSubject = false;
    double net = 0;
    double vat = 0;
};

// The VAT summaries of every document of the register, read with one statement, and the rate
// columns they fill: every matching row adds to its column (a 0 % row and a reverse-charge row
// both count under "0%"); rows that match no column are kept as notes.
class RegisterSummaries {
public:
    void Load(fb::Transaction& transaction, const SalesParams& params);
    void Add(const SummaryRow& row);
    // The rate column values of a document: net and VAT per entry.
    struct Columns {
        double net[RateEntryCount] = {};
        double vat[RateEntryCount] = {};
    };
    Columns ColumnsOf(int docId) const { return m_columns.value(docId); }
    const QVector<SummaryRow>& Unmatched() const { return m_unmatched; }
    // One line per unmatched row, for the screen and the printouts.
    QStringList UnmatchedNotes() const;

private:
    QHash<int, Columns> m_columns;
    QVector<SummaryRow> m_unmatched;
};

// Sets the query up for the report: its statement, the titles, widths and formats of its
// columns and its computed columns ("Dane klienta", and for the register the rate columns,
// filled from `summaries`, which must outlive the query's use).
void PrepareSalesQuery(TWIbQuery& query, const SalesParams& params, const RegisterSummaries* summaries);

// "Dane klienta" of a register row and of a sales row.
QString RegisterCustomerText(const QString& name, const QString& nameContinued, const QString& postCode,
                             const QString& town, const QString& street);
QString SalesCustomerText(const QString& name, const QString& nameContinued, const QString& postCode,
                          const QString& town, const QString& street);

// The lines of the standard printouts between the page frame's first and last lines.
enum class SalesPrintout { Register, Register2010, Sales, Bills };
QStringList SalesPrintoutLines(SalesPrintout printout, const QStringList& notes = {});
SalesPrintout StandardPrintoutOf(int kind);

// The text of the sums window: sales sums (kind 0) or value sums (kinds 1 and 4).
QStringList SalesSumLines(int kind, Dataset& report, const QString& heading, const QString& filter);

// The number of rows and the sums of fields over every row of a report, its cursor kept.
struct ColumnTotals {
    int rows = 0;
    QVector<double> sums;
};
ColumnTotals TotalsOf(Dataset& report, const QStringList& fields);

// The text of a sums window: the heading, the filter when there is one, then a table of the
// titled sums and the number of rows.
QStringList TotalsLines(const QString& heading, const QString& filter, const QStringList& titles,
                        const ColumnTotals& totals);

} // namespace reports
