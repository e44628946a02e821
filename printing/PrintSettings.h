#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class TDrukR;

// How and where this workstation prints: the one 240-byte record of "Drukarka.cfg" in the program
// folder (little-endian integers, strings as a length byte and up to 100 characters).
struct PrintSettings {
    static constexpr int RecordSize = 240;

    int OutputKind = 0;     // 0 "Tekstowy", 1 "Graficzny"
    int Destination = 0;    // 0 "Drukarka", 1 "Plik", 2 "Ekran"
    int PolishLetters = 0;  // engine modes 0..4
    int Summation = 2;      // index of the "Sumowanie" list
    QString PrinterNameTrimmed;  // stored only
    int LinesPerPage = 64;
    bool PageDivision = true;  // stored and shown, no effect on printing
    int FromPage = 1;
    int ToPage = 9999999;
    bool SeparatorLine = false;
    QString PrinterName;  // as shown in the printer list; the one printing uses
    int Copies = 1;
    bool BoldGraphic = false;

    QByteArray ToRecord() const;
    // Nothing when the record is shorter than RecordSize.
    static std::optional<PrintSettings> FromRecord(const QByteArray& record);

    bool operator==(const PrintSettings&) const = default;
};

namespace printing {

// "Drukarka.cfg" in the program folder.
QString printSettingsPath();

// The settings of this run of the program, shared by every print command.
PrintSettings& currentPrintSettings();

// Reads the settings file into the current settings. A missing file is created with the
// defaults of the print settings dialog; an unreadable or short one is reported and false
// returned, and the print command stops.
bool loadPrintSettings();
// Writes the current settings; a failure is reported ("Wystąpił błąd w trakcie zapisu
// ustawień wydruku") and false returned.
bool savePrintSettings();

// Reads or writes a settings file; the error text on failure.
std::optional<PrintSettings> readPrintSettingsFile(const QString& path, QString* error);
bool writePrintSettingsFile(const QString& path, const PrintSettings& settings, QString* error);

// Copies the output settings, the page length and range, the separator line, the printer and
// the bold flag into the engine. The summary mode is the caller's choice.
void applyPrintSettings(TDrukR& engine, const PrintSettings& settings);

// The second footer line of the program's own printouts, naming the program and its maker.
QString standardFooterText();

} // namespace printing
