// The settings window: the page tree, every setting loaded and saved again, the files it opens
// and the working date dialog.
#include "settings/Konfiguracja.h"
#include "documents/DokumentWybor.h"
#include "masterdata/Slownik.h"
#include "printing/DrukUstawienia.h"
#include "reports/PaymentDemand.h"
#include "settings/DlgData.h"
#include "settings/PageTree.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// PageParents turns each page's level hint into the index of its parent page, or -1 for a top
// page. A hint that is empty, not a whole number, or more than one level deeper than the page
// before counts as level 0, and so does any hint on the first page.
TEST(SettingsPageTree, LevelsGiveParents) {
    struct Case {
        QStringList hints;
        QVector<int> parents;
    };
    // Second case traced: "" is level 0; "1" hangs under page 0; both "2"s hang under page 1; the
    // next "1" goes back to page 0; "0" is top again. In the third case "2" follows a level-0
    // page, so it is too deep and becomes 0; "x" is 0; "1" then hangs under the "x" page at index
    // 2.
    const Case cases[] = {
        {{"0", "1", "0", "0"}, {-1, 0, -1, -1}},
        {{"", "1", "2", "2", "1", "0"}, {-1, 0, 1, 1, 0, -1}},
        {{"0", "2", "x", "1", "1.5"}, {-1, -1, -1, 2, -1}}, // too deep or not a whole number: 0
        {{"1", "0", "1", "2", "0"}, {-1, -1, 1, 2, -1}},    // the first page cannot be deeper
    };
    // The joined hints go into the failure message, so a failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(PageParents(c.hints), c.parents) << c.hints.join(',').toStdString();
}

