#pragma once

#include "printing/Sections.h"
#include "printing/TableRender.h"
#include "printing/TemplateSyntax.h"
#include "printing/Zmienne.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

class Dataset;

// One dataset a printout can name in its tables.
struct TDataSetInfoItem {
    QString Name;
    Dataset* DataSet = nullptr;  // not owned
};

// Output settings of the engine.
namespace PrintOutputKind {
inline constexpr int Text = 0;     // raw printer bytes ("Tekstowy")
inline constexpr int Graphic = 1;  // drawn on the printer's canvas ("Graficzny")
} // namespace PrintOutputKind
namespace PrintDestination {
inline constexpr int Printer = 0;  // "Drukarka"
inline constexpr int File = 1;     // "Plik"
inline constexpr int Screen = 2;   // "Ekran"
} // namespace PrintDestination

// The text print engine of every printout. A caller sets the properties, registers datasets,
// sets variables and fills Template; Compose turns the template into page lines (OutputLines,
// each still carrying its tag), and PrintOut writes them, once per copy, to the printer, a file
// or the screen.
class TDrukR {
public:
    TDrukR();
    ~TDrukR();
    TDrukR(const TDrukR&) = delete;
    TDrukR& operator=(const TDrukR&) = delete;

    // The language's syntax and the printout's variables.
    TZnakiFormatowania Znaki;
    TZmienne Variables;

    // Settings, set between creation and Compose.
    QStringList Template;  // consumed by Compose
    QPointer<QObject> OwnerForm;  // its datasets are registered on first need
    Dataset* TableDataSet = nullptr;  // when set, every table reads it
    int LinesPerPage = 49;
    int SummaryMode = 2;  // 0..2 summary passes under each table; other values none
    bool RuleAfterEachRow = false;
    bool KeepUnmatchedColumns = true;
    QString FooterText;
    bool FooterOff = false;
    QStringList PageTopLines;
    bool PageTopOff = true;

    // Output settings.
    int OutputKind = PrintOutputKind::Text;
    int Destination = PrintDestination::Printer;
    int PolishLetters = 1;  // 0 Brak, 1 Emulacja, 2 Latin2, 3 Mazovia, 4 Windows1250
    int FirstPage = 1;
    int LastPage = 9999;
    QString PrinterName;  // empty: the default printer
    bool BoldGraphic = false;
    QString JobTitle;

    // Composition results.
    QStringList OutputLines;
    int LineOnPage = 1;
    int PagesComposed = 1;

    // Trims the title and reduces its Polish letters to plain ones.
    void SetJobTitle(const QString& title);
    // Registers every dataset among the form's children under its name; unless `keep`, the
    // registry is emptied first.
    void RegisterFormDataSets(QObject* form, bool keep);
    // Registers an open dataset under `name` (its own name when empty); a dataset of exactly the
    // same name is replaced. Throws DatasetError when the dataset is closed or has no name.
    int RegisterDataSet(Dataset* dataset, const QString& name = {});
    const QVector<TDataSetInfoItem>& DataSets() const { return m_dataSets; }

    // Reads the template into sections and composes the pages into OutputLines.
    bool Compose();
    // Writes OutputLines to the destination; false when nothing was written (no printer, the
    // save dialog cancelled, an error that was shown).
    bool PrintOut();
    // The bytes one PrintOut pass writes in text kind: to a printer (with control sequences and
    // the end-of-job advance), to a file (with control sequences) or for the screen (without).
    QByteArray TextOutput(int destination) const;

private:
    void Emit(const QString& line);
    void EmitAll(const QStringList& lines);
    void EmitPageFooter();
    bool PageFull();
    void PageBreak();
    int CountedLines(const QStringList& lines) const;

    // Tables.
    bool TableLine(const QString& line);
    Dataset* FindDataSet(const QString& name);
    void PrintTable();
    void EmitTableHeader();
    void EmitTableRows();
    void EmitSummaries(bool atPageBreak);

    QVector<TDataSetInfoItem> m_dataSets;
    TemplateSections m_sections;
    int m_stp1Counted = 0;  // lines of the footers that count on a page
    int m_stp2Counted = 0;
    printing::TableState m_table;
    ColumnSums m_carriedSums;  // as they stood when this page's table header was printed
    ColumnSums m_pageSums;
    ColumnSums m_runningSums;
};
