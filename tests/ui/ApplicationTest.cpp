// The program's application: a failure that a slot or an event handler lets through reaches
// the operator as an error box, the program goes on, and what the broken step left unsaved in
// the database is rolled back; Qt's own texts are Polish.
#include "store/dm1.h"
#include "tests/support/ScriptedPerson.h"
#include "tests/support/TestDatabase.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// A window whose "Dopisz" (Ins) breaks with whatever the test gives it.
class BrokenWindow : public QDialog {
public:
    explicit BrokenWindow(std::function<void()> work) {
        auto* action = new QAction(QStringLiteral("Dopisz"), this);
        action->setShortcut(QKeySequence(Qt::Key_Insert));
        addAction(action);
        connect(action, &QAction::triggered, this, [this, work] {
            ++runs;
            work();
        });
        resize(200, 100);
    }
    void pressInsert() {
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
        QTest::keyClick(this, Qt::Key_Insert);
    }
    int runs = 0;
};

TEST(SafetyNet, FailureOfAnActionIsShownAndTheProgramGoesOn) {
    ScriptedPerson person;
    BrokenWindow window([] { throw std::runtime_error("zepsuty wiersz"); });
    window.pressInsert();
    window.pressInsert();
    EXPECT_EQ(window.runs, 2) << "the window still works after the first failure";
    ASSERT_EQ(person.messages.size(), 2u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(person.messages[0].title, QStringLiteral("Błąd"));
    EXPECT_EQ(person.messages[0].text,
              ui::unhandledFailureText(false) + QStringLiteral("\r\nzepsuty wiersz"));
    EXPECT_TRUE(window.isVisible());
}

TEST(SafetyNet, FailureOfATimerAndOfAnUnknownKind) {
    ScriptedPerson person;
    QObject context;
    QTimer::singleShot(0, &context, [] { throw 42; });
    QTimer::singleShot(0, &context, [] { throw std::logic_error("drugi"); });
    QTest::qWait(50);
    ASSERT_EQ(person.messages.size(), 2u);
    EXPECT_EQ(person.messages[0].text, ui::unhandledFailureText(false));
    EXPECT_EQ(person.messages[1].text, ui::unhandledFailureText(false) + QStringLiteral("\r\ndrugi"));
}

TEST(SafetyNet, WhatTheBrokenStepWroteIsRolledBack) {
    TestHome home;
    preparedDatabase(home);
    TDM dm;
    dm.OpenConnection();
    ScriptedPerson person;
    auto count = [&] {
        return fb::queryValue(dm.Ibt, QStringLiteral("select count(*) from km_slow where tekst='zawieszony'"))
            .toInt();
    };
    BrokenWindow window([&] {
        fb::executeSql(dm.Ibt, QStringLiteral("insert into km_slow (id, tag, typ, tekst) "
                                              "values (0, 2, 'Miejscowość', 'zawieszony')"));
        // A database error after the write: the operator sees the server's own text.
        fb::executeSql(dm.Ibt, QStringLiteral("select nie_ma from km_slow"));
    });
    window.pressInsert();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_TRUE(person.messages[0].text.startsWith(ui::unhandledFailureText(true) + QStringLiteral("\r\n")))
        << person.messages[0].text.toStdString();
    EXPECT_TRUE(person.messages[0].text.contains(QStringLiteral("NIE_MA")))
        << person.messages[0].text.toStdString();
    dm.Ibt.commitRetaining();
    EXPECT_EQ(count(), 0) << "nothing half-saved";
}

// Qt's own texts (file dialogs, the edit fields' context menu, the tab bar's scroll buttons)
// speak Polish in the program's application.
TEST(PolishTexts, QtOwnTextsArePolish) {
    struct Case {
        const char* context;
        const char* english;
        const char* polish;
    };
    const Case cases[] = {
        {"QLineEdit", "&Undo", "&Cofnij"},
        {"QLineEdit", "Select All", "Zaznacz wszystko"},
        {"QFileDialog", "Look in:", "Szukaj w:"},
        {"QTabBar", "Scroll Left", "Przewiń w lewo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english), QString::fromUtf8(c.polish))
            << c.english;

    // The date fields' calendars name months and days in Polish.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().standaloneMonthName(12), QStringLiteral("grudzień"));
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("pon."));
}

} // namespace