// Writes settings straight into km_conf or the local settings, then reads and drives the window's
// controls through its id-to-widget maps.
class KonfiguracjaTest : public MasterDataTest {
protected:
    // "update or insert ... matching (id)" replaces any existing row with the same id. A null
    // QString, such as an omitted argument, is bound as SQL NULL rather than an empty string, so a
    // flag row keeps vc empty.
    void write(int id, const QString& vc, const QString& vc1 = {}, int vi = 0) {
        exec(QStringLiteral(
                 "update or insert into km_conf (id, vc, vc1, vi) values (:id, :vc, :vc1, :vi) "
                 "matching (id)"),
             {{"id", id},
              {"vc", vc.isNull() ? QVariant() : QVariant(vc)},
              {"vc1", vc1.isNull() ? QVariant() : QVariant(vc1)},
              {"vi", vi}});
    }
    // kind picks which field of the value is stored; the calls below pair KindVi with vi, KindVc
    // with vc and KindVc1 with vc1.
    void writeLocal(const QString& name, const TAppParam& value, int kind) {
        dm->WriteLocalParam(name, value, kind);
    }
    // A text setting is shown either in a line edit or in a combo box; for a combo the visible
    // current text is returned.
    static QString text(TFKonfiguracja& window, int id) {
        QWidget* control = window.TextControls.value(id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            return edit->text();
        return qobject_cast<QComboBox*>(control)->currentText();
    }
    // Buttons are found by object name and clicked, so the same slot runs as for a mouse click.
    static void click(TFKonfiguracja& window, const char* button) {
        window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    // For a combo box the edit text is set, not a list entry chosen, so values that are not in the
    // list can be entered.
    static void setText(TFKonfiguracja& window, int id, const QString& value) {
        QWidget* control = window.TextControls.value(id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(value);
        else
            qobject_cast<QComboBox*>(control)->setEditText(value);
    }
};

// Ids of settings kept in the vc column and shown as text.
const int TextIds[] = {411, 412, 416, 417, 413, 414, 444, 432, 433, 434, 435,
                       436, 437, 438, 439, 440, 441, 442, 443, 500, 501, 503};
// Ids of "T"/"N" settings kept in vc1 and shown as check boxes.
const int FlagIds[] = {415, 506, 507, 509, 660, 514, 502, 504, 650};

TEST_F(KonfiguracjaTest, PagesFormATreeAndANodeShowsItsPage) {
    TFKonfiguracja window;
    // The tree is expected to have six top-level pages.
    ASSERT_EQ(window.tvStrony->topLevelItemCount(), 6);
    QStringList top;
    for (int i = 0; i < window.tvStrony->topLevelItemCount(); ++i)
        top << window.tvStrony->topLevelItem(i)->text(0);
    EXPECT_EQ(top, (QStringList{"Dane podstawowe", "Podstawowa", "Sprzedaż", "Fiskalizacja",
                                "Aktualizacje", "Płatności"}));
    // Only the first top page has a child, and that page starts expanded.
    QTreeWidgetItem* basic = window.tvStrony->topLevelItem(0);
    ASSERT_EQ(basic->childCount(), 1);
    EXPECT_EQ(basic->child(0)->text(0), QStringLiteral("Adres"));
    EXPECT_TRUE(basic->isExpanded());
    // Choosing a tree node switches the stacked widget to the page of that node.
    window.tvStrony->setCurrentItem(basic->child(0));
    EXPECT_EQ(window.pcStrony->currentWidget()->objectName(), QStringLiteral("tsAdres"));
    // ShowPage goes the other way: it takes a page's object name and selects the matching tree
    // node as well.
    window.ShowPage(QStringLiteral("tsFiskalizacja"));
    EXPECT_EQ(window.tvStrony->currentItem()->text(0), QStringLiteral("Fiskalizacja"));
    EXPECT_EQ(window.pcStrony->currentWidget()->objectName(), QStringLiteral("tsFiskalizacja"));
}

TEST_F(KonfiguracjaTest, EverySettingIsShownAsStoredAndStoredAsShown) {
    // Each text setting is stored as "w<id>". For 417 and 503 the value is cut to 2 characters, so
    // 417 stores "w4"; the other values have 4 characters and stay whole under the 50 limit.
    for (int id : TextIds)
        write(id, QStringLiteral("w%1").arg(id).left(id == 417 || id == 503 ? 2 : 50));
    // Flags go into vc1 with vc left NULL.
    write(415, {}, QStringLiteral("T"));
    write(506, {}, QStringLiteral("N"));
    write(507, {}, QStringLiteral("T"));
    write(509, {}, QStringLiteral("x")); // not "T": not ticked
    write(660, {}, QStringLiteral("T"));
    write(514, {}, QStringLiteral("T"));
    write(502, {}, QStringLiteral("T"));
    write(650, {}, QStringLiteral("N"));
    // 505 and 513 are kept as integers in vi and shown as radio buttons: 505 = 2 shows
    // rbNMiesieczna and 513 = 1 shows rbNrRok.
    write(505, {}, {}, 2);
    write(513, {}, {}, 1);
    // Local (per-workstation) settings. FISKTYP 2 is expected to show "ELZAB".
    TAppParam local;
    local.vi = 2;
    writeLocal("FISKTYP", local, KindVi);
    // The port is written under a lower-case name and padded with spaces, yet it is shown as
    // "COM7". Names therefore match whatever their case, and the value is trimmed.
    local.vc = QStringLiteral(" COM7 ");
    writeLocal("fiskport", local, KindVc);
    local.vc1 = QStringLiteral("T");
    writeLocal("FISKWYJSC", local, KindVc1);

    TFKonfiguracja window;
    showWindow(window);
    for (int id : TextIds)
        EXPECT_EQ(text(window, id),
                  QStringLiteral("w%1").arg(id).left(id == 417 || id == 503 ? 2 : 50))
            << id;
    // Only "T" ticks a box here. 504 has no row and 650 holds "N", so both stay unticked; 415 is
    // handled differently, as the next test shows.
    const QHash<int, bool> ticked = {{415, true},  {506, false}, {507, true},
                                     {509, false}, {660, true},  {514, true},
                                     {502, true},  {504, false}, {650, false}};
    for (int id : FlagIds)
        EXPECT_EQ(window.FlagControls.value(id)->isChecked(), ticked.value(id)) << id;
    EXPECT_FALSE(window.FlagControls.value(514)->isVisible()); // kept, never shown
    EXPECT_TRUE(window.rbNMiesieczna->isChecked());
    EXPECT_TRUE(window.rbNrRok->isChecked());
    // The fiscal type combo index matches the stored vi. Saving index 1 stores 1 and shows
    // "POSNET".
    EXPECT_EQ(window.cbFiskTyp->currentText(), QStringLiteral("ELZAB"));
    EXPECT_EQ(window.cbFiskPort->currentText(), QStringLiteral("COM7"));
    EXPECT_TRUE(window.cbFiskWyjsc->isChecked());

    // Every control changed, then saved.
    for (int id : TextIds)
        setText(window, id, QStringLiteral("n%1\"").arg(id).left(id == 417 || id == 503 ? 2 : 50));
    // Every flag is inverted so that each one must be written back.
    for (int id : FlagIds)
        window.FlagControls.value(id)->setChecked(!ticked.value(id));
    window.rbNRoczna->setChecked(true);
    window.rbNrMM->setChecked(true);
    window.cbFiskTyp->setCurrentIndex(1);
    // COM11 is picked from the port list, so it is one of the offered ports.
    window.cbFiskPort->setCurrentIndex(window.cbFiskPort->findText(QStringLiteral("COM11")));
    window.cbFiskWyjsc->setChecked(false);
    // ScriptedPerson records every message; the save must produce none.
    ScriptedPerson person;
    window.actSaveall->trigger();
    EXPECT_TRUE(person.messages.empty()) << person.messageTexts().join('\n').toStdString();
    EXPECT_TRUE(window.isVisible()); // "Zapisz ustawienia" stays open

    // The stored values must equal what was typed, quote included.
    for (int id : TextIds)
        EXPECT_EQ(dm->ReadParam(id).vc,
                  QStringLiteral("n%1\"").arg(id).left(id == 417 || id == 503 ? 2 : 50))
            << id;
    // Each flag ends up as the opposite of its first state; 504, which had no row, now stores "T".
    for (int id : FlagIds)
        EXPECT_EQ(dm->ReadParam(id).vc1,
                  ticked.value(id) ? QStringLiteral("N") : QStringLiteral("T"))
            << id;
    // rbNRoczna is saved as 505 = 1 and rbNrMM as 513 = 0.
    EXPECT_EQ(dm->ReadParam(505).vi, 1);
    EXPECT_EQ(dm->ReadParam(513).vi, 0);
    EXPECT_EQ(dm->ReadLocalParam("FISKTYP").vi, 1);
    // The value is read back under the upper-case name, although the test first wrote it as
    // "fiskport".
    EXPECT_EQ(dm->ReadLocalParam("FISKPORT").vc, QStringLiteral("COM11"));
    EXPECT_EQ(dm->ReadLocalParam("FISKWYJSC").vc1, QStringLiteral("N"));
    // The seller's data is read again for the printouts.
    EXPECT_EQ(dm->SellerData.FullName, QStringLiteral("n412\""));
    // The full tax number is the 417 prefix "n4" followed by the 413 value "n413\"".
    EXPECT_EQ(dm->SellerData.FullTaxNumber, QStringLiteral("n4n413\""));

    // A second window shows what was stored.
    TFKonfiguracja again;
    showWindow(again);
    // Setting 436 stands in for the text settings, and the radio buttons and fiscal type are
    // checked again.
    EXPECT_EQ(text(again, 436), QStringLiteral("n436\""));
    EXPECT_TRUE(again.rbNRoczna->isChecked());
    EXPECT_TRUE(again.rbNrMM->isChecked());
    EXPECT_EQ(again.cbFiskTyp->currentText(), QStringLiteral("POSNET"));
}

TEST_F(KonfiguracjaTest, TheVatPayerIsTickedUnlessStoredAsNotAPayer) {
    // The program takes everything but "N" for a payer; the window shows it the same way.
    struct Case {
        const char* stored; // nullptr: no row
        bool ticked;
    };
    // Only "N" unticks the box. A missing row, an empty value or "x" all show as a payer.
    const Case cases[] = {{nullptr, true}, {"", true}, {"T", true}, {"x", true}, {"N", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no row");
        // The row is deleted before each case so the previous case's saved value does not carry
        // over.
        exec("delete from km_conf where id = 415");
        if (c.stored)
            write(415, {}, QString::fromLatin1(c.stored));
        TFKonfiguracja window;
        showWindow(window);
        EXPECT_EQ(window.FlagControls.value(415)->isChecked(), c.ticked);
        // Pressing OK normalises the stored value: "", "x" or no row all end up as "T".
        click(window, "btnZatwierdz");
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(dm->ReadParam(415).vc1, c.ticked ? QStringLiteral("T") : QStringLiteral("N"));
    }
}

TEST_F(KonfiguracjaTest, ANewFirmEnteringItsDataStaysAVatPayer) {
    // The fixture's database was made by "tavo-db create" and "upgrade".
    EXPECT_EQ(dm->ReadParam(415).vc1, QStringLiteral("T"));
    ScriptedPerson person;
    TFKonfiguracja window;
    showWindow(window);
    // The name is typed key by key, the way a user enters it, into the control saved as setting
    // 412.
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("edNazwaPel"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Hurtownia Zorza"));
    click(window, "btnZatwierdz");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(dm->ReadParam(412).vc, QStringLiteral("Hurtownia Zorza"));
    EXPECT_EQ(dm->ReadParam(415).vc1, QStringLiteral("T"));
    // After the save, the sale document choice must still offer the VAT invoice.
    TDokumentWyborF sale; // "Sprzedaż"
    showWindow(sale);
    EXPECT_TRUE(sale.Captions().contains(QStringLiteral("FV - Faktura VAT")))
        << sale.Captions().join(", ").toStdString();
    EXPECT_TRUE(person.messages.empty()) << person.messageTexts().join('\n').toStdString();
}

TEST_F(KonfiguracjaTest, UnknownPortsEmptySymbolsAndMissingRowsHaveTheirDefaults) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A port missing from the offered list, such as COM12, or an empty one falls back to COM1. A
    // device path is trimmed and kept as it is.
    const Case ports[] = {
        {"COM12", "COM1"},
        {"", "COM1"},
        {"COM3", "COM3"},
        // A device path is kept, whether the adapter is plugged in at the moment or not.
        {"/dev/ttyNIE", "/dev/ttyNIE"},
        {" /dev/serial/by-id/usb-Posnet_Thermal_HS-if00-port0 ",
         "/dev/serial/by-id/usb-Posnet_Thermal_HS-if00-port0"}};
    for (const Case& c : ports) {
        TAppParam local;
        local.vc = QString::fromLatin1(c.stored);
        writeLocal("FISKPORT", local, KindVc);
        // A symbol that is only spaces counts as empty; it is shown and saved as "KP".
        write(503, QStringLiteral("  "));
        TFKonfiguracja window;
        showWindow(window);
        EXPECT_EQ(window.cbFiskPort->currentText(), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(window.edKP->text(), QStringLiteral("KP"));
        EXPECT_TRUE(window.FlagControls.value(650)->isChecked()); // never stored: the check is on
        // With no 505 row the yearly button is chosen and saved as 1. With no 513 row rbNrMM is
        // chosen, and with no FISKTYP "BRAK" is shown.
        EXPECT_TRUE(window.rbNRoczna->isChecked());
        EXPECT_TRUE(window.rbNrMM->isChecked());
        EXPECT_EQ(window.cbFiskTyp->currentText(), QStringLiteral("BRAK"));
        window.actZatwierdz->trigger();
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(dm->ReadLocalParam("FISKPORT").vc, QString::fromLatin1(c.shown));
        EXPECT_EQ(dm->ReadParam(503).vc, QStringLiteral("KP"));
        EXPECT_EQ(dm->ReadParam(650).vc1, QStringLiteral("T"));
        EXPECT_EQ(dm->ReadParam(505).vi, 1);
    }
    // The first eleven offered ports run from COM1 to COM11, which is why COM12 is not among them.
    EXPECT_TRUE(TFKonfiguracja::PortNames().startsWith(QStringLiteral("COM1")));
    EXPECT_EQ(TFKonfiguracja::PortNames().mid(0, 11).last(), QStringLiteral("COM11"));
}

TEST_F(KonfiguracjaTest, AFailedWriteOfTheLocalSettingsIsSaidAndTheWindowStaysOpen) {
    // A folder that is really a file: nobody can write there, not even root.
    QFile file(home.path("zajete"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = home.path("zajete/tavol.ini");
    dm->SetLocalSettingsPath(path);
    TFKonfiguracja window;
    showWindow(window);
    // A changed fiscal type gives the OK button a local setting to write.
    window.cbFiskTyp->setCurrentIndex(1);
    ScriptedPerson person;
    click(window, "btnZatwierdz");
    ASSERT_EQ(person.messages.size(), 1u) << person.messageTexts().join('\n').toStdString();
    // The message names the path, then a CR LF, then further text.
    EXPECT_TRUE(person.messages[0].text.startsWith(QStringLiteral("Błąd zapisu: ") + path + "\r\n"))
        << person.messages[0].text.toStdString();
    EXPECT_TRUE(window.isVisible());
    // The failed write keeps the dialog open and not accepted.
    EXPECT_NE(window.result(), QDialog::Accepted);
}

TEST_F(KonfiguracjaTest, TheLocalSettingsAreWrittenWholeWithTheOtherSections) {
    // Sections that the window does not own are written into the local settings file before it
    // opens.
    QFile file(home.path("tavol.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEFAULTS]\npassword=tajne\n\n[KSEFZWOLNIENIE]\nvc=art. 43 ust. 1 pkt 2\n");
    file.close();
    TFKonfiguracja window;
    showWindow(window);
    window.cbFiskTyp->setCurrentIndex(2);
    ScriptedPerson person;
    click(window, "btnZatwierdz");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The new fiscal type is stored while the password and the other section survive the rewrite.
    EXPECT_EQ(dm->ReadLocalParam("FISKTYP").vi, 2);
    EXPECT_EQ(dm->DefaultPassword(), QStringLiteral("tajne"));
    EXPECT_EQ(dm->ReadLocalParam("KSEFZWOLNIENIE").vc, QStringLiteral("art. 43 ust. 1 pkt 2"));
    // Written through a file of its own that took the old one's place: nothing else is left.
    EXPECT_EQ(QDir(home.path()).entryList({"tavol.ini*"}, QDir::Files | QDir::Hidden),
              QStringList{"tavol.ini"});
}

TEST_F(KonfiguracjaTest, AfterAFailedLoadTheWindowCannotSave) {
    struct Case {
        const char* name;
        std::function<void()> breakLoading;
    };
    const QList<Case> cases = {
        {"local settings unreadable",
         [&] {
             // A folder where the file should be cannot be read, not even by root.
             ASSERT_TRUE(QDir().mkpath(home.path("ustawienia")));
             // The settings path points at a folder, so reading it as a file fails.
             dm->SetLocalSettingsPath(home.path("ustawienia"));
         }},
        {"configuration unreadable",
         [&] {
             // The path set by the previous case is cleared so that only the configuration rows
             // fail in this case.
             dm->SetLocalSettingsPath({});
             // Every stored row fails to read; writing would still work.
             exec("alter table km_conf add nieczytelna computed by (1/0)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakLoading();
        ScriptedPerson person;
        TFKonfiguracja window;
        showWindow(window);
        // A failed load produces exactly one message.
        EXPECT_EQ(person.messages.size(), 1u) << person.messageTexts().join('\n').toStdString();
        EXPECT_FALSE(window.actZatwierdz->isEnabled());
        EXPECT_FALSE(window.actSaveall->isEnabled());
        // An edit and a fiscal type change give every save route something to write.
        window.TextControls.value(412)->setFocus();
        QTest::keyClicks(window.TextControls.value(412), QStringLiteral("Nowa"));
        window.cbFiskTyp->setCurrentIndex(2);
        // All three routes are tried: the save-all button, OK and Ctrl+S. None of them may store
        // anything or close the window.
        click(window, "btnSaveall");
        click(window, "btnZatwierdz");
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(window.isVisible());
        // No 412 row appears and FISKTYP keeps its unset value 0.
        EXPECT_EQ(count("km_conf", "id = 412"), 0);
        EXPECT_EQ(dm->ReadLocalParam("FISKTYP").vi, 0);
    }
}

TEST_F(KonfiguracjaTest, CancelStoresNothingAndTheTaxPrefixIsUpperCase) {
    write(411, QStringLiteral("Stara"));
    TFKonfiguracja window;
    showWindow(window);
    setText(window, 411, QStringLiteral("Nowa"));
    window.edNIP_1->setFocus();
    // Lower-case letters typed into the tax prefix field show as upper case.
    QTest::keyClicks(window.edNIP_1, QStringLiteral("pl"));
    EXPECT_EQ(window.edNIP_1->text(), QStringLiteral("PL"));
    window.actZamknij->trigger();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(dm->ReadParam(411).vc, QStringLiteral("Stara"));
    // Closing also created no 417 row.
    EXPECT_EQ(count("km_conf", "id = 417"), 0);
}

TEST_F(KonfiguracjaTest, PaymentFormFromTheDictionary) {
    // One dictionary entry under tag 3, so the payment form list has a value to show.
    exec("insert into km_slow (id, tag, typ, tekst) values (gen_id(gen_km_slowid, 1), 3, 'Forma "
         "platnosci', 'przelew')");
    TFKonfiguracja window;
    showWindow(window);
    EXPECT_GE(window.edFormaPlatnosci->findText(QStringLiteral("przelew")),
              0); // the list is filled
    ScriptedPerson person;
    // Scripts the dictionary dialog: it must open on tag 3, then the first row is chosen and its
    // result returned.
    person.onModal([](QDialog& dialog) {
        auto& dictionary = dynamic_cast<TSlownikF&>(dialog);
        EXPECT_EQ(dictionary.CurrentTag(), 3);
        dictionary.ibqSlownik->First();
        dictionary.actWybierz->trigger();
        return dictionary.result();
    });
    window.findChild<QToolButton*>(QStringLiteral("btnSlownikFormaPl"))->click();
    EXPECT_EQ(window.edFormaPlatnosci->currentText(), QStringLiteral("przelew"));
    // unexpected counts dialogs that no script answered.
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(KonfiguracjaTest, PrintSettingsAreWrittenWhenTheirDialogSaysOk) {
    TFKonfiguracja window;
    showWindow(window);
    ScriptedPerson person;
    person.onModal([](QDialog& dialog) {
        auto& settings = dynamic_cast<TDrukUstawieniaF&>(dialog);
        settings.edIloscKopii->setValue(3);
        settings.Accept();
        return settings.result();
    });
    // The old file is removed so that reading it proves a fresh write.
    QFile::remove(home.path("Drukarka.cfg"));
    window.actwlaswydr->trigger();
    // Exactly one modal dialog, the print settings one, is opened.
    EXPECT_EQ(person.modalTitles.size(), 1);
    QString error;
    const auto stored = printing::readPrintSettingsFile(home.path("Drukarka.cfg"), &error);
    ASSERT_TRUE(stored.has_value()) << error.toStdString();
    EXPECT_EQ(stored->Copies, 3);
}

TEST_F(KonfiguracjaTest, TheDemandLetterTemplateOpensWhenItIsThere) {
    TFKonfiguracja window;
    ScriptedPerson person;
    // Without the template the user gets a message naming the expected path, and no file is
    // opened.
    QFile::remove(reports::DemandTemplatePath());
    window.EditDemandTemplate();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].text,
              QStringLiteral("Brak wzorca WEZWANIA!\r\n") + home.path("wez_pl.rtf"));
    EXPECT_TRUE(person.openedFiles.isEmpty());

    QFile file(home.path("wez_pl.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal RTF document is enough for the template to count as present.
    file.write("{\\rtf1\\ansi\\ansicpg1250 Wezwanie}");
    file.close();
    window.EditDemandTemplate();
    // With the file present it is opened once and no new message is added.
    EXPECT_EQ(person.openedFiles, QStringList{home.path("wez_pl.rtf")});
    EXPECT_EQ(person.messages.size(), 1u);
}

TEST_F(KonfiguracjaTest, TheDailyReportButtonRunsTheFiscalReportWhenThereIsOne) {
    int reports = 0;
    // PrintDailyReport is a static hook; the button is enabled only while it is set.
    TFKonfiguracja::PrintDailyReport = [&reports](QWidget*) { ++reports; };
    {
        TFKonfiguracja window;
        auto* button = window.findChild<QPushButton*>(QStringLiteral("btnRaportDobowy"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QStringLiteral("Kliknij tutaj"));
        EXPECT_TRUE(button->isEnabled());
        button->click();
    }
    EXPECT_EQ(reports, 1);
    // The hook is reset so that no later test calls a lambda holding a reference to this test's
    // local counter.
    TFKonfiguracja::PrintDailyReport = nullptr;
    TFKonfiguracja window;
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("btnRaportDobowy"))->isEnabled());
}

TEST_F(KonfiguracjaTest, TheWorkingDateChangesOnOkOnly) {
    dm->SetWorkingDate(QDate(2024, 5, 10));
    ScriptedPerson person;
    // The first script checks the dialog's title, its starting date and its ISO week numbers. It
    // then picks another date but cancels.
    person.onModal([](QDialog& dialog) {
        auto& date = dynamic_cast<TDlgDataF&>(dialog);
        MasterDataTest::showWindow(date);
        EXPECT_EQ(date.windowTitle(), QStringLiteral("Data"));
        EXPECT_EQ(date.Kalendarz->selectedDate(), QDate(2024, 5, 10));
        EXPECT_EQ(date.Kalendarz->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
        date.Kalendarz->setSelectedDate(QDate(2025, 1, 31));
        return int(QDialog::Rejected);
    });
    // A cancelled dialog returns false and leaves the working date as it was.
    EXPECT_FALSE(TDlgDataF::ChangeWorkingDate(nullptr));
    EXPECT_EQ(dm->WorkingDate(), QDate(2024, 5, 10));
    person.onModal([](QDialog& dialog) {
        auto& date = dynamic_cast<TDlgDataF&>(dialog);
        MasterDataTest::showWindow(date);
        date.Kalendarz->setSelectedDate(QDate(2025, 1, 31));
        // With OK the chosen date becomes the working date.
        date.actOK->trigger();
        return date.result();
    });
    EXPECT_TRUE(TDlgDataF::ChangeWorkingDate(nullptr));
    EXPECT_EQ(dm->WorkingDate(), QDate(2025, 1, 31));
    EXPECT_EQ(person.unexpected, 0);
}

// No master data fixture here; the test only gets a home folder and builds its own database.
class KonfiguracjaBaseDatabase : public ::testing::Test {
protected:
    TestHome home;
};

TEST_F(KonfiguracjaBaseDatabase, AFreshDatabaseSavesTheSettingsAndSaysWhyTheRatesAreMissing) {
    // A freshly prepared base database with its own TDM.
    preparedBaseDatabase(home);
    TDM dm;
    dm.OpenConnection();
    ScriptedPerson person;
    TFKonfiguracja window;
    MasterDataTest::showWindow(window);
    // The "text" property sets the control whatever its widget type.
    window.TextControls.value(412)->setProperty("text", QStringLiteral("Firma"));
    window.actZatwierdz->trigger();
    EXPECT_EQ(window.result(), QDialog::Accepted) << person.messageTexts().join('\n').toStdString();
    EXPECT_EQ(dm.ReadParam(412).vc, QStringLiteral("Firma"));
    // Any message shown must be an SQL query error; the save itself still has to succeed.
    for (const QString& text : person.messageTexts())
        EXPECT_TRUE(text.startsWith(QStringLiteral("Błąd zapytania SQL: "))) << text.toStdString();
}

} // namespace
