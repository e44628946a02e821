// The message list window "Lista uwag".
#include "store/ErrorsF.h"
#include "tests/support/ScriptedPerson.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

TEST(ErrorsF, EmptyOrNotesOnlyListIsNotShown) {
    ScriptedPerson person;
    TErrorsF empty;
    EXPECT_EQ(empty.ShowModal(), int(QDialog::Accepted));
    TErrorsF notes;
    notes.Add(3, QStringLiteral("uwaga"));
    notes.Add(3, QStringLiteral("druga uwaga"));
    EXPECT_EQ(notes.ShowModal(), int(QDialog::Accepted));
    EXPECT_TRUE(person.modalTitles.isEmpty());
    EXPECT_EQ(person.unexpected, 0);
}

TEST(ErrorsF, HoldsAtMost500Entries) {
    TErrorsF list;
    for (int i = 0; i < 600; ++i)
        list.Add(i % 4, QString::number(i));
    EXPECT_EQ(list.Count(), 500);
    EXPECT_EQ(list.List()->count(), 500);
    EXPECT_EQ(list.Text(499), QStringLiteral("499"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(list.List()->item(i)->icon().isNull()) << i;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Lista uwag"));
}

// An editor with two pages; the entry's control sits on the second.
struct Editor {
    QWidget window;
    QTabWidget* pages = new QTabWidget(&window);
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    QLineEdit* name = new QLineEdit(first);
    QLineEdit* prefix = new QLineEdit(second);

    Editor() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(pages);
        new QVBoxLayout(first);
        first->layout()->addWidget(name);
        new QVBoxLayout(second);
        second->layout()->addWidget(prefix);
        pages->addTab(first, QStringLiteral("Ogólne"));
        pages->addTab(second, QStringLiteral("Inne"));
        window.show();
        name->setFocus();
    }
};

TEST(ErrorsF, ConfirmingGoesToTheSelectedEntrysControl) {
    struct Case {
        const char* name;
        int row;            // entry selected when closing
        const char* action; // "zatwierdz", "anuluj" or "dwuklik"
        bool enabled;       // the control can take the focus
        int expectedResult;
        bool expectPrefixFocused;
    };
    const Case cases[] = {
        {"confirm", 1, "zatwierdz", true, QDialog::Accepted, true},
        {"double click", 1, "dwuklik", true, QDialog::Rejected, true},
        {"cancel", 1, "anuluj", true, QDialog::Rejected, false},
        {"entry without a control", 0, "zatwierdz", true, QDialog::Accepted, false},
        {"disabled control", 1, "zatwierdz", false, QDialog::Accepted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.prefix->setEnabled(c.enabled);
        ScriptedPerson person;
        TErrorsF list(&editor.window);
        list.Add(0, QStringLiteral("Zapis niemożliwy"));
        list.Add(2, QStringLiteral("Prefiks jest wymagany"), editor.second, editor.pages,
                 editor.prefix);
        bool firstSelected = false;
        person.onModal([&](QDialog& dialog) {
            auto& errors = static_cast<TErrorsF&>(dialog);
            firstSelected =
                errors.List()->currentRow() == 0 && errors.focusWidget() == errors.List();
            errors.List()->setCurrentRow(c.row);
            const QString action = QString::fromLatin1(c.action);
            if (action == QLatin1String("zatwierdz"))
                errors.actZatwierdz->trigger();
            else if (action == QLatin1String("anuluj"))
                errors.actAnuluj->trigger();
            else
                Q_EMIT errors.List()->itemDoubleClicked(errors.List()->item(c.row));
            return errors.result();
        });
        EXPECT_EQ(list.ShowModal(), c.expectedResult);
        EXPECT_TRUE(firstSelected);
        EXPECT_EQ(editor.pages->currentWidget() == editor.second, c.expectPrefixFocused);
        EXPECT_EQ(editor.window.focusWidget() == editor.prefix, c.expectPrefixFocused);
    }
}

TEST(ErrorsF, WithoutOwnerNothingIsFocused) {
    Editor editor;
    ScriptedPerson person;
    TErrorsF list;
    list.Add(2, QStringLiteral("Błąd"), editor.second, editor.pages, editor.prefix);
    person.onModal([](QDialog& dialog) {
        auto& errors = static_cast<TErrorsF&>(dialog);
        errors.actZatwierdz->trigger();
        return errors.result();
    });
    EXPECT_EQ(list.ShowModal(), int(QDialog::Accepted));
    EXPECT_EQ(editor.pages->currentWidget(), editor.first);
}

TEST(ErrorsF, ShortcutsOfTheActions) {
    TErrorsF list;
    EXPECT_TRUE(list.actZatwierdz->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    EXPECT_TRUE(list.actZatwierdz->shortcuts().contains(QKeySequence(Qt::Key_Return)));
    EXPECT_EQ(list.actAnuluj->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(list.actZatwierdz->text(), QStringLiteral("Zatwierdź"));
    EXPECT_EQ(list.actAnuluj->text(), QStringLiteral("Anuluj"));
}

} // namespace
