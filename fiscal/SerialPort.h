#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The serial line of a fiscal printer: a mode string such as "9600,e,8,1", time-outs in the
// style of the printers' own documentation, and bytes in and out. The drivers talk to the
// SerialPort interface; the program uses TermiosSerialPort, and the frame listing of the
// command-line tool a port that only records.
namespace fiscal {

// Baud rate, parity ('n', 'e', 'o'), data bits and stop bits.
struct LineMode {
    int baud = 9600;
    char parity = 'n';
    int dataBits = 8;
    int stopBits = 1;
};

// "9600,e,8,1" → its mode; nothing when the text is not such a string.
std::optional<LineMode> ParseLineMode(const QString& text);

// Time-outs in milliseconds: between two received bytes; a read of n bytes waits at most
// readPerByte × n + readConstant, a write of n bytes writePerByte × n + writeConstant.
struct SerialTimeouts {
    int betweenBytes = 10;
    int readPerByte = 1;
    int readConstant = 500;
    int writePerByte = 10;
    int writeConstant = 1000;
};

// "COMn" means /dev/ttyS(n-1); anything else is taken as a device path. Blanks around are
// ignored.
QString DevicePathForPort(const QString& portName);

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the device of `portName` exclusively, for reading and writing; returns 0 or the
    // system error number.
    virtual int open(const QString& portName) = 0;
    virtual void close() = 0;
    // Sets the whole line in one step; bytes always pass unchanged (no line editing, no echo,
    // no translation of line ends). `parityCheck`: received bytes are checked against the
    // parity; `ctsDsrFlow`: output waits for CTS and DSR. What
    // the device cannot do (a pseudo-terminal has no parity and no modem lines) is left out
    // rather than refused. Returns 0 or the system error number.
    virtual int configure(const LineMode& mode, bool parityCheck, bool ctsDsrFlow) = 0;
    virtual void setTimeouts(const SerialTimeouts& timeouts) = 0;
    // Writes every byte within the write time-out; false when the port is closed, the device
    // failed or the time ran out.
    virtual bool write(const QByteArray& bytes) = 0;
    // Reads up to `count` bytes within the read time-outs; fewer (or none) when they ran out.
    virtual QByteArray read(int count) = 0;
    // The pauses a protocol asks for between its writes.
    virtual void pause(int milliseconds) = 0;
};

// A serial device of this computer through POSIX termios (also a pseudo-terminal).
class TermiosSerialPort : public SerialPort {
public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    int open(const QString& portName) override;
    void close() override;
    int configure(const LineMode& mode, bool parityCheck, bool ctsDsrFlow) override;
    void setTimeouts(const SerialTimeouts& timeouts) override { m_timeouts = timeouts; }
    bool write(const QByteArray& bytes) override;
    QByteArray read(int count) override;
    void pause(int milliseconds) override;

private:
    bool waitForDsr(qint64 deadline) const;

    int m_fd = -1;
    SerialTimeouts m_timeouts;
    bool m_dsrFlow = false;  // writes wait for DSR
};

} // namespace fiscal
