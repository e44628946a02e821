#include "masterdata/CustomerImport.h"

#include "data/CodePages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <shapefil.h>

namespace {

// Characters `from` to `from + count - 1`, counted from 1 as the import's rules count them.
QString chars(const QString& text, int from, int count) {
    if (from < 1 || from > text.size())
        return {};
    return text.mid(from - 1, count);
}

QString convert(const QByteArray& mazovia) {
    return PolishUpper(FromWin1250(MazoviaToWin1250(mazovia)));
}

} // namespace

bool ReadAdresaci(const QString& path, std::vector<AdresaciRecord>* records, QString* error) {
    records->clear();
    if (!QFile::exists(path)) {
        *error = QStringLiteral("Nie znaleziono pliku %1").arg(path);
        return false;
    }
    DBFHandle table = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!table) {
        *error = QStringLiteral("Nie można odczytać pliku %1").arg(path);
        return false;
    }
    const char* names[] = {"SKROT", "NAZWA", "ADRES", "NIP"};
    int fields[4];
    for (int i = 0; i < 4; ++i) {
        fields[i] = DBFGetFieldIndex(table, names[i]);
        if (fields[i] < 0) {
            *error =
                QStringLiteral("Plik %1 nie zawiera pola %2").arg(path, QLatin1String(names[i]));
            DBFClose(table);
            return false;
        }
    }
    // A damaged header may claim more records than the file holds: read only those it holds.
    qint64 count = DBFGetRecordCount(table);
    if (table->nRecordLength > 0) {
        const qint64 held = (QFileInfo(path).size() - table->nHeaderLength) / table->nRecordLength;
        count = std::max<qint64>(0, std::min(held, count));
    }
    records->reserve(static_cast<size_t>(std::max<qint64>(0, count)));
    for (int r = 0; r < count; ++r) {
        if (DBFIsRecordDeleted(table, r))
            continue;
        AdresaciRecord record;
        QByteArray* targets[] = {&record.skrot, &record.nazwa, &record.adres, &record.nip};
        bool read = true;
        for (int i = 0; i < 4 && read; ++i) {
            const char* value = DBFReadStringAttribute(table, r, fields[i]);
            read = value != nullptr;
            if (read)
                *targets[i] = QByteArray(value);
        }
        if (!read)
            break; // the file ends early
        records->push_back(std::move(record));
    }
    DBFClose(table);
    return true;
}

SplitAddressResult SplitAddress(const QString& address) {
    SplitAddressResult result;
    const QString a = address;
    if (a.size() < 3 || a[2] != QLatin1Char('-')) {
        result.miejscowosc = TextOrNull(chars(a, 1, 30).trimmed());
        result.ulica = TextOrNull(chars(a, 38, 30));
        return result;
    }
    result.kod = TextOrNull(chars(a, 1, 6));
    const int ul = static_cast<int>(a.indexOf(QLatin1String("UL"))) + 1; // 0: none
    if (ul == 0 || ul < 4) {
        result.miejscowosc = TextOrNull(chars(a, 7, 30).trimmed());
        return result;
    }
    const QString after = chars(a, ul + 2, 1);
    if (after == QLatin1String(" ") || after == QLatin1String(".") || after == QLatin1String(",")) {
        result.miejscowosc = TextOrNull(chars(a, 7, ul - 7).trimmed());
        result.ulica = TextOrNull(chars(a, ul + 3, 30).trimmed());
    } else {
        result.miejscowosc = TextOrNull(chars(a, 7, 30).trimmed());
    }
    return result;
}

ImportedCustomer ConvertAdresaciRecord(const AdresaciRecord& record) {
    ImportedCustomer customer;
    customer.rawSymbol = FromWin1250(record.skrot);
    customer.symbol = convert(record.skrot).left(15);
    const QString nazwa = convert(record.nazwa);
    customer.nazwa = nazwa.left(50);
    customer.nazwaCd = TextOrNull(chars(nazwa, 51, 50));
    customer.address = SplitAddress(convert(record.adres.trimmed()));
    customer.nip = FromWin1250(record.nip);
    return customer;
}

QString ImportSymbols::Take(const QString& symbol) {
    QString stored = symbol;
    if (m_listed.contains(symbol)) {
        stored = (QString::number(m_counter) + QLatin1Char(' ') + symbol).left(15);
        ++m_counter;
    }
    m_listed.insert(stored);
    return stored;
}
