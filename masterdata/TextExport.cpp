#include "masterdata/TextExport.h"

#include "data/Dataset.h"
#include "data/CodePages.h"

#include <QStringList>

QByteArray ExportListText(Dataset& dataset, const QList<Field*>& columns) {
    QStringList lines;
    QString header = QStringLiteral("|LP|");
    for (const Field* field : columns)
        header += field->FieldName() + QLatin1Char('|');
    lines << header;
    dataset.First();
    int number = 0;
    while (!dataset.Eof() && !dataset.IsEmpty()) {
        QString line = QLatin1Char('|') + QString::number(++number) + QLatin1Char('|');
        for (const Field* field : columns)
            line += field->AsString() + QLatin1Char('|');
        lines << line;
        dataset.Next();
    }
    return ToWin1250(lines.join(QStringLiteral("\r\n")));
}
