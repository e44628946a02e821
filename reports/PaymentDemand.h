#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class Dataset;

// Four text lines handed to the payment demand letter: the debtor's name, address and tax
// number (the fourth is not used).
struct TLinie {
    QString Linia[4];
};

// The payment demand letter ("Wezwanie do zapłaty") filled from an RTF template of the program
// folder, "wez_pl.rtf". The template names its variables as <<Name>> and repeats the text between
// <<Band>> and <<EndBand>> once per row of the report, where <<FIELD>> is that row's field.
namespace reports {

// A text as RTF: "\", "{" and "}" escaped, letters beyond ASCII as \'xx of Windows-1250 (or
// \uN? where that code page has none), tabs and line ends as RTF's own.
QString RtfEscaped(const QString& text);

// The template with its variables and its band filled; every value escaped.
QByteArray FillRtf(const QByteArray& rtfTemplate, const QHash<QString, QString>& variables, Dataset* band);

// The debtor's lines: the name, "post code town, street" and the tax number.
TLinie DebtorLines(const QString& name, const QString& postCode, const QString& town, const QString& street,
                   const QString& taxNumber);

// The variables of the letter for a report of unpaid documents and the debtor's lines.
QHash<QString, QString> DemandVariables(Dataset& report, const TLinie& lines);

// Writes the letter to `outputPath` whole or not at all; the error text when it could not.
bool WritePaymentDemand(const QString& templatePath, const QString& outputPath, Dataset& report,
                        const TLinie& lines, QString* error);

// "wez_pl.rtf" in the program folder.
QString DemandTemplatePath();

// Writes "Temp.doc" in the current directory and opens it with its associated program; failures
// are shown to the person.
void PrintPaymentDemand(Dataset& report, const TLinie& lines);

} // namespace reports
