#pragma once

#include <QString>

class TDrukR;

namespace printing {

// Draws the composed lines of the engine on the printer's canvas: a fixed-pitch font whose size
// follows each line's H keyword, six lines to the inch. False with the reason on failure.
bool printGraphic(const TDrukR& engine, const QString& printer, QString* error);

} // namespace printing
