#include "printing/Druk.h"

#include "data/Dataset.h"
#include "printing/PolishLetters.h"

TDrukR::TDrukR() {
    PageTopLines << QString(160, QLatin1Char('-'));
}

TDrukR::~TDrukR() = default;

void TDrukR::SetJobTitle(const QString& title) {
    JobTitle = printing::plainLetters(title.trimmed());
}

void TDrukR::RegisterFormDataSets(QObject* form, bool keep) {
    OwnerForm = form;
    if (!keep)
        m_dataSets.clear();
    if (!form)
        return;
    // Added directly: a form's closed queries are simply not there to print from.
    for (Dataset* dataset : form->findChildren<Dataset*>()) {
        const QString name = dataset->Name();
        if (name.isEmpty())
            continue;
        bool replaced = false;
        for (TDataSetInfoItem& item : m_dataSets) {
            if (item.Name == name) {
                item.DataSet = dataset;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            m_dataSets.push_back({name, dataset});
    }
}

int TDrukR::RegisterDataSet(Dataset* dataset, const QString& name) {
    if (!dataset || dataset->State() != Dataset::DsState::Browse)
        throw DatasetError(QStringLiteral("DataSet %1 jest nieaktywny")
                               .arg(dataset ? dataset->Name() : QString()));
    QString key = name.trimmed();
    if (key.isEmpty())
        key = dataset->Name();
    if (key.isEmpty())
        throw DatasetError(QStringLiteral("DataSet nie ma nazwy"));
    if (m_dataSets.isEmpty() && OwnerForm)
        RegisterFormDataSets(OwnerForm, false);
    for (int i = 0; i < m_dataSets.size(); ++i) {
        if (m_dataSets[i].Name == key) {
            m_dataSets[i].DataSet = dataset;
            return i;
        }
    }
    m_dataSets.push_back({key, dataset});
    return static_cast<int>(m_dataSets.size()) - 1;
}

int TDrukR::CountedLines(const QStringList& lines) const {
    int count = 0;
    for (const QString& line : lines)
        count += printing::hasTextAfterTag(line) ? 1 : 0;
    return count;
}

void TDrukR::Emit(const QString& line) {
    OutputLines << line;
    if (printing::hasTextAfterTag(line))
        ++LineOnPage;
}

void TDrukR::EmitAll(const QStringList& lines) {
    for (const QString& line : lines)
        Emit(line);
}

void TDrukR::EmitPageFooter() {
    if (FooterOff)
        return;
    const QString tag = Znaki.TagOpen + Znaki.H5 + Znaki.TagClose;
    Emit(tag + QString(160, QLatin1Char('-')));
    Emit(tag + FooterText);
}

bool TDrukR::PageFull() {
    int lines = LineOnPage;
    if (SummaryMode > 2)
        SummaryMode = -1;
    if (SummaryMode >= 0 && SummaryMode <= 2)
        lines += 2 * (SummaryMode + 1);
    lines += static_cast<int>(m_table.sumLines.size());
    const QString& pageEnd = m_sections.pageEndList;
    const QString& documentEnd = m_sections.documentEndList;
    if (pageEnd.contains(Znaki.S1))
        lines += m_stp1Counted;
    if (pageEnd.contains(Znaki.S2))
        lines += m_stp2Counted;
    if (documentEnd.contains(Znaki.S1))
        lines += m_stp1Counted;
    if (documentEnd.contains(Znaki.S2))
        lines += m_stp2Counted;
    return lines >= LinesPerPage;
}

void TDrukR::PageBreak() {
    const QString& pageEnd = m_sections.pageEndList;
    if (m_table.open) {
        Emit(m_table.ruleLine);
        EmitSummaries(true);
    }
    if (pageEnd.isEmpty() || pageEnd.contains(Znaki.S1))
        EmitAll(m_sections[TemplateSections::Stp1]);
    if (pageEnd.isEmpty() || pageEnd.contains(Znaki.S2))
        EmitAll(m_sections[TemplateSections::Stp2]);
    EmitPageFooter();
    Emit(Znaki.TagOpen + Znaki.Feed + Znaki.TagClose);
    LineOnPage = 1;
    ++PagesComposed;
    if (!PageTopOff)
        EmitAll(PageTopLines);
    if (pageEnd.isEmpty() || pageEnd.contains(Znaki.N1))
        EmitAll(m_sections[TemplateSections::Nag1]);
    if (pageEnd.isEmpty() || pageEnd.contains(Znaki.N2))
        EmitAll(m_sections[TemplateSections::Nag2]);
    if (m_table.open) {
        EmitTableHeader();
        m_pageSums.Clear();
    }
}

bool TDrukR::Compose() {
    m_table = printing::TableState();
    m_sections = printing::sortIntoSections(Template, Znaki, Variables);
    Template.clear();
    m_stp1Counted = CountedLines(m_sections[TemplateSections::Stp1]);
    m_stp2Counted = CountedLines(m_sections[TemplateSections::Stp2]);

    const QString& documentEnd = m_sections.documentEndList;
    if (!PageTopOff)
        EmitAll(PageTopLines);
    if (documentEnd.isEmpty() || documentEnd.contains(Znaki.N1))
        EmitAll(m_sections[TemplateSections::Nag1]);
    if (documentEnd.isEmpty() || documentEnd.contains(Znaki.N2))
        EmitAll(m_sections[TemplateSections::Nag2]);

    const QStringList body = m_sections[TemplateSections::Tresc];
    for (const QString& line : body) {
        if (printing::lineTag(line).contains(Znaki.StronaEnd))
            PageBreak();
        if (TableLine(line))
            continue;
        if (PageFull())
            PageBreak();
        Emit(line);
    }

    if (documentEnd.isEmpty() || documentEnd.contains(Znaki.S1))
        EmitAll(m_sections[TemplateSections::Stp1]);
    if (documentEnd.isEmpty() || documentEnd.contains(Znaki.S2))
        EmitAll(m_sections[TemplateSections::Stp2]);
    EmitPageFooter();
    return true;
}
