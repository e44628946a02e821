// libFuzzer target: any bytes as a print template (Windows-1250 text) are composed over a small
// dataset and written out; the engine must neither crash nor misuse memory.
#include "data/CodePages.h"
#include "data/MemoryDataset.h"
#include "printing/Druk.h"
#include "printing/PolishLetters.h"
#include "ui/Interaction.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

// Nobody at the screen: messages are dropped, questions answered no.
class Nobody : public ui::Person {
public:
    bool askYesNo(const QString&, const QString&) override { return false; }
    void showMessage(ui::MessageKind, const QString&, const QString&) override {}
    int runModal(QDialog&) override { return 0; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool openWithAssociatedProgram(const QString&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Nobody nobody;
    ui::setPerson(&nobody);
    MemoryDataset items;
    items.SetName("T");
    items.AddField("LP", FieldType::Integer, 0, "Lp");
    items.AddField("NAZWA", FieldType::Text, 0, "Nazwa");
    items.AddField("KWOTA", FieldType::Float, 0, "Kwota");
    items.AddField("OPIS", FieldType::Memo, 0, "Opis");
    items.AddRow({1, "Kawa", 12.5, "jeden\r\ndwa"});
    items.AddRow({2, "Herbata", -3.25, ""});
    items.AddRow({3, QVariant(), QVariant(), QVariant()});
    items.Open();

    TDrukR engine;
    engine.LinesPerPage = 1 + static_cast<int>(size % 13);
    engine.SummaryMode = static_cast<int>(size % 5) - 1;
    engine.RuleAfterEachRow = size % 2;
    engine.PageTopOff = size % 3;
    engine.FirstPage = 1 + static_cast<int>(size % 3);
    engine.Variables.Set("A", "wartość");
    engine.Variables.Set("Pusta", "");
    engine.Variables.Set("Wiele", "x\r\ny");
    engine.RegisterDataSet(&items);
    engine.Template = printing::splitLines(
        FromWin1250(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    try {
        engine.Compose();
    } catch (const DatasetError&) {
        // A row filter naming no field: the caller's error handling shows it.
    }
    for (int destination = 0; destination < 3; ++destination)
        (void)engine.TextOutput(destination);
    return 0;
}
