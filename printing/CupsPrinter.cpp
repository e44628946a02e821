#include "printing/CupsPrinter.h"

#include <cups/cups.h>

namespace printing {

namespace {

struct Destinations {
    cups_dest_t* dests = nullptr;
    int count = 0;
    Destinations() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~Destinations() { cupsFreeDests(count, dests); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
};

} // namespace

QStringList printerNames() {
    Destinations d;
    QStringList names;
    for (int i = 0; i < d.count; ++i) {
        if (d.dests[i].instance == nullptr)
            names << QString::fromUtf8(d.dests[i].name);
    }
    return names;
}

QString defaultPrinterName() {
    Destinations d;
    for (int i = 0; i < d.count; ++i) {
        if (d.dests[i].is_default && d.dests[i].instance == nullptr)
            return QString::fromUtf8(d.dests[i].name);
    }
    return {};
}

std::optional<QString> choosePrinter(const QString& name) {
    const QStringList names = printerNames();
    if (names.isEmpty())
        return std::nullopt;
    const QString wanted = name.trimmed();
    if (!wanted.isEmpty() && names.contains(wanted))
        return wanted;
    const QString standard = defaultPrinterName();
    // Without a default queue the first one serves, as a system with printers always has one.
    return standard.isEmpty() ? names.first() : standard;
}

bool submitRawJob(const QString& printer, const QString& title, const QByteArray& data,
                  QString* error) {
    const QByteArray queue = printer.toUtf8();
    const QByteArray name = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), name.constData(), 0, nullptr);
    if (job == 0) {
        if (error)
            *error = QString::fromUtf8(cupsLastErrorString());
        return false;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, name.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        if (error)
            *error = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return false;
    }
    if (!data.isEmpty() &&
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), static_cast<size_t>(data.size())) !=
            HTTP_STATUS_CONTINUE) {
        if (error)
            *error = QString::fromUtf8(cupsLastErrorString());
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return false;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) > IPP_STATUS_OK_CONFLICTING) {
        if (error)
            *error = QString::fromUtf8(cupsLastErrorString());
        return false;
    }
    return true;
}

} // namespace printing
