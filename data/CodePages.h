#pragma once

#include <QByteArray>
#include <QString>

// The code pages the program meets: Windows-1250, which the database and the printers speak,
// and Mazovia, the code page of old DOS programs and printers, which differs from it only in
// its 18 Polish letters.

// Every byte that is a Polish letter of the Mazovia code page becomes the Windows-1250 byte of
// the same letter, and back; every other byte is copied unchanged, so the length stays.
QByteArray MazoviaToWin1250(const QByteArray& bytes);
QByteArray Win1250ToMazovia(const QByteArray& bytes);

// Windows-1250 bytes to text, and back (characters the code page lacks become "?").
QString FromWin1250(const QByteArray& bytes);
QByteArray ToWin1250(const QString& text);

// Upper case letter by letter, Polish letters included; the length stays.
QString PolishUpper(const QString& text);
