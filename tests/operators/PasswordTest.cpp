// The password window and the password change of the logged-in operator.
#include "operators/Password.h"
#include "operators/Login.h"
#include "operators/PasswordHash.h"
#include "store/dm1.h"
#include "tests/operators/OperatorsDatabase.h"
#include "tests/support/ScriptedPerson.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(PasswordWindow, ChecksTheOldPasswordAndTheRepeatedNewOne) {
    struct Case {
        QString stored;
        const char* oldTyped;
        const char* new1;
        const char* new2;
        bool accepted;
        bool wrongOld;
        bool different;
    };
    const QString abc = PasswordHash::hash(QStringLiteral("abc"));
    const Case cases[] = {
        {abc, "abc", "xyz", "xyz", true, false, false},
        {abc, "ABC", "xyz", "xyz", false, true, false}, // letter case counts
        {abc, "abc", "xyz", "xYz", false, false, true},
        {abc, "", "xyz", "abc", false, true, true},
        {abc, "abc", "abc", "abc", true, false, false},                   // unchanged is fine
        {abc, "abc", "", "", true, false, false},                         // so is an empty one
        {QStringLiteral("plain"), "plain", "n", "n", true, false, false}, // an older database
        {PasswordHash::hash(QString()), "", "n", "n", true, false, false},
    };
    for (const Case& c : cases) {
        TPassword window(QStringLiteral("Jan"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Zmiana hasła dla: Jan"));
        window.SetCurrentPassword(c.stored);
        EXPECT_TRUE(window.lblBlad1->isHidden());
        EXPECT_TRUE(window.lblBlad2->isHidden());
        window.edStare->setText(QString::fromUtf8(c.oldTyped));
        window.CheckOld(); // what leaving the field does
        EXPECT_EQ(!window.lblBlad1->isHidden(), c.wrongOld) << c.oldTyped;
        window.edNowe->setText(QString::fromUtf8(c.new1));
        window.edPonownie->setText(QString::fromUtf8(c.new2));
        EXPECT_EQ(!window.lblBlad2->isHidden(), c.different) << c.new1 << " " << c.new2;
        window.btnOK->click();
        EXPECT_EQ(window.result() == QDialog::Accepted, c.accepted) << c.oldTyped << " " << c.new1;
        if (c.accepted) {
            EXPECT_EQ(window.NewPassword(), QString::fromUtf8(c.new1));
        }
    }
}

TEST(PasswordWindow, MessagesFollowTheNewFieldsAsTheyChange) {
    TPassword window(QStringLiteral("Jan"));
    window.edNowe->setText(QStringLiteral("ab"));
    EXPECT_FALSE(window.lblBlad2->isHidden());
    EXPECT_EQ(window.lblBlad2->text(), QStringLiteral("Nowe hasła są różne!"));
    window.edPonownie->setText(QStringLiteral("ab"));
    EXPECT_TRUE(window.lblBlad2->isHidden());
    EXPECT_EQ(window.lblBlad1->text(), QStringLiteral("Błędne hasło!"));
}

class PasswordChange : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = createOperatorsDatabase(home, QStringLiteral("firma.fdb"));
        WriteConnectionFile(home.path(QStringLiteral("database.inf")),
                            {QStringLiteral("SYSDBA"), {}, QStringLiteral("WIN1250"), {}, dbPath});
        dm.OpenConnection();
        insertOperator(dm.Ibt, 1, QStringLiteral("Admin"), PasswordHash::hash(QStringLiteral("a1")),
                       true);
        insertOperator(dm.Ibt, 2, QStringLiteral("Ewa"), QStringLiteral("stare"), false);
        dm.OperatorId = 2;
        dm.OperatorName = QStringLiteral("Ewa");
    }
    void answer(const char* oldTyped, const char* newTyped, bool cancel = false) {
        person.onModal([=](QDialog& dialog) {
            auto& window = dynamic_cast<TPassword&>(dialog);
            window.edStare->setText(QString::fromUtf8(oldTyped));
            window.edNowe->setText(QString::fromUtf8(newTyped));
            window.edPonownie->setText(QString::fromUtf8(newTyped));
            (cancel ? window.btnAnuluj : window.btnOK)->click();
            return window.result();
        });
    }

    TestHome home;
    TDM dm;
    ScriptedPerson person;
    QString dbPath;
};

TEST_F(PasswordChange, StoresTheHashOfTheNewPassword) {
    answer("stare", "Nowe-ż1");
    EXPECT_TRUE(TPassword::ChangePassword(nullptr));
    EXPECT_EQ(person.modalTitles, QStringList{QStringLiteral("Zmiana hasła dla: Ewa")});
    const QString stored = storedPassword(dbPath, QStringLiteral("Ewa"));
    EXPECT_TRUE(PasswordHash::looksLikeHash(stored));
    EXPECT_TRUE(PasswordHash::matches(stored, QStringLiteral("Nowe-ż1")));

    // The next change checks the old password against that hash.
    answer("stare", "x");
    EXPECT_FALSE(TPassword::ChangePassword(nullptr));
    answer("Nowe-ż1", "");
    EXPECT_TRUE(TPassword::ChangePassword(nullptr));
    EXPECT_TRUE(PasswordHash::matches(storedPassword(dbPath, QStringLiteral("Ewa")), QString()));
    EXPECT_TRUE(person.messages.empty());
}

TEST_F(PasswordChange, CancelOrNoOperatorChangesNothing) {
    answer("stare", "nowe", true);
    EXPECT_FALSE(TPassword::ChangePassword(nullptr));
    EXPECT_EQ(storedPassword(dbPath, QStringLiteral("Ewa")), QStringLiteral("stare"));

    dm.OperatorId = 0;
    EXPECT_FALSE(TPassword::ChangePassword(nullptr));
    dm.OperatorId = 99; // gone from the database
    EXPECT_FALSE(TPassword::ChangePassword(nullptr));
    EXPECT_EQ(person.modalTitles.size(), 1);
    EXPECT_EQ(person.unexpected, 0);
}

} // namespace
