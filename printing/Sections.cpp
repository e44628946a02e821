#include "printing/Sections.h"

namespace printing {

TemplateSections sortIntoSections(const QStringList& lines, const TZnakiFormatowania& syntax,
                                  TZmienne& variables) {
    TemplateSections sections;
    const std::array<const QString*, TemplateSections::Count> opening = {
        &syntax.Nag1, &syntax.Nag2, &syntax.Tresc, &syntax.Stp1, &syntax.Stp2, &syntax.Stp3};
    const std::array<const QString*, TemplateSections::Count> closing = {
        &syntax.Nag1End, &syntax.Nag2End, &syntax.TrescEnd,
        &syntax.Stp1End, &syntax.Stp2End, &syntax.Stp3End};
    std::array<bool, TemplateSections::Count> open{};
    std::array<bool, TemplateSections::Count> closed{};

    for (const QString& line : lines) {
        const LineTag tag = lineTag(line);
        const QString tagText = tag.text.left(100);
        if (auto value = attributeValue(tagText, syntax.KoniecDokumentu))
            sections.documentEndList = *value;
        if (auto value = attributeValue(tagText, syntax.KoniecStrony))
            sections.pageEndList = *value;
        for (int s = 0; s < TemplateSections::Count; ++s) {
            if (tagText.contains(*opening[s])) {
                open.fill(false);
                closed.fill(false);
                open[s] = true;
            }
        }
        // A closing tag also holds its opening keyword; being tested later, it wins.
        for (int s = 0; s < TemplateSections::Count; ++s) {
            if (tagText.contains(*closing[s])) {
                open.fill(false);
                closed.fill(false);
                closed[s] = true;
            }
        }
        bool anySection = false;
        for (int s = 0; s < TemplateSections::Count; ++s)
            anySection = anySection || open[s] || closed[s];
        if (anySection && lineConditionHolds(tagText, variables)) {
            const QStringList result = splitLines(substituteVariables(line, tag.length, variables));
            for (int s = 0; s < TemplateSections::Count; ++s) {
                if (open[s] || closed[s])
                    sections.lists[s] += result;
            }
        }
        closed.fill(false);
    }
    return sections;
}

} // namespace printing
