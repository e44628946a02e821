#pragma once

#include <QByteArray>

// Bytes as the tests write them: "1B 20 39 30", pairs of hex digits with spaces between.
inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
