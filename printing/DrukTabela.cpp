// The tables of a template: the lines between a tabela tag and "\tabela" print one block per
// record of a dataset, with column sums carried from page to page.
#include "printing/Druk.h"

#include "data/Dataset.h"
#include "ui/Interaction.h"

using printing::LineTag;

Dataset* TDrukR::FindDataSet(const QString& name) {
    if (TableDataSet)
        return TableDataSet;
    if (m_dataSets.isEmpty() && OwnerForm)
        RegisterFormDataSets(OwnerForm, false);
    for (const TDataSetInfoItem& item : m_dataSets) {
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return item.DataSet;
    }
    return nullptr;
}

bool TDrukR::TableLine(const QString& line) {
    const LineTag tag = printing::lineTag(line);
    if (!tag.present)
        return false;
    bool consumed = false;

    const std::optional<QString> table = printing::attributeValue(tag.text, Znaki.Tabela);
    if (table && !table->trimmed().isEmpty()) {
        m_table.dataset = FindDataSet(table->trimmed());
        m_table.aliases.clear();
        m_table.headerLines.clear();
        m_table.rowLines.clear();
        m_table.sumLines.clear();
        consumed = true;
    }

    if (tag.contains(Znaki.Warunek + Znaki.ColumnOpen)) {
        if (const auto condition = printing::tagCondition(tag.text)) {
            m_table.conditionField = condition->left.trimmed();
            m_table.conditionOp =
                condition->op == QLatin1String("!=") ? QStringLiteral("<>") : condition->op;
            QString value = condition->right;
            if (value.startsWith(QLatin1Char('\'')))
                value.remove(0, 1);
            if (value.endsWith(QLatin1Char('\'')))
                value.chop(1);
            m_table.conditionValue = value.trimmed();
        }
    }

    if (const auto aliases = printing::attributeValue(tag.text, Znaki.Alias)) {
        // Every piece starts with the character after the quote or the comma, even a comma, so
        // that the indexes of the pieces after a blank one stay where the author counted them.
        const QString& list = *aliases;
        qsizetype pos = 0;
        while (pos < list.size()) {
            qsizetype comma = list.indexOf(QLatin1Char(','), pos + 1);
            const bool last = comma < 0;
            if (last)
                comma = list.size();
            const QString piece = list.mid(pos, comma - pos).trimmed();
            if (!(last && piece.isEmpty()))
                m_table.aliases << piece;
            pos = comma + 1;
        }
    }

    const bool hasTableAttribute = table.has_value();
    if (tag.contains(Znaki.Tn) || hasTableAttribute) {
        m_table.headerLines << line;
        return true;
    }
    if (tag.contains(Znaki.Tl)) {
        m_table.rowLines << line;
        return true;
    }
    if (tag.contains(Znaki.Ts)) {
        m_table.sumLines << line;
        return true;
    }
    if (tag.contains(Znaki.Tr)) {
        m_table.ruleLine = line;
        m_table.ruleText = printing::textAfterTag(line, tag);
        return true;
    }
    if (tag.contains(Znaki.TabelaEnd)) {
        PrintTable();
        return true;
    }
    return consumed;
}

void TDrukR::PrintTable() {
    if (RuleAfterEachRow)
        m_table.rowLines << m_table.ruleText;
    EmitTableHeader();
    EmitTableRows();
    EmitSummaries(false);
}

void TDrukR::EmitTableHeader() {
    Emit(m_table.ruleLine);
    EmitAll(m_table.headerLines);
    Emit(m_table.ruleLine);
    m_carriedSums = m_runningSums;
}

void TDrukR::EmitTableRows() {
    Dataset* dataset = m_table.dataset;
    if (!dataset) {
        ShowWarning(QStringLiteral("Brak podpietego Dataset"));
        return;
    }
    dataset->DisableControls();
    const Dataset::Bookmark bookmark = dataset->GetBookmark();
    m_table.open = true;
    struct Restore {
        TDrukR* engine;
        Dataset* dataset;
        Dataset::Bookmark bookmark;
        ~Restore() {
            dataset->GotoBookmark(bookmark);
            dataset->EnableControls();
            engine->m_table.open = false;
            engine->m_table.conditionField.clear();
            engine->m_table.conditionOp.clear();
            engine->m_table.conditionValue.clear();
        }
    } restore{this, dataset, bookmark};

    Field* conditionField = nullptr;
    const bool filtered = !m_table.conditionField.isEmpty() && !m_table.conditionOp.isEmpty() &&
                          !m_table.conditionValue.isEmpty();
    if (filtered)
        conditionField = dataset->FieldByName(m_table.conditionField);

    printing::PlaceholderContext context;
    context.dataset = dataset;
    context.aliases = &m_table.aliases;
    context.keepUnmatchedColumns = KeepUnmatchedColumns;
    context.pageSums = &m_pageSums;
    context.runningSums = &m_runningSums;
    context.rowNumber = 1;

    const int rowLineCount = static_cast<int>(m_table.rowLines.size());
    dataset->First();
    while (!dataset->Eof()) {
        if (filtered) {
            const bool equal = conditionField->AsString() == m_table.conditionValue;
            if (equal != (m_table.conditionOp == QLatin1String("="))) {
                dataset->Next();
                continue;
            }
        }
        for (int i = 0; i < rowLineCount; ++i) {
            const printing::RenderedLine rendered =
                printing::renderTableLine(m_table.rowLines[i], context);
            EmitAll(rendered.lines);
            // Only the last two row lines may end a page, so that an item's lines stay together
            // as far as the template allows.
            if (rendered.single && i >= rowLineCount - 2 && PageFull())
                PageBreak();
        }
        ++context.rowNumber;
        dataset->Next();
    }
    if (!RuleAfterEachRow)
        Emit(m_table.ruleText);
}

void TDrukR::EmitSummaries(bool atPageBreak) {
    if (SummaryMode < 0 || SummaryMode > 2)
        return;
    printing::PlaceholderContext context;
    context.dataset = m_table.dataset;
    context.aliases = &m_table.aliases;
    context.keepUnmatchedColumns = KeepUnmatchedColumns;
    for (int kind = 0; kind <= SummaryMode; ++kind) {
        const ColumnSums& sums = kind == 0 ? m_carriedSums : kind == 1 ? m_pageSums : m_runningSums;
        context.sums = &sums;
        QString longLabel;
        QString shortLabel;
        if (kind == 0) {
            longLabel = Znaki.CarriedIn;
            shortLabel = Znaki.CarriedInShort;
        } else if (kind == 1) {
            longLabel = Znaki.PageSum;
            shortLabel = Znaki.PageSumShort;
        } else if (atPageBreak) {
            longLabel = Znaki.CarriedForward;
            shortLabel = Znaki.CarriedForwardShort;
        } else {
            longLabel = Znaki.Total;
            shortLabel = Znaki.TotalShort;
        }
        for (int i = 0; i < m_table.sumLines.size(); ++i) {
            printing::RenderedLine rendered = printing::renderTableLine(m_table.sumLines[i], context);
            if (i == 0 && !rendered.lines.isEmpty())
                rendered.lines[0] = printing::writeSumLabel(rendered.lines[0], longLabel, shortLabel);
            EmitAll(rendered.lines);
        }
        Emit(m_table.ruleText);
    }
}
