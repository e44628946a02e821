#include "documents/DocumentChanges.h"

#include "store/dm1.h"
#include "store/fb/Statement.h"

namespace {

// The header columns a copy writes; the issuer is not among them.
const QStringList CopiedHeaderColumns = {
    "TYP",      "DOKUMENT", "PREFIKS",  "NR",       "RR",         "MM",      "KMFIRM_ID",
    "DATA",     "DATASP",   "TERMIN",   "SUMAN",    "SUMAV",      "SUMAB",   "WINIEN",
    "RABAT",    "MA",       "ROZL",     "FORMAPL",  "ZAMKNIETY",  "ODBIERA", "SALDO",
    "KOREKTA",  "UWAGI",    "UZYTKOWNIK", "PLATNIK_ID", "TYPCENY", "WALUTA",  "SUFFIKS",
    "FISK"};

// The columns of a table in this database (a database not upgraded yet lacks some).
QStringList TableColumns(fb::Transaction& tr, const QString& table) {
    fb::Statement st(tr.connection(), tr);
    st.prepare(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                              "where rdb$relation_name = :t order by rdb$field_position"));
    st.setParam(QStringLiteral("t"), table.toUpper());
    st.execute();
    QStringList columns;
    while (st.fetch())
        columns << st.value(0).toString().trimmed().toUpper();
    return columns;
}

// "A = :A, B = :B" for an update of these columns.
QString Assignments(const QStringList& columns) {
    QStringList parts;
    for (const QString& c : columns)
        parts << c + QStringLiteral(" = :") + c;
    return parts.join(QStringLiteral(", "));
}

// Copies one header and returns the new id; throws on failure.
int CopyHeader(TDM& dm, int sourceId) {
    fb::Transaction& tr = dm.Ibt;
    const QHash<QString, QVariant> source =
        fb::queryRow(tr, QStringLiteral("select * from km_dokh where id=:id"), {{"id", sourceId}});
    if (source.isEmpty())
        throw std::runtime_error("Nie ma dokumentu do skopiowania.");
    const int newId = dm.NextGenValue(QStringLiteral("GEN_KM_DOKHID"));
    QHash<QString, QVariant> values;
    values.insert(QStringLiteral("ID"), newId);
    for (const QString& column : CopiedHeaderColumns)
        if (source.contains(column))
            values.insert(column, source.value(column));
    values.insert(QStringLiteral("NR"), 0);
    values.insert(QStringLiteral("DOKUMENT"), QVariant());
    values.insert(QStringLiteral("WINIEN"), 0);
    values.insert(QStringLiteral("MA"), 0);
    values.insert(QStringLiteral("ZAMKNIETY"), QStringLiteral("N"));
    // A copy of a fiscalized receipt is a new sale: it is fiscalized on its own.
    if (source.contains(QStringLiteral("FISK")))
        values.insert(QStringLiteral("FISK"), QVariant());
    fb::insertReturningId(tr, QStringLiteral("km_dokh"), values);
    return newId;
}

// Copies the items in their order: each is inserted for its stock item with its quantity and
// corrected item (the database completes it and issues the stock, a correction only the change
// against the corrected item), then given every value of the source item.
void CopyItems(TDM& dm, int sourceId, int newId) {
    fb::Transaction& tr = dm.Ibt;
    QStringList columns = TableColumns(tr, QStringLiteral("KM_DOKP"));
    columns.removeAll(QStringLiteral("ID"));
    columns.removeAll(QStringLiteral("KMDOKH_ID"));
    fb::Statement read(tr.connection(), tr);
    read.prepare(QStringLiteral("select * from km_dokp where kmdokh_id=:kmdokh_id order by lp"));
    read.setParam(QStringLiteral("kmdokh_id"), sourceId);
    read.execute();
    QVector<QHash<QString, QVariant>> items;
    while (read.fetch()) {
        QHash<QString, QVariant> item;
        for (int i = 0; i < read.columnCount(); ++i)
            item.insert(read.column(i).name.toUpper(), read.value(i));
        items << item;
    }
    read.closeCursor();

    fb::Statement insert(tr.connection(), tr);
    insert.prepare(QStringLiteral("insert into km_dokp (ID, KMDOKH_ID, KMKART_ID, ILOSC, KORPOZ_ID) "
                                  "values (:ID, :KMDOKH_ID, :KMKART_ID, :ILOSC, :KORPOZ_ID)"));
    fb::Statement update(tr.connection(), tr);
    update.prepare(QStringLiteral("update km_dokp set ") + Assignments(columns) +
                   QStringLiteral(" where id = :ID"));
    for (const auto& item : items) {
        const int itemId = dm.NextGenValue(QStringLiteral("GEN_KM_DOKPID"));
        insert.setParam(QStringLiteral("ID"), itemId);
        insert.setParam(QStringLiteral("KMDOKH_ID"), newId);
        for (const char* column : {"KMKART_ID", "ILOSC", "KORPOZ_ID"})
            insert.setParam(QString::fromLatin1(column), item.value(QString::fromLatin1(column)));
        insert.execute();
        for (const QString& c : columns)
            update.setParam(c, item.value(c));
        update.setParam(QStringLiteral("ID"), itemId);
        update.execute();
    }
}

} // namespace

QString DocumentNumberRefusal(TDM& dm, int docId, int number) {
    if (number < 1)
        return QStringLiteral("Numer dokumentu musi być większy od zera.");
    // One sequence per type and numbering period, whatever the suffix; the database names the
    // period under the numbering in force.
    const QVariant other = fb::queryValue(
        dm.Ibt,
        QStringLiteral("select first 1 o.dokument from km_dokh o join km_dokh d on (d.id=:id) "
                       "where o.id<>d.id and o.typ=d.typ and o.rr=d.rr and o.nr=:nr "
                       "and (select v_okres from p_km_okresnumeracji(o.rr, o.mm)) = "
                       "(select v_okres from p_km_okresnumeracji(d.rr, d.mm))"),
        {{"id", docId}, {"nr", number}});
    if (other.isValid())
        return QStringLiteral("Powtórzony numer dokumentu\nNumer %1 ma już dokument %2.")
            .arg(number)
            .arg(other.toString());
    return {};
}

void RenumberDocument(TDM& dm, int docId, int number) {
    try {
        fb::executeSql(dm.Ibt, QStringLiteral("update km_dokh set NR = :NR where id=:id"),
                       {{"NR", number}, {"id", docId}});
        dm.Ibt.commitRetaining();
    } catch (...) {
        dm.Ibt.rollbackRetaining();
        throw;
    }
}

DocumentCopyResult CopyDocument(TDM& dm, int sourceId) {
    DocumentCopyResult result;
    try {
        const int newId = CopyHeader(dm, sourceId);
        CopyItems(dm, sourceId, newId);
        dm.Ibt.commitRetaining();
        result.number = fb::queryValue(dm.Ibt, QStringLiteral("select DOKUMENT from km_dokh where id=:id"),
                                       {{"id", newId}})
                            .toString();
        result.id = newId;
    } catch (const std::exception& error) {
        result.error = ErrorText(error);
        try {
            dm.Ibt.rollbackRetaining();
        } catch (const std::exception&) {
        }
    }
    return result;
}
