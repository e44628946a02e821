#pragma once

#include <QByteArray>
#include <QString>

namespace printing {

// Printers are sent Windows-1250 text whose Polish letters are converted for the printer's
// character set: 0 plain ASCII letters ("Brak"), 1 overstruck accents ("Emulacja"), 2 code page
// 852 ("Latin2"), 3 Mazovia ("Mazovia"), 4 unchanged ("Windows1250"); other modes act as 1.
enum PolishLettersMode { Brak = 0, Emulacja = 1, Latin2 = 2, Mazovia = 3, Windows1250 = 4 };

QByteArray convertPolishLetters(const QByteArray& windows1250, int mode);
// The text with its Polish letters reduced to plain ones.
QString plainLetters(const QString& text);

} // namespace printing
