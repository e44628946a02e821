// The payments window and editor driven as a person would, on a copy of the prepared database,
// and the payment printouts: the confirmation and the list, bytes written out by hand.
#include "tests/documents/PrintedDocuments.h"

#include "documents/EdycjaNumeru.h"
#include "lists/NumberEdit.h"
#include "payments/EdycjaPlatnosci.h"
#include "payments/Platnosc.h"
#include "printing/Druk.h"
#include "printing/DrukUstawieniaPod.h"
#include "printing/PrintSettings.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>

namespace {

const QString kTool = QStringLiteral(TAVO_DOCPRINT_TOOL);

QByteArray lines(const QStringList& texts) {
    return printedLines(texts);
}
const QByteArray kH1 = printed::H1;
const QByteArray kH2 = printed::H2;
const QByteArray kH4 = printed::H4;
const QByteArray kH5 = printed::H5;
const QByteArray kAfterH1 = printed::AfterH1;
// The program's page footer, Polish letters stripped.
const QByteArray kFooter =
    kH5 + lines({QString(160, '-')}) + kH5 +
    lines({"Wydrukowano programem Tavo - sprzedaz i fakturowanie, autorzy: zespol Tavo"});

// A description a person might type: Polish letters, a variable mark and a page placeholder.
const QString kTypedDescription = QStringLiteral("Zwrot ~NazwaU [strona] źółć");

} // namespace

class PaymentsTest : public PrintedDocumentsTest {
protected:
    void SetUp() override {
        PrintedDocumentsTest::SetUp();
        ASSERT_TRUE(printToFiles());
        doc = header(kInvoice, klient);
        item(doc, towarA, 2);
        item(doc, towarB, 1); // 300.00 to pay
    }
    int payment(double amount, const QString& description = QStringLiteral("Zaliczka")) {
        return insert("km_rozl", {{"ID", 0},
                                  {"KMDOKH_ID", doc},
                                  {"DATA", QDate(2024, 5, 10).startOfDay()},
                                  {"KWOTA", amount},
                                  {"OPIS", description}});
    }
    Values totals(int id) {
        return row("select winien, ma, saldo, rozl from km_dokh where id = :id", {{"id", id}});
    }
    std::unique_ptr<TPlatnoscF> openWindow(int docId) {
        TCurrentDoc& current = dm->CurrentDoc;
        current.DocId = docId;
        current.DocNumber = docId ? number(docId) : QString();
        current.CustomerName = QStringLiteral("Firma Klient");
        current.SaleDate = QDate(2024, 5, 10);
        auto window = std::make_unique<TPlatnoscF>();
        showWindow(*window);
        return window;
    }
    // Answers the payment editor: types an amount and/or description, then runs an action.
    void answerEditor(std::function<void(TEdycjaPlatnosciF&)> fill, const char* action = "actOK") {
        person.onModal([fill, action](QDialog& dialog) {
            auto& editor = dynamic_cast<TEdycjaPlatnosciF&>(dialog);
            showWindow(editor);
            if (fill)
                fill(editor);
            editor.findChild<QAction*>(QLatin1String(action))->trigger();
            return editor.result();
        });
    }
    void answerCopies(std::optional<int> copies) { person.onModal(copiesAnswer(copies)); }
    ScriptedPerson person;
    int doc = 0;
};

