#pragma once

#include "fiscal/SerialPort.h"

#include <QList>

namespace fiscal {

// A port without a device: it keeps every write, answers every read with `answer` and does not
// wait for pauses. It lists what a receipt would send (tavo-fiscal frames).
class RecordingPort : public SerialPort {
public:
    explicit RecordingPort(QByteArray answer = QByteArray(1, 0x06)) : m_answer(std::move(answer)) {}

    QList<QByteArray> writes;

    int open(const QString&) override {
        m_open = true;
        return 0;
    }
    void close() override { m_open = false; }
    int configure(const LineMode&, bool, bool) override { return 0; }
    void setTimeouts(const SerialTimeouts&) override {}
    bool write(const QByteArray& bytes) override {
        if (!m_open)
            return false;
        writes << bytes;
        return true;
    }
    QByteArray read(int count) override { return m_answer.left(count); }
    void pause(int) override {}

private:
    QByteArray m_answer;
    bool m_open = false;
};

} // namespace fiscal
