// Reading template lines: tags, attributes, variables and line conditions.
#include "printing/Sections.h"
#include "printing/TemplateSyntax.h"
#include "printing/Zmienne.h"

#include <gtest/gtest.h>

using namespace printing;

TEST(TemplateTag, TagTextLengthAndLineText) {
    struct Case {
        QString line;
        bool present;
        QString tag;
        QString text;
    } cases[] = {
        {"<h5>abc", true, " H5 ", "abc"},
        {"<tl h5>|[lp]|", true, " TL H5 ", "|[lp]|"},
        {"<Ilość>x", true, " ILOść ", "x"},
        {"no tag <h1>", false, "", "no tag <h1>"},
        {"<h5 without end", false, "", "<h5 without end"},
        // ">>" does not close a tag; the ">" after it does.
        {"<a>>b>c", true, " A> ", "b>c"},
        // Inner spaces are kept, so the text starts where the padded tag length says.
        {"< h5>x", true, " H5 ", ">x"},
        {"<NAG1> ", true, " NAG1 ", " "},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        const LineTag tag = lineTag(c.line);
        EXPECT_EQ(tag.present, c.present) << c.line.toStdString();
        EXPECT_EQ(tag.text, c.tag) << c.line.toStdString();
        EXPECT_EQ(textAfterTag(c.line, tag), c.text) << c.line.toStdString();
    }
}

TEST(TemplateTag, AttributeValues) {
    const QString tag = lineTag("<Tresc KoniecStrony=\"s1,n1\" KoniecDokumentu=\"s1,s2,n1,n2\">").text;
    EXPECT_EQ(attributeValue(tag, "KONIECSTRONY"), QString("S1,N1"));
    EXPECT_EQ(attributeValue(tag, "KONIECDOKUMENTU"), QString("S1,S2,N1,N2"));
    EXPECT_FALSE(attributeValue(tag, "TABELA").has_value());
    EXPECT_EQ(attributeValue(lineTag("<TABELA=\"ibqdokp\">").text, "TABELA"), QString("IBQDOKP"));
    EXPECT_EQ(attributeValue(lineTag("<alias=\"a,b>").text, "ALIAS"), QString("A,B "));
}

TEST(TemplateVariables, ValuesOverwriteReferencesAndPushTextRight) {
    TZmienne vars;
    vars.Set("NazwaDok", "Faktura VAT");
    vars.Set("Nr", "FV/1");
    vars.Set("Long", "ABCDEFGHIJ");
    vars.Set("Pusta", "");
    vars.Set(" NazwaU ", "Sklep");
    struct Case {
        QString line;
        QString expected;
    } cases[] = {
        // The longer value pushes the next reference right, keeping one space; a value that
        // reaches the line's last character leaves one space after it.
        {"<h1>~NazwaDok ~Nr", "<h1>Faktura VAT FV/1 "},
        // A shorter value leaves the spaces of its reference.
        {"~Nr      X", "FV/1     X"},
        {"~Long X", "ABCDEFGHIJ X"},
        {"a ~Long b ~Nr", "a ABCDEFGHIJ b FV/1 "},
        // Not defined: stays as written; the scan goes on.
        {"~Brak ~Nr", "~Brak FV/1 "},
        // Defined but empty: one space.
        {"<h4>~Pusta", "<h4>      "},
        // Names ignore letter case and the spaces around them.
        {"~nazwau", "Sklep  "},
        // A "~" inside the tag leaves the whole line alone.
        {"<tl a=\"~x\">~Nr", "<tl a=\"~x\">~Nr"},
        {"no references", "no references"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(substituteVariables(c.line, lineTag(c.line).length, vars), c.expected)
            << c.line.toStdString();

    TZmienne none;
    EXPECT_EQ(substituteVariables("~Nr", 0, none), QString("~Nr"));
}

TEST(TemplateVariables, SetReplacesAndGetGivesOneSpaceForEmpty) {
    TZmienne vars;
    vars.Set("Tytul", "A");
    vars.Set("  TYTUL ", "B");
    ASSERT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars.Item(0).Name, QString("TYTUL"));
    EXPECT_EQ(vars.Get("tytul"), QString("B"));
    vars.Set("Pusta", QString());
    EXPECT_EQ(vars.Get("PUSTA"), QString(" "));
    EXPECT_EQ(vars.Get("brak"), QString());
    vars.Set("Kwota", 12.5);
    EXPECT_EQ(vars.Get("Kwota"), QString("12,5"));
}

TEST(TemplateCondition, LineConditions) {
    TZmienne vars;
    vars.Set("TYP", "F");
    vars.Set("male", "f");
    vars.Set("INNY", "F");
    struct Case {
        QString line;
        bool holds;
    } cases[] = {
        {"<Warunek[TYP='F']>x", true},
        {"<Warunek[TYP!='F']>x", false},
        {"<Warunek[TYP=F]>x", true},
        {"<Warunek[TYP=~INNY]>x", true},
        // Literals are upper-cased with the tag; values are compared as they are.
        {"<warunek[typ='f']>x", true},
        {"<Warunek[male='f']>x", false},
        // A variable not defined reads as "~" and its name.
        {"<Warunek[BRAK='X']>x", false},
        {"<Warunek[BRAK!='X']>x", true},
        {"<Warunek[BRAK='~BRAK']>x", true},
        // No usable operator: the condition holds.
        {"<Warunek[TYP<>'G']>x", true},
        {"<Warunek[TYP!'G']>x", true},
        {"<h1>no condition", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineConditionHolds(lineTag(c.line).text, vars), c.holds) << c.line.toStdString();
}

TEST(TemplateSections, LinesGoToTheirSectionsWithTheirTags) {
    TZnakiFormatowania syntax;
    TZmienne vars;
    vars.Set("A", "1");
    vars.Set("Wiele", "x\r\ny");
    const QStringList lines = {
        "dropped before any section",
        "<tresc>", "body ~A", "<\\tresc>",
        "dropped between",
        "<NAG1> ", "head", "<Warunek[A='2']>skipped", "<Warunek[A='1']>kept", "~Wiele", "<\\NAG1>",
        "<stp3>", "never printed", "<\\stp3>",
        "<nag2 KoniecDokumentu=\"n1\" koniecstrony=\"s1\">", "<\\nag2>",
    };
    const TemplateSections s = sortIntoSections(lines, syntax, vars);
    EXPECT_EQ(s[TemplateSections::Tresc], QStringList({"<tresc>", "body 1 ", "<\\tresc>"}));
    EXPECT_EQ(s[TemplateSections::Nag1],
              QStringList({"<NAG1> ", "head", "<Warunek[A='1']>kept", "x", "y  ", "<\\NAG1>"}));
    EXPECT_EQ(s[TemplateSections::Stp3], QStringList({"<stp3>", "never printed", "<\\stp3>"}));
    EXPECT_EQ(s[TemplateSections::Nag2].size(), 2);
    EXPECT_EQ(s.documentEndList, QString("N1"));
    EXPECT_EQ(s.pageEndList, QString("S1"));
}
