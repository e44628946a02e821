#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The program-wide formats: short date "dd/mm/yyyy" with "/" as separator, ":" between time
// parts, a decimal comma and a plain space between thousands. Every window, printout and report
// shows and reads dates and numbers through these functions.
namespace Formats {

inline constexpr QChar DecimalSeparator = QLatin1Char(',');
inline constexpr QChar ThousandSeparator = QLatin1Char(' ');
inline constexpr QChar DateSeparator = QLatin1Char('/');

// "dd/mm/yyyy".
QString DateToStr(const QDate& date);
// The date, then the time "hh:nn:ss" when the time of day is not midnight.
QString DateTimeToStr(const QDateTime& value);
// "yyyy-mm-dd", the form SQL statements quote dates in.
QString SqlDate(const QDate& date);

// Shortest text of a number (up to 15 significant digits) with the decimal comma.
QString FloatToStr(double value);
// Text with a decimal comma (or point) to a number; false when the text is not a number.
bool TryStrToFloat(const QString& text, double* value);
// "dd/mm/yyyy" (also "d/m/yyyy" and "yyyy-mm-dd") to a date; an invalid date when it does not parse.
QDate StrToDate(const QString& text);

// A number by a display pattern such as "### ##0.00" or "### ####0.0000": "0" a digit always
// written, "#" a digit written when there is one, "." the decimal comma, "," thousands
// grouping, any other character written as it stands; ";" separates the patterns of positive,
// negative and zero values.
QString FormatFloat(const QString& pattern, double value);

// printf-like formatting of the program's format strings: %d (with precision: zero-padded to
// that many digits), %s (precision cuts), %f (fixed), %n (fixed with thousands separated),
// width and "-" for left alignment, "*" taking a width or precision from the arguments, %%.
QString Format(const QString& pattern, const QVariantList& args);

// Rounds half away from zero on the decimal text of the value (as printing shows it).
QString FixedText(double value, int decimals, bool groupThousands);

} // namespace Formats
