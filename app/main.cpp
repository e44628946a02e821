#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

// Until the main window of the program exists, the program opens the database named by the
// connection file and shows which one it is.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo L"));
    TDM dm;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quelmar - Tavo (wersja: 7.0.5.0)"));
    auto* label = new QLabel(&window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    try {
        dm.OpenConnection();
        label->setText(QStringLiteral("Połączono z bazą danych:\n%1").arg(dm.DB.params().database));
        window.statusBar()->showMessage(dm.DB.params().database);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Błąd połączenia z bazą danych"), ErrorText(error));
        return 1;
    }
    window.resize(900, 600);
    window.show();
    return app.exec();
}
