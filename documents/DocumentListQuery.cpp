#include "documents/DocumentListQuery.h"

#include "data/Formats.h"

using Formats::SqlDate;

namespace {

const QString FromLines = QStringLiteral(
    "from km_dokh dokh\n"
    "join km_firm firm on (firm.id=dokh.kmfirm_id)\n"
    "join km_dfdo dfdo on (dfdo.id=dokh.typ)\n"
    "left join km_dokh kor on (kor.id=dokh.korekta and dokh.korekta<>0)\n"
    "where dokh.id>0");

} // namespace

QString DocumentTreeCondition(int code, const QDate& workingDate) {
    const QString day = QLatin1Char('\'') + SqlDate(workingDate) + QLatin1Char('\'');
    switch (code) {
    case 1:
        return QStringLiteral("and ((dfdo.rodzaj containing \"F\") and (not dfdo.rodzaj containing \"K\"))");
    case 2:
        return QStringLiteral("and ((dfdo.rodzaj containing \"A\") and (not dfdo.rodzaj containing \"K\"))");
    case 3:
        return QStringLiteral("and ((dfdo.rodzaj containing \"C\") and (not dfdo.rodzaj containing \"K\"))");
    case 4:
        return QStringLiteral("and (dfdo.rodzaj containing \"K\")");
    case 5:
        return QStringLiteral("and ((dfdo.rodzaj containing \"F\") and (dfdo.rodzaj containing \"K\"))");
    case 6:
        return QStringLiteral("and ((dfdo.rodzaj containing \"A\") and (dfdo.rodzaj containing \"K\"))");
    case 7:
        return QStringLiteral("and ((dfdo.rodzaj containing \"C\") and (dfdo.rodzaj containing \"K\"))");
    case 9:
        return QStringLiteral("and (dokh.rozl = \"T\")");
    case 10:
        return QStringLiteral("and (dokh.rozl <> \"T\")");
    case 11:
        return QStringLiteral("and (dokh.termin >=%1) and (dokh.rozl <> \"T\")").arg(day);
    case 12:
        return QStringLiteral("and (dokh.termin <%1) and (dokh.rozl <> \"T\")").arg(day);
    default:
        return {};
    }
}

namespace {

// The period chosen in the selectors. The year and month come from the selectors' fixed lists;
// anything else is left out.
QStringList PeriodConditions(const DocumentListFilter& filter) {
    auto digits = [](const QString& text, int length) {
        return text.size() == length &&
               std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    QStringList lines;
    if (digits(filter.year, 4))
        lines << QStringLiteral("and (dokh.rr = '%1')").arg(filter.year);
    if (digits(filter.month, 2))
        lines << QStringLiteral("and (dokh.mm = '%1')").arg(filter.month);
    return lines;
}

} // namespace

QStringList DocumentListConditions(const DocumentListFilter& filter) {
    QStringList lines = PeriodConditions(filter);
    const QString tree = DocumentTreeCondition(filter.treeCode, filter.workingDate);
    if (!tree.isEmpty())
        lines << tree;
    return lines;
}

QStringList DocumentListSql(const DocumentListFilter& filter) {
    QStringList lines{QStringLiteral("select dokh.* ,"), QStringLiteral("firm.nazwa as nazwa_firm,"),
                      QStringLiteral("dfdo. nazwa as nazwa_dok, dfdo.rodzaj,"),
                      QStringLiteral("case when dokh.korekta<>0 then 'Korekta dotyczy ' || "
                                     "kor.dokument end as dotyczy")};
    lines << FromLines.split(QLatin1Char('\n'));
    lines << DocumentListConditions(filter);
    lines << QStringLiteral("order by dokh.dokument");
    return lines;
}

QString DocumentTotalsSql(const DocumentListFilter& filter) {
    // The documents are summed per customer and type first, then those groups are joined as the
    // list joins each document (a customer that is not there leaves its documents out), so the
    // joins run once a group instead of once a document. The corrected document's join of the
    // list changes no row and is left out.
    const QString tree = DocumentTreeCondition(filter.treeCode, filter.workingDate);
    const bool treeOnType = tree.contains(QLatin1String("dfdo."));
    QStringList lines{QStringLiteral("select coalesce(sum(t.suman),0), coalesce(sum(t.sumav),0), "
                                     "coalesce(sum(t.sumab),0), coalesce(sum(t.saldo),0)"),
                      QStringLiteral("from (select dokh.kmfirm_id, dokh.typ, sum(dokh.suman) as suman, "
                                     "sum(dokh.sumav) as sumav, sum(dokh.sumab) as sumab, sum(dokh.saldo) as saldo"),
                      QStringLiteral("from km_dokh dokh"), QStringLiteral("where dokh.id>0")};
    lines << PeriodConditions(filter);
    if (!tree.isEmpty() && !treeOnType)
        lines << tree;
    lines << QStringLiteral("group by dokh.kmfirm_id, dokh.typ) t")
          << QStringLiteral("join km_firm firm on (firm.id=t.kmfirm_id)")
          << QStringLiteral("join km_dfdo dfdo on (dfdo.id=t.typ)")
          << QStringLiteral("where (not dfdo.rodzaj containing \"W\")");
    if (treeOnType)
        lines << tree;
    return lines.join(QLatin1Char('\n'));
}

QString DocumentSortName(const QString& fieldName) {
    if (fieldName.compare(QLatin1String("NAZWA_FIRM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("firm.nazwa");
    if (fieldName.compare(QLatin1String("NAZWA_DOK"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("dfdo.nazwa");
    if (fieldName.compare(QLatin1String("RODZAJ"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("dfdo.rodzaj");
    return QStringLiteral("dokh.") + fieldName.toLower();
}
