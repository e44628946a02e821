#pragma once

#include <functional>

class Dataset;

// Runs `visit` at every record of the dataset, first to last, with its controls disabled; the
// cursor goes back to its record afterwards, also when `visit` throws. A closed dataset throws
// DatasetError, as First() does.
void ForEachRecord(Dataset& dataset, const std::function<void()>& visit);
