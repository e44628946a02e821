#include "masterdata/MasterRules.h"

QVector<ValidationIssue> ValidateCustomer(const QString& symbol, const QString& nazwa) {
    QVector<ValidationIssue> issues;
    if (symbol.trimmed().isEmpty())
        issues.push_back({QStringLiteral("Symbol jest wymagany"), QStringLiteral("edSymbol")});
    if (nazwa.trimmed().isEmpty())
        issues.push_back({QStringLiteral("Nazwa jest wymagana"), QStringLiteral("edNazwa")});
    return issues;
}

QVector<ValidationIssue> ValidateStockItem(const QString& symbol, const QString& nazwa,
                                           int warehouseId, bool autoSymbol) {
    QVector<ValidationIssue> issues;
    if (!autoSymbol && symbol.trimmed().isEmpty())
        issues.push_back({QStringLiteral("Symbol jest wymagany"), QStringLiteral("edSymbol")});
    if (nazwa.trimmed().isEmpty())
        issues.push_back({QStringLiteral("Nazwa jest wymagana"), QStringLiteral("edNazwa")});
    if (warehouseId == 0)
        issues.push_back({QStringLiteral("Magazyn jest wymagany"), QStringLiteral("edMagazyn")});
    return issues;
}

int PriceLevelIndex(const QVariant& typCeny) {
    bool ok = false;
    const int level = typCeny.toInt(&ok);
    return ok && level >= 1 && level <= 3 ? level - 1 : 0;
}

int PriceLevelFromIndex(int index) {
    return index >= 0 && index <= 2 ? index + 1 : 1;
}

int CustomerKindIndex(const QVariant& rodzaj) {
    const QString kind = rodzaj.toString();
    if (kind == QLatin1String("F"))
        return 0;
    if (kind == QLatin1String("O"))
        return 1;
    return -1;
}

QVariant CustomerKindFromIndex(int index) {
    if (index == 0)
        return QStringLiteral("F");
    if (index == 1)
        return QStringLiteral("O");
    return {};
}

QString DictionaryName(int tag) {
    switch (tag) {
    case 1:
        return QStringLiteral("Imię");
    case 2:
        return QStringLiteral("Miejscowość");
    case 3:
        return QStringLiteral("Forma platnosci");
    case 4:
        return QStringLiteral("Kod pocztowy");
    case 5:
        return QStringLiteral("Ulica");
    case 6:
        return QStringLiteral("JM");
    case 7:
        return QStringLiteral("Waluta");
    default:
        return {};
    }
}

