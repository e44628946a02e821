#include "operators/UserInf.h"

#include "store/dm1.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

const QLatin1String Key("user_name_def");

bool isKeyLine(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq > 0 && line.left(eq).trimmed().compare(Key, Qt::CaseInsensitive) == 0;
}

QStringList readLines(const QString& path, bool* exists) {
    QFile file(path);
    *exists = file.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

namespace UserInf {

QString FilePath() {
    return TDM::ProgramFolder() + QStringLiteral("user.inf");
}

QString Remembered(const QString& path) {
    bool exists = false;
    for (const QString& line : readLines(path, &exists))
        if (isKeyLine(line))
            return line.mid(line.indexOf(QLatin1Char('=')) + 1);
    return {};
}

bool Remember(const QString& path, const QString& name) {
    bool exists = false;
    QStringList lines = readLines(path, &exists);
    const QString keyLine = Key + QLatin1Char('=') + name;
    bool replaced = false;
    for (QString& line : lines) {
        if (isKeyLine(line)) {
            line = keyLine;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        lines << keyLine;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

} // namespace UserInf
