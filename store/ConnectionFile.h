#pragma once

#include "store/fb/Connection.h"

// The connection file ("database.inf"): lines name=value, names compared without regard to
// case, other lines ignored, a missing name and an empty value alike.
struct ConnectionFileValues {
    QString userName;
    QString password;
    QString lcCtype;
    QString sqlRoleName;
    QString database;
};

ConnectionFileValues ReadConnectionFile(const QString& path);
ConnectionFileValues ParseConnectionFile(const QString& text);

// The connection parameters the file gives, with the defaults for what it leaves out.
fb::ConnectionParams ConnectionParamsFrom(const ConnectionFileValues& values, const QString& programFolder,
                                          const QString& defaultPassword);

// Writes a connection file readable by its owner only. False when it cannot be written.
bool WriteConnectionFile(const QString& path, const ConnectionFileValues& values);
