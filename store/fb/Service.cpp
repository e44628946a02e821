#include "store/fb/Service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace fb {

using namespace Firebird;

Service::Service(ConnectionParams params) : m_params(std::move(params)) {}

std::pair<QString, QString> Service::splitServer(const QString& database) {
    // A drive letter ("C:\...") is not a host; a host name is longer than one character.
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon > 1)
        return {database.left(colon), database.mid(colon + 1)};
    return {QString(), database};
}

namespace {

QByteArray startBuffer(const std::function<void(ThrowStatusWrapper&, IXpbBuilder*)>& fill) {
    QByteArray result;
    guarded([&](ThrowStatusWrapper& st) {
        IXpbBuilder* spb = util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        try {
            fill(st, spb);
            result = QByteArray(reinterpret_cast<const char*>(spb->getBuffer(&st)),
                                spb->getBufferLength(&st));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
    });
    return result;
}

// The threads of this process (listed by Linux; elsewhere none are seen).
QStringList processThreads() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The embedded engine runs a service on a thread of its own. That thread lives on a moment after
// the service has reported its end, and the engine's own shutdown does not wait for it then:
// a program that ends in that moment unloads the engine under the thread and crashes. The
// threads that starting the service brought into this process are awaited when this object
// goes, after the service has been closed.
class EngineServiceThread {
public:
    explicit EngineServiceThread(bool inThisProcess)
        : m_inThisProcess(inThisProcess), m_before(inThisProcess ? processThreads() : QStringList()) {}
    EngineServiceThread(const EngineServiceThread&) = delete;
    EngineServiceThread& operator=(const EngineServiceThread&) = delete;

    // Right after the start of the service (whether it succeeded or not); only the first call
    // counts.
    void started() {
        if (!m_inThisProcess || m_recorded)
            return;
        m_recorded = true;
        for (const QString& thread : processThreads())
            if (!m_before.contains(thread))
                m_started << thread;
    }

    ~EngineServiceThread() {
        QElapsedTimer waited;
        waited.start();
        for (const QString& thread : std::as_const(m_started))
            while (QFileInfo::exists(QStringLiteral("/proc/self/task/") + thread) && waited.elapsed() < 10000)
                QThread::msleep(2);
    }

private:
    bool m_inThisProcess;
    bool m_recorded = false;
    QStringList m_before;
    QStringList m_started;
};

// Hands each line of the service's output to `onLine` until the output ends. A failure the
// service reports, also after its last line, throws.
void readLines(ThrowStatusWrapper& st, IService* service, const LineHandler& onLine) {
    const unsigned char request[] = {isc_info_svc_line};
    unsigned char response[16384];
    bool more = true;
    while (more) {
        service->query(&st, 0, nullptr, sizeof(request), request, sizeof(response), response);
        const unsigned char* p = response;
        const unsigned char* end = response + sizeof(response);
        more = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item != isc_info_svc_line)
                break;
            const int length = isc_vax_integer(reinterpret_cast<const char*>(p), 2);
            p += 2;
            if (length == 0)
                break;
            more = true;
            if (onLine)
                onLine(QString::fromUtf8(reinterpret_cast<const char*>(p), length));
            p += length;
        }
    }
}

} // namespace

void Service::backup(const QString& backupFile, const LineHandler& onLine) const {
    const QString path = splitServer(m_params.database).second;
    run(startBuffer([&](ThrowStatusWrapper& st, IXpbBuilder* spb) {
            spb->insertTag(&st, isc_action_svc_backup);
            spb->insertString(&st, isc_spb_dbname, path.toUtf8().constData());
            spb->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
            spb->insertInt(&st, isc_spb_options, isc_spb_bkp_ignore_limbo);
            spb->insertTag(&st, isc_spb_verbose);
        }),
        onLine);
}

void Service::restore(const QString& backupFile, bool replace, const LineHandler& onLine) const {
    const QString path = splitServer(m_params.database).second;
    // gbak does not fail on a backup file that ends early: it asks on the server's console for
    // the next volume, gets no answer and stops without an error status. Only its closing line
    // shows that the whole backup went in.
    bool finished = false;
    run(startBuffer([&](ThrowStatusWrapper& st, IXpbBuilder* spb) {
            spb->insertTag(&st, isc_action_svc_restore);
            spb->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
            spb->insertString(&st, isc_spb_dbname, path.toUtf8().constData());
            spb->insertInt(&st, isc_spb_options,
                           (replace ? isc_spb_res_replace : isc_spb_res_create) | isc_spb_res_use_all_space);
            spb->insertTag(&st, isc_spb_verbose);
        }),
        [&](const QString& line) {
            if (line.contains(QLatin1String("finishing, closing, and going home")))
                finished = true;
            if (onLine)
                onLine(line);
        });
    if (!finished)
        throw Error(QStringLiteral("Archiwum \"%1\" jest niekompletne: przywracanie nie zostało dokończone.")
                        .arg(backupFile));
}

void Service::run(const QByteArray& start, const LineHandler& onLine) const {
    const QString host = splitServer(m_params.database).first;
    const QByteArray serviceName =
        (host.isEmpty() ? QStringLiteral("service_mgr") : host + QStringLiteral(":service_mgr")).toUtf8();
    guarded([&](ThrowStatusWrapper& st) {
        IXpbBuilder* attach = util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        attach->insertString(&st, isc_spb_user_name, m_params.user.toUtf8().constData());
        if (!m_params.password.isEmpty())
            attach->insertString(&st, isc_spb_password, m_params.password.toUtf8().constData());
        IProvider* provider = master()->getDispatcher();
        IService* service = nullptr;
        try {
            service = provider->attachServiceManager(&st, serviceName.constData(),
                                                     attach->getBufferLength(&st),
                                                     attach->getBuffer(&st));
        } catch (...) {
            attach->dispose();
            provider->release();
            throw;
        }
        attach->dispose();
        provider->release();

        // Left last: awaits the engine's thread after the service is closed, also on a failure.
        EngineServiceThread engineThread(host.isEmpty());
        try {
            service->start(&st, static_cast<unsigned>(start.size()),
                           reinterpret_cast<const unsigned char*>(start.constData()));
            engineThread.started();
            readLines(st, service, onLine);
            service->detach(&st);  // releases the interface
        } catch (...) {
            engineThread.started();  // when the start itself failed
            CheckStatusWrapper quiet(master()->getStatus());
            service->detach(&quiet);
            if (quiet.getState() & IStatus::STATE_ERRORS)
                service->release();
            quiet.dispose();
            throw;
        }
    });
}

} // namespace fb
