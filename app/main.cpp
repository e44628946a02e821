#include "app/MainF.h"
#include "app/SelfReplace.h"
#include "app/Wiring.h"
#include "store/dm1.h"

#include <QApplication>
#include <QDir>
#include <QThread>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo L"));
    TDM dm;
    TMainF window(dm);
    QApplication::processEvents();
    ReplaceFromDownload(QApplication::applicationFilePath(), QDir::currentPath(),
                        [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); });
    WireMainWindow(window, dm);
    window.show();
    return app.exec();
}
