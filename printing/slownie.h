#pragma once

#include <QByteArray>
#include <QString>

// The amount of a document in Polish words, and two filters that prepare text for fiscal
// printers.

// "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy": in złoty and
// grosze when the currency is empty or "PLN", otherwise the currency's name followed by the
// grosze as a fraction of 100 ("sto dwadzieścia EUR pięćdziesiąt /100"). The sign is dropped.
// The result may end with a space; callers trim it.
QString AmountInWords(const QString& currency, double amount);

// A number 0..999 in words, each word followed by a space; empty for 0.
QString ThreeDigitsInWords(long long n);
// A whole number in words (thousands, millions and larger groups), each word followed by a space.
QString NumberInWords(long long n);

// Replaces every character that is not an upper-case letter (Polish ones included), a digit, a
// space or one of ".,/" by a space; the length stays.
QString KeepAllowedCharacters(const QString& text);

// The text in Windows-1250 with its upper-case Polish letters in code page 852; lower-case Polish
// letters stay as they are. One byte per character.
QByteArray UpperPolishToLatin2(const QString& text);
