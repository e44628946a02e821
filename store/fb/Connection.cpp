#include "store/fb/Connection.h"

namespace fb {

using namespace Firebird;

Connection::~Connection() {
    try {
        close();
    } catch (const Error&) {
        // Closing at destruction must not throw; the server cleans up a dropped attachment.
    }
}

QByteArray Connection::buildDpb(bool forCreate, int pageSize, const QString& defaultCharset) const {
    QByteArray result;
    guarded([&](ThrowStatusWrapper& st) {
        IXpbBuilder* dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        auto add = [&](unsigned char tag, const QString& value) {
            if (!value.isEmpty())
                dpb->insertString(&st, tag, value.toUtf8().constData());
        };
        add(isc_dpb_user_name, m_params.user);
        add(isc_dpb_password, m_params.password);
        add(isc_dpb_lc_ctype, m_params.charset.isEmpty() ? "WIN1250" : m_params.charset);
        add(isc_dpb_sql_role_name, m_params.role);
        // Names and messages of the server arrive in UTF-8 only when asked; keep the
        // connection character set for all text.
        dpb->insertInt(&st, isc_dpb_sql_dialect, dialect);
        if (forCreate) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            add(isc_dpb_set_db_charset, defaultCharset);
            dpb->insertInt(&st, isc_dpb_force_write, 0);
        }
        result = QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)),
                            dpb->getBufferLength(&st));
        dpb->dispose();
    });
    return result;
}

void Connection::open() {
    if (m_attachment)
        return;
    m_codec = Codec(m_params.charset);
    const QByteArray dpb = buildDpb(false, 0, {});
    const QByteArray path = m_params.database.toUtf8();
    guarded([&](ThrowStatusWrapper& st) {
        IProvider* provider = master()->getDispatcher();
        try {
            m_attachment = provider->attachDatabase(&st, path.constData(), dpb.size(),
                                                    reinterpret_cast<const unsigned char*>(dpb.constData()));
        } catch (...) {
            provider->release();
            throw;
        }
        provider->release();
    });
}

void Connection::createDatabase(int pageSize, const QString& defaultCharset) {
    close();
    m_codec = Codec(m_params.charset);
    const QByteArray dpb = buildDpb(true, pageSize, defaultCharset);
    const QByteArray path = m_params.database.toUtf8();
    guarded([&](ThrowStatusWrapper& st) {
        IProvider* provider = master()->getDispatcher();
        try {
            m_attachment = provider->createDatabase(&st, path.constData(), dpb.size(),
                                                    reinterpret_cast<const unsigned char*>(dpb.constData()));
        } catch (...) {
            provider->release();
            throw;
        }
        provider->release();
    });
}

void Connection::dropDatabase() {
    if (!m_attachment)
        return;
    const auto listeners = m_listeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->connectionClosing();
    guarded([&](ThrowStatusWrapper& st) { m_attachment->dropDatabase(&st); });
    m_attachment = nullptr;
}

void Connection::addListener(ConnectionListener* listener) {
    m_listeners.push_back(listener);
}

void Connection::removeListener(ConnectionListener* listener) {
    std::erase(m_listeners, listener);
}

void Connection::close() {
    if (!m_attachment)
        return;
    // Statements first (they may hold cursors), then transactions; copy, since listeners may
    // unregister themselves while being told.
    const auto listeners = m_listeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->connectionClosing();
    IAttachment* attachment = m_attachment;
    m_attachment = nullptr;
    guarded([&](ThrowStatusWrapper& st) { attachment->detach(&st); });
}

IAttachment* Connection::attachment() const {
    if (!m_attachment)
        throw Error(QStringLiteral("Brak połączenia z bazą danych"));
    return m_attachment;
}

} // namespace fb