TEST_F(PaymentsTest, ANewPaymentProposesTheRestAndSettlesTheDocument) {
    payment(100);
    auto window = openWindow(doc);
    EXPECT_EQ(window->lblDoZaplaty->text(), "    300,00");
    EXPECT_EQ(window->lblZaplacono->text(), "    100,00");
    EXPECT_EQ(window->lblPozostalo->text(), "    200,00");
    EXPECT_EQ(window->lblDokument->text(), "FV1/05/2024");
    EXPECT_EQ(window->lblDataDokumentu->text(), "10/05/2024");

    QString proposed, description;
    bool dateEnabled = true;
    QDate date;
    answerEditor([&](TEdycjaPlatnosciF& editor) {
        proposed = editor.edKwota->text();
        description = editor.edOpis->text();
        dateEnabled = editor.edData->isEnabled();
        date = editor.edData->date();
    });
    window->actDopisz->trigger();
    EXPECT_EQ(proposed, "200,00");
    EXPECT_EQ(description, "Płatność za FV1/05/2024");
    EXPECT_FALSE(dateEnabled);
    EXPECT_EQ(date, QDate(2024, 5, 10));
    EXPECT_EQ(window->lblPozostalo->text(), "      0,00");
    EXPECT_EQ(window->lblZaplacono->text(), "    300,00");
    EXPECT_EQ(totals(doc).value("ROZL").toString(), "T");
    EXPECT_EQ(count("km_rozl", "kmdokh_id = :d", {{"d", doc}}), 2);
    // Read back: the row shows the number the database gave it.
    EXPECT_EQ(window->ibqRozl->FieldByName("DOKUMENT")->AsString(), "KP2/05/2024");
    EXPECT_EQ(window->ibqRozl->FieldByName("NR")->AsInteger(), 2);
    EXPECT_TRUE(person.messages.empty());

    // Esc is OK: it commits and closes.
    window->actOK->trigger();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(PaymentsTest, EditingKeepsTheNumberAndCancellingChangesNothing) {
    auto window = openWindow(doc);
    answerEditor([](TEdycjaPlatnosciF& editor) { editor.edKwota->setText("120,50"); });
    window->actDopisz->trigger();
    const Values added =
        row("select id, nr, dokument, kwota from km_rozl where kmdokh_id = :d", {{"d", doc}});
    EXPECT_EQ(added.value("KWOTA").toDouble(), 120.5);

    // The just-added row is changed at once: its number stays the database's.
    answerEditor([](TEdycjaPlatnosciF& editor) { editor.edKwota->setText("1 000"); });
    window->actPopraw->trigger();
    Values changed =
        row("select nr, dokument, kwota from km_rozl where id = :id", {{"id", added.value("ID")}});
    EXPECT_EQ(changed.value("NR"), added.value("NR"));
    EXPECT_EQ(changed.value("DOKUMENT"), added.value("DOKUMENT"));
    EXPECT_EQ(changed.value("KWOTA").toDouble(), 1000.0);
    EXPECT_EQ(window->lblPozostalo->text(), "   -700,00");

    answerEditor(
        [](TEdycjaPlatnosciF& editor) {
            editor.edKwota->setText("5");
            editor.reject();
        },
        "actAnuluj");
    window->actPopraw->trigger();
    dm->Ibt.commitRetaining();
    changed = row("select kwota from km_rozl where id = :id", {{"id", added.value("ID")}});
    EXPECT_EQ(changed.value("KWOTA").toDouble(), 1000.0);

    // An amount that is no number is refused in the editor, which stays open.
    person.onModal([](QDialog& dialog) {
        auto& editor = dynamic_cast<TEdycjaPlatnosciF&>(dialog);
        showWindow(editor);
        editor.edKwota->setText("abc");
        editor.actOK->trigger();
        const int first = editor.result();
        editor.reject();
        return first == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    window->actPopraw->trigger();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].text, "'abc' nie jest poprawną liczbą");
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(PaymentsTest, DeletingAsksAndTheDocumentIsNoLongerPaid) {
    payment(300);
    EXPECT_EQ(totals(doc).value("ROZL").toString(), "T");
    auto window = openWindow(doc);
    person.answerYesNo(false);
    window->actUsun->trigger();
    EXPECT_EQ(count("km_rozl", "kmdokh_id = :d", {{"d", doc}}), 1);
    person.answerYesNo(true);
    window->actUsun->trigger();
    EXPECT_EQ(person.questions,
              QStringList({"Usunąć wybraną pozycję?: 300", "Usunąć wybraną pozycję?: 300"}));
    EXPECT_EQ(count("km_rozl", "kmdokh_id = :d", {{"d", doc}}), 0);
    EXPECT_EQ(totals(doc).value("SALDO").toDouble(), 300.0);
    EXPECT_NE(totals(doc).value("ROZL").toString(), "T");
    EXPECT_EQ(window->lblPozostalo->text(), "    300,00");
}

TEST_F(PaymentsTest, ANumberTakenByAnotherPaymentIsRefused) {
    payment(100);
    const int second = payment(50);
    auto window = openWindow(doc);
    ASSERT_TRUE(window->ibqRozl->Locate("ID", second));
    person.onModal([](QDialog& dialog) {
        auto& editor = dynamic_cast<TEdycjaNumeruF&>(dialog);
        EXPECT_EQ(editor.edNumer->value(), 2);
        editor.edNumer->setValue(1);
        return int(QDialog::Accepted);
    });
    window->actZmianaNumeru->trigger();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_TRUE(person.messages[0].text.startsWith(
        "Powtórzony numer dokumentu\r\nBłąd zapytania SQL: \r\n"));
    EXPECT_TRUE(person.messages[0].text.contains("Płatność o podanym numerze już istnieje."));
    EXPECT_EQ(value("select nr from km_rozl where id = :id", {{"id", second}}).toInt(), 2);

    person.onModal([](QDialog& dialog) {
        dynamic_cast<TEdycjaNumeruF&>(dialog).edNumer->setValue(7);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(window->ibqRozl->Locate("ID", second));
    window->actZmianaNumeru->trigger();
    EXPECT_EQ(value("select dokument from km_rozl where id = :id", {{"id", second}}).toString(),
              "KP7/05/2024");
    // The window reloads and stays on the renumbered payment.
    EXPECT_EQ(window->ibqRozl->FieldByName("DOKUMENT")->AsString(), "KP7/05/2024");
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(PaymentsTest, NoPaymentsForAnInternalDocumentOrNoDocument) {
    const int internal = header(kInternal, klient);
    item(internal, towarB, 1);
    auto window = openWindow(internal);
    EXPECT_FALSE(window->CanAddPayments());
    EXPECT_FALSE(window->actDopisz->isEnabled());
    window->actDopisz->trigger();
    EXPECT_EQ(count("km_rozl", "kmdokh_id = :d", {{"d", internal}}), 0);

    auto none = openWindow(0);
    EXPECT_FALSE(none->actDopisz->isEnabled());
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].text, "Nie wybrano dokumentu.");
    EXPECT_TRUE(person.modalTitles.isEmpty());
}

// ---- saving and printing the confirmation ----

TEST_F(PaymentsTest, PrintingFromTheEditorSavesReadsBackThenPrints) {
    payment(100);
    auto window = openWindow(doc);
    answerEditor([](TEdycjaPlatnosciF& editor) { editor.edOpis->setText(kTypedDescription); },
                 "actDrukuj");
    answerCopies(1);
    person.answerSaveFile(home.path("potwierdzenie.txt"));
    window->actDopisz->trigger();
    EXPECT_EQ(person.unexpected, 0);
    EXPECT_TRUE(person.messages.empty());
    const int id =
        value("select id from km_rozl where kmdokh_id = :d and nr = 2", {{"d", doc}}).toInt();
    ASSERT_GT(id, 0);

    // The confirmation, as the template rules compose it, with the number the database gave
    // and the description exactly as typed (Polish letters stripped by the "Brak" setting).
    const QByteArray expected =
        lines({" "}) + kH2 + lines({"Data wystawienia:    10/05/2024 "}) + kH2 +
        lines({"Miejsce wystawienia: Krakow" + QString(29, ' ') + "strona 1 z 1 Orginal/Kopia "}) +
        kH5 + lines({QString(164, '-')}) + kH1 + lines({"KP2/05/2024 "}) + kAfterH1 + kH2 +
        lines({"z dnia: 10/05/2024"}) + lines({" "}) + kH4 + lines({""}) +
        lines({"Wystawiajacy: Sklep Tavo" + QString(41, ' ') + "Platnik: Firma Klient" +
                   QString(18, ' '),
               "Adres       : 30-001 Krakow, Dluga 1/3" + QString(34, ' ') + ": Oddzial Polnoc" +
                   QString(16, ' '),
               "Nip         : PL6760000000" + QString(39, ' ') +
                   "Adres  : 00-950 Warszawa,Prosta 2" + QString(6, ' '),
               "Konto       : 12 3456 7890" + QString(39, ' ') + "NIP    : 5260000000" +
                   QString(20, ' '),
               " "}) +
        kH2 + lines({"  Kwota      Tytulem"}) + kH2 +
        lines({"  200,00     Zwrot ~NazwaU [strona] zolc" + QString(23, ' ') + " "}) + kH2 +
        lines({QString(62, '-')}) + lines({" ", " "}) + kH2 + lines({"        Kwote otrzymal"}) +
        lines({" ", " ", QString(39, '.')}) + kFooter;
    EXPECT_EQ(readFile(home.path("potwierdzenie.txt")).toStdString(), expected.toStdString());

    // tavo-docprint writes the same confirmation.
    const Run run = runTool(kTool, {"--payment", QString::number(id), "--out",
                                    home.path("tool.txt"), "--working-date", "2024-05-10"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readFile(home.path("tool.txt")).toStdString(), expected.toStdString());
}

TEST_F(PaymentsTest, CancelledCopiesSkipOnlyThePrintoutOfTheSavedPayment) {
    // Configuration 504 "T" ticks "Drukuj po wyjsciu" in every editor.
    exec("update or insert into km_conf (id, vc1) values (504, 'T') matching (id)");
    dm->Ibt.commitRetaining();
    auto window = openWindow(doc);
    // The editor: an amount typed, then a click on OK or on "Drukuj"; the copies dialog: Esc.
    const auto typeAndClick = [this](const char* amount, const char* button) {
        person.onModal([amount, button](QDialog& dialog) {
            auto& editor = dynamic_cast<TEdycjaPlatnosciF&>(dialog);
            showWindow(editor);
            EXPECT_TRUE(editor.cbDrukujPoWyjsciu->isChecked());
            editor.edKwota->selectAll();
            QTest::keyClicks(editor.edKwota, QString::fromLatin1(amount));
            QTest::mouseClick(editor.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            return editor.result();
        });
        person.onModal([](QDialog& copies) {
            showWindow(copies);
            QTest::keyClick(&copies, Qt::Key_Escape);
            return copies.result();
        });
    };
    typeAndClick("100", "btnOK");
    window->actDopisz->trigger();
    typeAndClick("50", "btnDrukuj");
    window->actDopisz->trigger();
    dm->Ibt.rollbackRetaining();  // nothing was left pending: both payments are committed
    EXPECT_EQ(count("km_rozl", "kmdokh_id = :d", {{"d", doc}}), 2);
    EXPECT_EQ(window->ibqRozl->RecordCount(), 2);
    EXPECT_EQ(window->ibqRozl->FieldByName("KWOTA")->AsFloat(), 50.0);
    EXPECT_EQ(window->lblPozostalo->text(), "    150,00");
    EXPECT_EQ(person.modalTitles, QStringList({"Platność", "Wydruk", "Platność", "Wydruk"}));
    EXPECT_TRUE(person.fileDialogCaptions.isEmpty());  // nothing printed
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(PaymentsTest, ASaveTheDatabaseRefusesPrintsNothing) {
    exec("alter table km_rozl add constraint ck_test_kwota check (kwota < 100000)");
    auto window = openWindow(doc);
    answerEditor([](TEdycjaPlatnosciF& editor) { editor.edKwota->setText("200000"); }, "actDrukuj");
    window->actDopisz->trigger();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(person.messages[0].text.contains("CK_TEST_KWOTA"))
        << person.messages[0].text.toStdString();
    EXPECT_EQ(person.modalTitles, QStringList{"Platność"}); // no copies asked
    dm->Ibt.commitRetaining();
    EXPECT_EQ(count("km_rozl", "kmdokh_id = :d", {{"d", doc}}), 0);
    EXPECT_EQ(person.unexpected, 0);
}

// ---- the list of payments ----

TEST_F(PaymentsTest, TheListOfPaymentsWithItsSums) {
    payment(100, "Zaliczka");
    payment(200, kTypedDescription);
    const QString rule = QString(78, '-');
    const QByteArray expected =
        lines({"Sklep Tavo Krakow", " "}) + kH4 + lines({"15/05/2024  Krakow      "}) + kH1 +
        lines({"Potwierdzenia wplat"}) + kAfterH1 + lines({" "}) + kH4 + lines({rule}) +
        lines({"| Lp.|   Data    |   Kwota   |   Opis                                        |"}) +
        kH4 + lines({rule}) +
        lines(
            {"|   1| 10/05/2024|     100,00|  Zaliczka                                     |",
             "|   2| 10/05/2024|     200,00|  Zwrot ~NazwaU [strona] zolc                  |", rule,
             "|Z PRZENIESIENIA |       0.00|                                               |", rule,
             "|SUMA STRONY     |     300.00|                                               |", rule,
             "|RAZEM           |     300.00|                                               |", rule,
             " "}) +
        kH2 + lines({QString(64, ' ') + "Strona 1 z 1"});
    const Run run =
        runTool(kTool, {"--payments", QString::number(doc), "--out", home.path("lista.txt"),
                        "--working-date", "2024-05-15", "--footer-off"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readFile(home.path("lista.txt")).toStdString(), expected.toStdString());

    // The window prints the same list (with the program's footer).
    auto window = openWindow(doc);
    dm->SetWorkingDate(QDate(2024, 5, 15));
    answerCopies(1);
    person.answerSaveFile(home.path("okno.txt"));
    window->actDukuj->trigger();
    EXPECT_EQ(readFile(home.path("okno.txt")).toStdString(), (expected + kFooter).toStdString());

    // Missing subjects are failures of their own.
    EXPECT_EQ(runTool(kTool, {"--payments", "999999", "--out", home.path("x.txt")}).exitCode, 1);
    const Run missing = runTool(kTool, {"--payment", "999999", "--out", home.path("x.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Nie znaleziono płatności o identyfikatorze 999999."));
    EXPECT_EQ(
        runTool(kTool, {"--payment", "1", "--doc", "1", "--out", home.path("x.txt")}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(home.path("x.txt")));
}
