#pragma once

#include "lists/ColumnPattern.h"
#include "reports/SalesReports.h"

#include <QStringList>

class Dataset;
class TDrukR;
struct PrintSettings;

// What the printouts of every report share, without windows: the engine prepared for a report
// table, and the template of a user printout.
namespace reports {

// The engine of a report printout: the heading as "Tytul" and job title, the program's footer,
// the seller on top of every page, the print settings (without the bold setting), the report
// query as every table's dataset, and columns the dataset lacks left blank.
void PrepareReportEngine(TDrukR& engine, const QString& heading, Dataset* table,
                         const PrintSettings& settings, int summaryMode);

// The engine of a sales report's standard printout: the report engine as above (sums mode 2),
// the register's notes as "UwagaVat1", "UwagaVat2", ... and the printout's template.
void PrepareSalesPrintout(TDrukR& engine, const QString& heading, Dataset& report, SalesPrintout printout,
                          const QStringList& notes, const PrintSettings& settings);

// The template of a user printout built from a column pattern.
QStringList UserPrintoutTemplate(const columns::TableLines& lines);

// The page frame of the report printouts around the lines of a table: "<Tresc ...>", the lines,
// then the page number and heading sections.
QStringList StandardPrintoutTemplate(const QStringList& tableLines);

} // namespace reports
