#pragma once

#include <QString>

#include <stdexcept>

namespace fb {

// The one error type of the database layer. `message()` is the server's text as the operator
// should see it; for the user exception E_KM it is the Polish message the trigger raised.
class Error : public std::runtime_error {
public:
    Error(QString message, QString fullText = {}, int sqlCode = 0, QString exceptionName = {});

    const QString& message() const { return m_message; }
    // The whole status text as the server formatted it (every line).
    const QString& fullText() const { return m_fullText; }
    int sqlCode() const { return m_sqlCode; }
    // Name of the user exception that was raised ("E_KM"), empty for other errors.
    const QString& exceptionName() const { return m_exceptionName; }
    bool isUserException() const { return !m_exceptionName.isEmpty(); }
    bool isLockConflict() const;

private:
    QString m_message;
    QString m_fullText;
    int m_sqlCode;
    QString m_exceptionName;
};

} // namespace fb
