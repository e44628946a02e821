#pragma once

#include <QByteArray>
#include <QString>

// Text of old DOS programs: the Mazovia code page differs from what the database speaks
// (Windows-1250) only in its 18 Polish letters.

// Every byte that is a Polish letter of the Mazovia code page becomes the Windows-1250 byte of
// the same letter; every other byte is copied unchanged, so the length stays.
QByteArray MazoviaToWin1250(const QByteArray& bytes);

// Windows-1250 bytes to text, and back (characters the code page lacks become "?").
QString FromWin1250(const QByteArray& bytes);
QByteArray ToWin1250(const QString& text);

// Upper case letter by letter, Polish letters included; the length stays.
QString PolishUpper(const QString& text);
