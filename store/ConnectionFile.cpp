#include "store/ConnectionFile.h"

#include <QFile>
#include <QSaveFile>

ConnectionFileValues ParseConnectionFile(const QString& text) {
    ConnectionFileValues values;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1);
        if (name == QLatin1String("user_name"))
            values.userName = value;
        else if (name == QLatin1String("password"))
            values.password = value;
        else if (name == QLatin1String("lc_ctype"))
            values.lcCtype = value;
        else if (name == QLatin1String("sql_role_name"))
            values.sqlRoleName = value;
        else if (name == QLatin1String("database"))
            values.database = value;
    }
    return values;
}

ConnectionFileValues ReadConnectionFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseConnectionFile(QString::fromUtf8(file.readAll()));
}

fb::ConnectionParams ConnectionParamsFrom(const ConnectionFileValues& values, const QString& programFolder,
                                          const QString& defaultPassword) {
    fb::ConnectionParams params;
    params.user = values.userName.isEmpty() ? QStringLiteral("SYSDBA") : values.userName;
    params.password = values.password.isEmpty() ? defaultPassword : values.password;
    params.charset = values.lcCtype.isEmpty() ? QStringLiteral("WIN1250") : values.lcCtype;
    params.role = values.sqlRoleName;
    params.database = values.database.isEmpty() ? programFolder + QStringLiteral("tesvan.fdb") : values.database;
    return params;
}

bool WriteConnectionFile(const QString& path, const ConnectionFileValues& values) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The file holds a password: only its owner may read it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray text;
    auto line = [&](const char* name, const QString& value) {
        text += name;
        text += '=';
        text += value.toUtf8();
        text += "\r\n";
    };
    line("user_name", values.userName);
    line("password", values.password);
    line("lc_ctype", values.lcCtype);
    line("sql_role_name", values.sqlRoleName);
    line("database", values.database);
    file.write(text);
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
