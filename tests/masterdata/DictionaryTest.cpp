// The dictionary window and the three operations editors use, on a real database: filling the
// lists, adding, changing and deleting entries with the length cut, picking into pick-only and
// editable lists, and the automatic saving of typed texts.
#include "masterdata/EdycjaFirm.h"
#include "masterdata/Slownik.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An editor with three dictionary lists: payment forms (at most 15 characters), currencies
// (pick-only) and streets (no maximum), and a list bound to no dictionary.
class Form : public QDialog {
public:
    Form() {
        auto* layout = new QVBoxLayout(this);
        forma = addList("edForma", 3, true);
        forma->lineEdit()->setMaxLength(15);
        waluta = addList("cbWaluta", 7, false);
        ulica = addList("edUlica", 5, true);
        other = addList("cbInne", 0, true);
        other->addItems({"bez", "słownika"});
        for (QComboBox* list : {forma, waluta, ulica, other})
            layout->addWidget(list);
        slownik = new TSlownikF(this);
    }
    QComboBox* addList(const char* name, int tag, bool editable) {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        list->setEditable(editable);
        if (tag > 0)
            SetDictionaryTag(list, tag);
        return list;
    }
    QStringList items(QComboBox* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    QComboBox* forma;
    QComboBox* waluta;
    QComboBox* ulica;
    QComboBox* other;
    TSlownikF* slownik;
};

class DictionaryTest : public MasterDataTest {
protected:
    QStringList entries(int tag) {
        QStringList out;
        fb::Statement st(dm->DB, dm->Ibt);
        st.prepare("select tekst from km_slow where tag = :t order by id");
        st.setParam("t", tag);
        st.execute();
        while (st.fetch())
            out << st.value(0).toString();
        return out;
    }
    void addEntry(int tag, const QString& text) {
        exec("insert into km_slow (id, tag, typ, tekst) values (0, :t, 'test', :x)",
             {{"t", tag}, {"x", text}});
    }
};

TEST_F(DictionaryTest, ListsAreFilledAlphabeticallyByTheirTags) {
    addEntry(3, "przelew");
    addEntry(3, "gotówka");
    Form form;
    form.forma->setEditText("typed before");
    form.slownik->FillDictionaryLists(&form);
    EXPECT_EQ(form.items(form.waluta), (QStringList{"CHF", "EUR", "GBP", "PLN", "USD"}));
    EXPECT_EQ(form.items(form.forma), (QStringList{"gotówka", "przelew"}));
    EXPECT_TRUE(form.items(form.ulica).isEmpty());
    EXPECT_EQ(form.items(form.other), (QStringList{"bez", "słownika"}));
    EXPECT_EQ(DictionaryLists(&form), (QList<QComboBox*>{form.forma, form.waluta, form.ulica}));
}

TEST_F(DictionaryTest, EntriesAddedChangedAndDeletedAreCutToTheListsLength) {
    Form form;
    showWindow(form);
    ScriptedPerson person;
    person.onModal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TSlownikF&>(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Słownik"));
        EXPECT_EQ(window.CurrentTag(), 3);
        EXPECT_EQ(window.MaxLength(), 15);
        EXPECT_FALSE(window.Modified());
        person.answerInput(QStringLiteral("przelew 14 dni roboczych"));
        window.Add();
        person.answerInput(QStringLiteral("  gotówka"));
        window.Add();
        person.answerInput(std::nullopt); // the input box cancelled
        window.Add();
        EXPECT_EQ(window.ibqSlownik->FieldByName("TEKST")->AsString(), QStringLiteral("  gotówka"));
        person.answerInput(QStringLiteral("karta"));
        window.Change();
        person.answerYesNo(false);
        window.Remove();
        EXPECT_EQ(person.questions.last(), QStringLiteral("Usunąć z listy słownika: \r\nkarta"));
        EXPECT_TRUE(window.Modified());
        return QDialog::Rejected; // Esc
    });
    EXPECT_EQ(form.slownik->ChooseFromDictionary(3, &form), QDialog::Rejected);
    EXPECT_EQ(entries(3), (QStringList{"przelew 14 dni ", "karta"}));
    EXPECT_EQ(value("select typ from km_slow where tekst = 'karta'").toString(),
              QStringLiteral("Forma platnosci"));
    // The window was changed, so the lists of its tag show the entries, although Esc closed it.
    EXPECT_EQ(form.items(form.forma), (QStringList{"karta", "przelew 14 dni "}));
    EXPECT_TRUE(form.forma->currentText().isEmpty());

