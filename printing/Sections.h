#pragma once

#include "printing/TemplateSyntax.h"
#include "printing/Zmienne.h"

#include <QStringList>

#include <array>

// The sections of a template after sorting, each a list of lines still carrying their tags.
struct TemplateSections {
    enum Section { Nag1, Nag2, Tresc, Stp1, Stp2, Stp3, Count };

    std::array<QStringList, Count> lists;
    QString documentEndList;  // value of KoniecDokumentu, upper-cased
    QString pageEndList;      // value of koniecstrony, upper-cased

    QStringList& operator[](Section s) { return lists[s]; }
    const QStringList& operator[](Section s) const { return lists[s]; }
};

namespace printing {

// Sorts the template lines into their sections: substitutes the variables of each line, keeps
// the lines whose condition holds and drops the lines outside every section. The opening and
// closing tag lines go into their own sections.
TemplateSections sortIntoSections(const QStringList& lines, const TZnakiFormatowania& syntax,
                                  TZmienne& variables);

} // namespace printing
