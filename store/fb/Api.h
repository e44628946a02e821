#pragma once

#include "store/fb/Error.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <functional>

namespace fb {

// Access to the client library's master interface and the conversion of its failures.
Firebird::IMaster* master();
Firebird::IUtil* util();

// Runs `call` with a throwing status wrapper and turns a Firebird failure into fb::Error.
void guarded(const std::function<void(Firebird::ThrowStatusWrapper&)>& call);

// Builds the error of a failed status vector.
Error errorFromStatus(const Firebird::IStatus* status);

// Text conversion for one connection character set (WIN1250, UTF8, ...).
class Codec {
public:
    explicit Codec(const QString& firebirdCharset = QStringLiteral("WIN1250"));

    QString decode(const char* data, qsizetype size) const;
    QString decode(const QByteArray& bytes) const { return decode(bytes.constData(), bytes.size()); }
    QByteArray encode(const QString& text) const;
    const QString& charsetName() const { return m_charset; }

private:
    QString m_charset;
    QByteArray m_qtName;
};

} // namespace fb