    // A list without a maximum takes 100 characters; the entry deleted on Yes.
    const QString longText(120, QLatin1Char('x'));
    person.onModal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TSlownikF&>(dialog);
        EXPECT_EQ(window.MaxLength(), 100);
        person.answerInput(longText);
        window.Add();
        person.answerInput(QStringLiteral("Długa"));
        window.Add();
        window.ibqSlownik->Locate("TEKST", longText.left(100));
        person.answerYesNo(true);
        window.Remove();
        return QDialog::Rejected;
    });
    form.slownik->ChooseFromDictionary(5, &form);
    EXPECT_EQ(entries(5), QStringList{"Długa"});
    EXPECT_EQ(form.items(form.ulica), QStringList{"Długa"});
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(DictionaryTest, DeletingTheLastEntryLeavesChangeAndDeleteDoingNothing) {
    addEntry(1, "Jan");
    Form form;
    ScriptedPerson person;
    person.onModal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TSlownikF&>(dialog);
        person.answerYesNo(true);
        window.actUsun->trigger();
        window.actPopraw->trigger(); // asks nothing
        window.actUsun->trigger();
        return QDialog::Rejected;
    });
    form.slownik->ChooseFromDictionary(1, &form);
    EXPECT_TRUE(entries(1).isEmpty());
    EXPECT_EQ(person.questions.size(), 1);
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(DictionaryTest, ChosenEntryGoesIntoTheListOfItsTag) {
    addEntry(7, " JPY ");
    addEntry(3, "przelew");
    Form form;
    showWindow(form);
    form.slownik->FillDictionaryLists(&form);
    auto choose = [&](const QString& text) {
        return [text](QDialog& dialog) {
            auto& window = dynamic_cast<TSlownikF&>(dialog);
            EXPECT_TRUE(window.ibqSlownik->Locate("TEKST", text));
            window.actWybierz->trigger();
            return window.result();
        };
    };
    ScriptedPerson person;
    // A pick-only list: the entry trimmed is selected, added first when it is missing.
    person.onModal(choose(" JPY "));
    EXPECT_EQ(form.slownik->ChooseFromDictionary(7, &form), QDialog::Accepted);
    EXPECT_EQ(form.waluta->currentText(), QStringLiteral("JPY"));
    EXPECT_EQ(form.waluta->count(), 7);
    person.onModal(choose("EUR"));
    form.slownik->ChooseFromDictionary(7, &form);
    EXPECT_EQ(form.waluta->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(form.waluta->count(), 7);
    // An editable list takes the text.
    person.onModal(choose("przelew"));
    form.slownik->ChooseFromDictionary(3, &form);
    EXPECT_EQ(form.forma->currentText(), QStringLiteral("przelew"));
    EXPECT_EQ(form.waluta->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(DictionaryTest, EntriesStayWhenTheEditorIsCancelled) {
    TEdycjaFirmF editor;
    showWindow(editor);
    ScriptedPerson person;
    person.onModal([&](QDialog& dialog) {
        person.answerInput(QStringLiteral("Mokotowska"));
        dynamic_cast<TSlownikF&>(dialog).Add();
        return QDialog::Rejected;
    });
    editor.findChild<QToolButton*>("btnSlownikUlica")->click();
    EXPECT_EQ(editor.edUlica->count(), 1);
    editor.actAnuluj->trigger();
    dm->Ibt.rollbackRetaining();
    EXPECT_EQ(entries(5), QStringList{"Mokotowska"});
}

TEST_F(DictionaryTest, TypedTextsAreSavedOnceWhenConfigured) {
    auto saveCustomer = [&](int mode, const QString& street) {
        TEdycjaFirmF editor;
        editor.Mode = mode;
        showWindow(editor);
        editor.edSymbol->setText("K1");
        editor.edNazwa->setText("Klient");
        editor.edUlica->setEditText(street);
        editor.edMiejscowosc->setEditText("Łódź");
        editor.actOK->trigger();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    };
    saveCustomer(TEdycjaFirmF::ModeNew, "Długa");
    EXPECT_EQ(entries(5), QStringList{"Długa"});
    EXPECT_EQ(entries(2), QStringList{"Łódź"});
    EXPECT_EQ(entries(4), QStringList{""}); // an empty text is added like any other
    EXPECT_EQ(value("select typ from km_slow where tag = 5").toString(), QStringLiteral("Ulica"));
    saveCustomer(TEdycjaFirmF::ModeEdit, "Długa");
    EXPECT_EQ(entries(5), QStringList{"Długa"});
    EXPECT_EQ(entries(4), QStringList{""});

    setConfig(660, "N");
    saveCustomer(TEdycjaFirmF::ModeEdit, "Krótka");
    EXPECT_EQ(entries(5), QStringList{"Długa"});
}

TEST_F(DictionaryTest, AListTheDatabaseRefusesIsReportedAndTheOthersSaved) {
    exec("alter table km_slow add constraint test_zly check (tekst is null or tekst <> 'ZŁY')");
    Form form;
    form.forma->setEditText("przelew");
    form.ulica->setEditText("ZŁY");
    ScriptedPerson person;
    form.slownik->SaveTypedTexts(&form);
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_TRUE(person.messages[0].text.startsWith(
        QStringLiteral("edUlica Błąd dopisania do słownika: \r\n")));
    EXPECT_EQ(entries(3), QStringList{"przelew"});
    EXPECT_TRUE(entries(5).isEmpty());
}

} // namespace
