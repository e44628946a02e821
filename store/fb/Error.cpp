#include "store/fb/Error.h"

namespace fb {

Error::Error(QString message, QString fullText, int sqlCode, QString exceptionName)
    : std::runtime_error(message.toStdString()), m_message(std::move(message)),
      m_fullText(fullText.isEmpty() ? m_message : std::move(fullText)), m_sqlCode(sqlCode),
      m_exceptionName(std::move(exceptionName)) {}

bool Error::isLockConflict() const {
    return m_fullText.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive) ||
           m_fullText.contains(QLatin1String("update conflicts"), Qt::CaseInsensitive);
}

} // namespace fb
