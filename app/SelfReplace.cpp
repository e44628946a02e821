#include "app/SelfReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool ReplaceFromDownload(const QString& executablePath, const QString& folder,
                         const std::function<void(int milliseconds)>& sleep) {
    if (!executablePath.toUpper().contains(QLatin1String("TAVONEW")))
        return false;
    const QDir dir(folder);
    const QString installed = dir.filePath(QStringLiteral("tavol"));
    const QString download = dir.filePath(QStringLiteral("tavonew"));
    sleep(1000);
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool copied = false;
        if (!QFileInfo(installed).exists() || QFile::remove(installed))
            copied = QFile::copy(download, installed);
        if (copied) {
            QFile::setPermissions(installed, QFile::permissions(download));
            return true;
        }
        sleep(2000);
    }
    return false;
}
