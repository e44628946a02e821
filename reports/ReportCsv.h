#pragma once

#include <QByteArray>

class Dataset;

namespace reports {

// The rows of a report as the viewer shows them, as CSV in UTF-8: a header line of the visible
// columns' titles (computed number columns, such as the register's rate columns, under their
// field names), then one line per row in the report's order; numbers with "." and two decimals,
// dates "yyyy-mm-dd", texts quoted when they hold a comma, a quote or a line end. The report's
// cursor stays on its row.
QByteArray ReportCsv(Dataset& report);

} // namespace reports
