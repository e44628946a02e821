/*
 * Implements SerialPort on POSIX termios: it parses mode strings, maps COM names to /dev/ttyS
 * devices, opens a device exclusively and sets it raw. Every write and read is bounded by a
 * deadline derived from SerialTimeouts. Descriptors are non-blocking and VMIN and VTIME are zero,
 * so all waiting goes through poll in waitReady against a steady-clock deadline. open must come
 * before configure, which decides whether writes wait for DSR.
 */
#include "fiscal/SerialPort.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace fiscal {

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock, so a change of the wall-clock time cannot stretch or cut a deadline.
qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

// B0 marks an unsupported rate; ParseLineMode and configure both reject it.
speed_t speedFor(int baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

tcflag_t dataBitsFlag(int bits) {
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// Waits until the descriptor is ready for `events` or the deadline passed.
bool waitReady(int fd, short events, qint64 deadline) {
    // After a signal, poll is retried with the time left recomputed. A deadline already passed
    // fails at once; one equal to now still polls once. A ready descriptor counts only when a
    // wanted event is set, so an error or hang-up alone gives false.
    for (;;) {
        const qint64 left = deadline - nowMs();
        if (left < 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r > 0)
            return (p.revents & events) != 0;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

// Case and blanks around the parts are ignored: " 9600, E ,8,1" gives 9600 baud, parity 'e', 8
// data bits and 1 stop bit. "9600,m,8,1", "9600,n,8" and a rate of 14400 give nothing.
std::optional<LineMode> ParseLineMode(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    LineMode mode;
    bool okBaud = false, okData = false, okStop = false;
    mode.baud = parts[0].trimmed().toInt(&okBaud);
    const QString parity = parts[1].trimmed().toLower();
    mode.dataBits = parts[2].trimmed().toInt(&okData);
    mode.stopBits = parts[3].trimmed().toInt(&okStop);
    if (!okBaud || speedFor(mode.baud) == B0 || !okData || mode.dataBits < 5 ||
        mode.dataBits > 8 || !okStop || (mode.stopBits != 1 && mode.stopBits != 2) ||
        parity.size() != 1 || !QStringLiteral("neo").contains(parity))
        return std::nullopt;
    mode.parity = parity[0].toLatin1();
    return mode;
}

QString DevicePathForPort(const QString& portName) {
    const QString name = portName.trimmed();
    if (name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        // "com3" gives /dev/ttyS2; "COM0" and "COMA" fall through and are returned as they are.
        const int n = name.mid(3).toInt(&ok);
        if (ok && n >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return name;
}

TermiosSerialPort::~TermiosSerialPort() {
    close();
}

int TermiosSerialPort::open(const QString& portName) {
    // Closing first keeps a reopen from leaking the previous descriptor.
    close();
    const QByteArray path = QFile::encodeName(DevicePathForPort(portName));
    if (path.isEmpty())
        return ENOENT;
    // Non-blocking, so the open does not wait on the line and later reads and writes can be
    // bounded by poll.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Exclusive: a second program (or a second window of this one) must not write into a
    // receipt. The lock covers every process of ours; TIOCEXCL keeps out other programs.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere is reported as EBUSY rather than EWOULDBLOCK.
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return error;
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    return 0;
}

// Clears the exclusive-use flag before closing; closing the descriptor also drops the flock.
void TermiosSerialPort::close() {
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

int TermiosSerialPort::configure(const LineMode& mode, bool parityCheck, bool ctsDsrFlow) {
    if (m_fd < 0)
        return EBADF;
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0)
        return errno;
    ::cfmakeraw(&t);
    const speed_t speed = speedFor(mode.baud);
    if (speed == B0)
        return EINVAL;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // Size, stop bits, parity and flow bits are cleared first, so none of the device's earlier
    // settings survive.
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    t.c_cflag |= dataBitsFlag(mode.dataBits) | CLOCAL | CREAD;
    if (mode.stopBits == 2)
        t.c_cflag |= CSTOPB;
    const bool parity = mode.parity == 'e' || mode.parity == 'o';
    if (parity) {
        t.c_cflag |= PARENB;
        if (mode.parity == 'o')
            t.c_cflag |= PARODD;
        if (parityCheck)
            t.c_iflag |= INPCK;
    }
    if (ctsDsrFlow)
        t.c_cflag |= CRTSCTS;
    // With VMIN and VTIME at zero, read returns at once with what is there; the waiting is left to
    // poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0) {
        // A pseudo-terminal refuses parity and hardware flow control as a whole call: the line
        // is then set without them.
        if (errno != EINVAL || !(parity || ctsDsrFlow))
            return errno;
        t.c_cflag &= ~(PARENB | PARODD | CRTSCTS);
        t.c_iflag &= ~INPCK;
        if (::tcsetattr(m_fd, TCSANOW, &t) != 0)
            return errno;
    }
    // DSR has no flow control of its own in termios: writes wait for it themselves, on devices
    // that have modem lines at all.
    int lines = 0;
    // The DSR wait is turned on only when the modem lines can be read.
    m_dsrFlow = ctsDsrFlow && ::ioctl(m_fd, TIOCMGET, &lines) == 0;
    ::tcflush(m_fd, TCIOFLUSH);
    return 0;
}

bool TermiosSerialPort::waitForDsr(qint64 deadline) const {
    for (;;) {
        int lines = 0;
        // A failed query of the lines counts as DSR being present, so a device without modem lines
        // does not block writes.
        if (::ioctl(m_fd, TIOCMGET, &lines) != 0 || (lines & TIOCM_DSR))
            return true;
        if (nowMs() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool TermiosSerialPort::write(const QByteArray& bytes) {
    if (m_fd < 0)
        return false;
    // One deadline covers the whole write, partial writes included. With the defaults, 20 bytes
    // get 20 × 10 + 1000 = 1200 ms; with a writeConstant of 0 they get only 200 ms.
    const qint64 deadline = nowMs() + qint64(m_timeouts.writePerByte) * bytes.size() +
                            m_timeouts.writeConstant;
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (m_dsrFlow && !waitForDsr(deadline))
            return false;
        if (!waitReady(m_fd, POLLOUT, deadline))
            return false;
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

QByteArray TermiosSerialPort::read(int count) {
    QByteArray result;
    if (m_fd < 0 || count <= 0)
        return result;
    const qint64 total =
        nowMs() + qint64(m_timeouts.readPerByte) * count + m_timeouts.readConstant;
    while (result.size() < count) {
        qint64 deadline = total;
        // After the first byte, each wait is also cut to betweenBytes. With the defaults, a read
        // of 10 bytes has 10 × 1 + 500 = 510 ms in all, but ends 10 ms after the bytes pause.
        if (!result.isEmpty())
            deadline = std::min(deadline, nowMs() + m_timeouts.betweenBytes);
        if (!waitReady(m_fd, POLLIN, deadline))
            break;
        char buffer[256];
        const ssize_t n = ::read(m_fd, buffer, std::min<size_t>(sizeof buffer, count - result.size()));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            break;
        }
        // End of file ends the read with what has arrived.
        if (n == 0)
            break;
        result.append(buffer, n);
    }
    return result;
}

void TermiosSerialPort::pause(int milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace fiscal
