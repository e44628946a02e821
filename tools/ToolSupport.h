#pragma once

#include "store/fb/Connection.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TDM;
class TDrukR;

// What the command-line tools share: the two ways a tool fails, connecting to the database and
// the copies of a printout written to a file.
namespace tools {

// Arguments that cannot be used: the tool writes the text and its usage to stderr, exit 2.
struct BadArguments {
    QString text;
};
// A failure after the arguments were accepted: the tool writes the text to stderr, exit 1.
struct Failed {
    QString text;
};

// Connects the data module to `params`; without a password given, the program's default one.
void OpenDatabase(TDM& dm, fb::ConnectionParams params, const std::optional<QString>& password);

// `copies` times the bytes of the engine's file destination, one copy after another.
QByteArray FileCopies(const TDrukR& engine, int copies);

} // namespace tools
