#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The printers of the system are the CUPS queues.
namespace printing {

QStringList printerNames();
// The default queue; empty when there is none.
QString defaultPrinterName();
// The queue of that name, or the default one when the name is empty or unknown; nothing when no
// printer is installed.
std::optional<QString> choosePrinter(const QString& name);
// Sends the bytes unchanged to the queue as one raw job; false with the reason on failure.
bool submitRawJob(const QString& printer, const QString& title, const QByteArray& data,
                  QString* error);

} // namespace printing
