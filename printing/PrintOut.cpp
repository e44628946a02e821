// Writing the composed lines to their destination: a printer queue (raw bytes or drawn on the
// canvas), a file the person chooses, or a temporary file shown by its associated program.
#include "printing/Druk.h"

#include "printing/CupsPrinter.h"
#include "printing/GraphicOutput.h"
#include "ui/Interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowError(QStringLiteral("Nie można zapisać wydruku do pliku %1").arg(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool TDrukR::PrintOut() {
    if (Destination == PrintDestination::File) {
        QString path = ui::saveFileName(nullptr, QStringLiteral("Drukuj do pliku"),
                                        QDir::current().filePath(QStringLiteral("wydruk.txt")),
                                        QStringLiteral("Plik tekstowy (*.txt)"));
        if (path.isEmpty())
            return false;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".txt");
        return writeFile(path, TextOutput(PrintDestination::File));
    }
    if (Destination == PrintDestination::Screen) {
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tesvan.txt"));
        if (!writeFile(path, TextOutput(PrintDestination::Screen)))
            return false;
        QCoreApplication::processEvents();
        if (!ui::openWithAssociatedProgram(path))
            ShowError(QStringLiteral("Nie można otworzyć pliku"), path);
        return true;
    }

    // The printer check concerns the printer only: files and the screen need no printer.
    const std::optional<QString> printer = printing::choosePrinter(PrinterName);
    if (!printer) {
        ShowWarning(QStringLiteral("Brak zainstalowanej drukarki!"));
        return false;
    }
    const QString title = JobTitle.isEmpty() ? QStringLiteral("Tesvan") : JobTitle;
    QString error;
    const bool printed =
        OutputKind == PrintOutputKind::Graphic
            ? printing::printGraphic(*this, *printer, &error)
            : printing::submitRawJob(*printer, title, TextOutput(PrintDestination::Printer), &error);
    if (!printed)
        ShowError(QStringLiteral("Błąd drukowania na drukarce %1").arg(*printer), error);
    return printed;
}
