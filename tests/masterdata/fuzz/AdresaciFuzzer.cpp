// libFuzzer target: the customer import reads whatever file an operator calls "adresaci.dbf".
// Each input is read as that table (through shapelib) and every record converted; the input
// split at zero bytes is also converted as one record's four fields.
#include "masterdata/CustomerImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QList<QByteArray> parts = input.split('\0');
    AdresaciRecord direct{parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
    (void)ConvertAdresaciRecord(direct);

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adresaci.dbf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(input);
    file.close();
    std::vector<AdresaciRecord> records;
    QString error;
    if (ReadAdresaci(path, &records, &error)) {
        ImportSymbols symbols({});
        for (const AdresaciRecord& record : records)
            (void)symbols.Take(ConvertAdresaciRecord(record).symbol);
    }
    return 0;
}
