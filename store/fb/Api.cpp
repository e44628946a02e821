#include "store/fb/Api.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <map>

namespace fb {

using namespace Firebird;

IMaster* master() {
    static IMaster* instance = fb_get_master_interface();
    return instance;
}

IUtil* util() {
    static IUtil* instance = master()->getUtilInterface();
    return instance;
}

namespace {

// A user exception's status vector formats as "exception N", "-E_KM", "-message", "-At ...".
// The operator is shown the message lines only.
void splitUserException(const QStringList& lines, QString& name, QString& message) {
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("exception ")))
        return;
    QStringList text;
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.startsWith(QLatin1Char('-')))
            line.remove(0, 1);
        if (i == 1) {
            name = line.trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("At trigger")) ||
            line.startsWith(QLatin1String("At procedure")) ||
            line.startsWith(QLatin1String("At block")) || line.startsWith(QLatin1String("At line")))
            break;
        text << line;
    }
    message = text.join(QLatin1Char('\n'));
}

} // namespace

Error errorFromStatus(const IStatus* status) {
    char buffer[4096];
    util()->formatStatus(buffer, sizeof(buffer), const_cast<IStatus*>(status));
    // The server formats messages in the connection character set of the attachment; the
    // program works in WIN1250 everywhere, which keeps Polish letters of E_KM messages intact.
    static const Codec codec(QStringLiteral("WIN1250"));
    const QString full = codec.decode(buffer, static_cast<qsizetype>(strlen(buffer)));
    QStringList lines = full.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    QString exceptionName;
    QString message;
    splitUserException(lines, exceptionName, message);
    if (exceptionName.isEmpty())
        message = full;

    int sqlCode = 0;
    const intptr_t* errors = status->getErrors();
    if (errors)
        sqlCode = isc_sqlcode(errors);
    return Error(message, full, sqlCode, exceptionName);
}

void guarded(const std::function<void(ThrowStatusWrapper&)>& call) {
    IStatus* raw = master()->getStatus();
    ThrowStatusWrapper status(raw);
    try {
        call(status);
    } catch (const FbException& e) {
        Error error = errorFromStatus(e.getStatus());
        status.dispose();
        throw error;
    }
    status.dispose();
}

Codec::Codec(const QString& firebirdCharset) : m_charset(firebirdCharset.trimmed().toUpper()) {
    if (m_charset.isEmpty() || m_charset == QLatin1String("NONE"))
        m_charset = QStringLiteral("WIN1250");
    if (m_charset.startsWith(QLatin1String("WIN")))
        m_qtName = "windows-" + m_charset.mid(3).toLatin1();
    else if (m_charset == QLatin1String("UTF8") || m_charset == QLatin1String("UNICODE_FSS"))
        m_qtName = "UTF-8";
    else if (m_charset.startsWith(QLatin1String("ISO8859_")))
        m_qtName = "ISO-8859-" + m_charset.mid(8).toLatin1();
    else if (m_charset.startsWith(QLatin1String("DOS")))
        m_qtName = "IBM" + m_charset.mid(3).toLatin1();
    else
        m_qtName = m_charset.toLatin1();
}

namespace {

// The converter of a code page, opened once a thread and reset before each use: opening one
// costs far more than converting a field, and every text field of every fetched row is one.
template <typename Converter>
Converter& converterFor(const QByteArray& name) {
    thread_local std::map<QByteArray, Converter> converters;
    auto found = converters.find(name);
    if (found == converters.end())
        found = converters.try_emplace(name, name.constData()).first;
    found->second.resetState();
    return found->second;
}

} // namespace

QString Codec::decode(const char* data, qsizetype size) const {
    QStringDecoder& decoder = converterFor<QStringDecoder>(m_qtName);
    if (!decoder.isValid())
        return QString::fromLatin1(data, size);
    return decoder.decode(QByteArrayView(data, size));
}

QByteArray Codec::encode(const QString& text) const {
    QStringEncoder& encoder = converterFor<QStringEncoder>(m_qtName);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

} // namespace fb
