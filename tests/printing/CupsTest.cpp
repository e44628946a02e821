// Printing to a real CUPS queue: scripts/services starts cupsd with the raw queue TavoCapture,
// whose backend copies each job into a folder.
#include "printing/CupsPrinter.h"
#include "printing/Druk.h"
#include "tests/support/ScriptedPerson.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kQueue = QStringLiteral("TavoCapture");

QString captureDir() {
    const QString dir = qEnvironmentVariable("TAVO_CUPS_CAPTURE_DIR");
    return dir.isEmpty() ? QStringLiteral("/var/spool/tavo-capture") : dir;
}

QSet<QString> jobFiles() {
    const QStringList files = QDir(captureDir()).entryList({"job-*.bin"}, QDir::Files);
    return QSet<QString>(files.begin(), files.end());
}

// The bytes of the first job after `before` that is a PDF or not, as asked (the two tests may
// run at the same time), or nothing within the time allowed.
QByteArray nextJob(const QSet<QString>& before, bool pdf) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        for (const QString& name : jobFiles()) {
            if (before.contains(name))
                continue;
            QFile file(QDir(captureDir()).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (bytes.startsWith("%PDF") == pdf)
                return bytes;
        }
        QThread::msleep(100);
    }
    return {};
}

class CupsQueue : public ::testing::Test {
protected:
    void SetUp() override {
        if (!printing::printerNames().contains(kQueue) || !QDir(captureDir()).exists())
            GTEST_SKIP() << "no CUPS queue " << kQueue.toStdString()
                         << " (scripts/services start creates it)";
    }

    void compose(TDrukR& engine) {
        engine.PrinterName = kQueue;
        engine.Destination = PrintDestination::Printer;
        engine.PolishLetters = 2;
        engine.FooterText = "Stopka wydruku";
        engine.SetJobTitle("Test drukarki");
        engine.Template = {"<tresc>", "<h1>Faktura testowa", "<h5>Zażółć gęślą jaźń", "Strona [strona] z [stronaz]",
                           "<\\tresc>"};
        engine.Compose();
    }
};

} // namespace

TEST_F(CupsQueue, ARawJobArrivesAsThePrinterBytes) {
    ScriptedPerson person;
    TDrukR engine;
    compose(engine);
    const QSet<QString> before = jobFiles();
    ASSERT_TRUE(engine.PrintOut()) << person.messageTexts().join('\n').toStdString();
    const QByteArray job = nextJob(before, false);
    EXPECT_EQ(job, engine.TextOutput(PrintDestination::Printer));
    EXPECT_TRUE(job.endsWith("\x1B\x4A\xD8"));
    EXPECT_TRUE(person.messages.empty());
}

TEST_F(CupsQueue, AGraphicJobArrivesAsAPdfWithTheLines) {
    ScriptedPerson person;
    TDrukR engine;
    engine.OutputKind = PrintOutputKind::Graphic;
    compose(engine);
    const QSet<QString> before = jobFiles();
    ASSERT_TRUE(engine.PrintOut()) << person.messageTexts().join('\n').toStdString();
    const QByteArray job = nextJob(before, true);
    ASSERT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", "-", "-"});
    ASSERT_TRUE(pdftotext.waitForStarted());
    pdftotext.write(job);
    pdftotext.closeWriteChannel();
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Faktura testowa")) << text.toStdString();
    EXPECT_TRUE(text.contains("Zażółć gęślą jaźń")) << text.toStdString();
    EXPECT_TRUE(text.contains("Strona 1 z 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Stopka wydruku")) << text.toStdString();
}
