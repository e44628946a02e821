#pragma once

#include "data/MemoryDataset.h"
#include "printing/Druk.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Small helpers of the printing tests: an engine composed over a template, and an open
// in-memory dataset.
namespace printtest {

struct Column {
    QString label;
    FieldType type = FieldType::Text;
};

inline std::unique_ptr<MemoryDataset> dataset(const QString& name, const std::vector<Column>& columns,
                                              const std::vector<QVector<QVariant>>& rows) {
    auto ds = std::make_unique<MemoryDataset>();
    ds->SetName(name);
    int i = 0;
    for (const Column& c : columns)
        ds->AddField(QStringLiteral("F%1").arg(i++), c.type, 0, c.label);
    for (const auto& row : rows)
        ds->AddRow(row);
    ds->Open();
    return ds;
}

// Composes the template with the footer off (unless the setup turns it on) and returns the lines.
inline QStringList compose(const QStringList& lines, const std::function<void(TDrukR&)>& setup = {}) {
    TDrukR engine;
    engine.FooterOff = true;
    if (setup)
        setup(engine);
    engine.Template = lines;
    engine.Compose();
    return engine.OutputLines;
}

// The lines of a text output as text (Windows-1250 mode 4 keeps the letters), split at CR LF.
inline QStringList outputLines(const QByteArray& bytes) {
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace printtest
