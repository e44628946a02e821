// The login window on a real database: operators and their passwords (hashes and the plain
// values of an older database), the remembered operator, the database without operators and
// the status panels a successful login sets.
#include "operators/Login.h"
#include "operators/PasswordHash.h"
#include "operators/UserInf.h"
#include "store/dm1.h"
#include "tests/operators/OperatorsDatabase.h"
#include "tests/support/ScriptedPerson.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

class LoginWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = createOperatorsDatabase(home, QStringLiteral("firma.fdb"), olderDatabase());
        WriteConnectionFile(home.path(QStringLiteral("database.inf")),
                            {QStringLiteral("SYSDBA"), {}, QStringLiteral("WIN1250"), {}, dbPath});
        fb::Connection connection;
        connection.setParams(localDatabase(dbPath));
        connection.open();
        {
            fb::Transaction transaction(connection);
            fillOperators(transaction);
            transaction.commit();
        }
        connection.close();
        dm.RunSetupWizard = [this] {
            ++wizardRuns;
            return true;
        };
    }
    virtual bool olderDatabase() const { return false; }
    virtual void fillOperators(fb::Transaction& transaction) {
        insertOperator(transaction, 1, QStringLiteral("Admin"),
                       PasswordHash::hash(QStringLiteral("Tajne1")), true);
        insertOperator(transaction, 2, QStringLiteral("admin"),
                       PasswordHash::hash(QStringLiteral("inne")), false);
        insertOperator(transaction, 3, QStringLiteral("Jan"), PasswordHash::hash(QString()), false);
        // An operator of an older database: the password as it was typed.
        insertOperator(transaction, 4, QStringLiteral("Ewa"), QStringLiteral("stare"), false);
    }
    // One login: picks the operator by its text, types the password and confirms; a refused
    // attempt is followed by "Anuluj".
    bool loginAs(const QString& name, const QString& password) {
        person.onModal([=](QDialog& dialog) {
            auto& form = dynamic_cast<TLoginF&>(dialog);
            form.cbUzytkownik->setCurrentIndex(form.cbUzytkownik->findText(name));
            form.edHaslo->setText(password);
            form.actZatwierdz->trigger();
            if (form.result() != QDialog::Accepted)
                form.actAnuluj->trigger();
            return form.result();
        });
        return Login();
    }

    TestHome home;
    TDM dm;
    ScriptedPerson person;
    QString dbPath;
    int wizardRuns = 0;
};

TEST_F(LoginWindow, PasswordsAreComparedExactly) {
    struct Case {
        const char* name;
        const char* password;
        bool ok;
        int id;
        bool admin;
    };
    const Case cases[] = {
        {"Admin", "Tajne1", true, 1, true},
        {"Admin", "tajne1", false, 0, false}, // letter case of the password counts
        {"admin", "Tajne1", false, 0, false}, // "admin" is another operator
        {"admin", "inne", true, 2, false},
        {"Jan", "", true, 3, false},   // an empty password with an empty field
        {"Jan", " ", false, 0, false}, // no trimming of the typed text
        {"Admin", "", false, 0, false},
        {"Ewa", "STARE", false, 0, false}, // an old plain value is compared exactly too
    };
    for (const Case& c : cases) {
        person.messages.clear();
        const bool ok = loginAs(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(ok, c.ok) << c.name << " / " << c.password;
        EXPECT_EQ(dm.OperatorId, c.id) << c.name;
        EXPECT_EQ(dm.OperatorIsAdmin, c.admin) << c.name;
        EXPECT_EQ(dm.OperatorName, c.ok ? QString::fromUtf8(c.name) : QString()) << c.name;
        if (c.ok) {
            EXPECT_TRUE(person.messages.empty()) << c.name;
        } else {
            ASSERT_EQ(person.messages.size(), 1u) << c.name;
            EXPECT_EQ(person.messages[0].title, QStringLiteral("Błąd"));
            EXPECT_EQ(person.messages[0].text, QStringLiteral("Niepoprawne hasło"));
            EXPECT_FALSE(dm.Connected()) << "a refused attempt closes the connection";
        }
        // The name is remembered after every attempt.
        EXPECT_EQ(UserInf::Remembered(home.path(QStringLiteral("user.inf"))),
                  QString::fromUtf8(c.name));
    }
    EXPECT_EQ(person.unexpected, 0);
    EXPECT_EQ(wizardRuns, 0);
}

TEST_F(LoginWindow, SuccessSetsTheStatusPanels) {
    dm.DatabaseLabel = QStringLiteral("Firma");
    QSignalSpy panels(&dm, &TDM::StatusPanelChanged);
    ASSERT_TRUE(loginAs(QStringLiteral("Admin"), QStringLiteral("Tajne1")));
    EXPECT_EQ(dm.DatabaseName, dbPath);
    ASSERT_GE(panels.size(), 4);
    // Before: not connected, nobody logged in; after: the database and the operator.
    EXPECT_EQ(panels.at(0).at(1).toString(), QStringLiteral("Baza niepodłączona"));
    EXPECT_EQ(panels.at(1).at(1).toString(), QStringLiteral("Użytkownik niezalogowany"));
    EXPECT_EQ(panels.at(panels.size() - 2).at(0).toInt(), 1);
    EXPECT_EQ(panels.at(panels.size() - 2).at(1).toString(), QStringLiteral("Firma ") + dbPath);
    EXPECT_EQ(panels.last().at(0).toInt(), 2);
    EXPECT_EQ(panels.last().at(1).toString(), QStringLiteral("Użytkownik: Admin"));
    EXPECT_TRUE(dm.Connected());
}

TEST_F(LoginWindow, WrongThenRightPasswordInOneWindow) {
    person.onModal([](QDialog& dialog) {
        auto& form = dynamic_cast<TLoginF&>(dialog);
        form.cbUzytkownik->setCurrentIndex(form.cbUzytkownik->findText(QStringLiteral("admin")));
        form.edHaslo->setText(QStringLiteral("zle"));
        form.actZatwierdz->trigger();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(TDM::instance()->Connected());
        // The connection was closed in between; the next attempt opens it again.
        form.edHaslo->setText(QStringLiteral("inne"));
        form.actZatwierdz->trigger();
        return form.result();
    });
    ASSERT_TRUE(Login());
    EXPECT_EQ(dm.OperatorId, 2);
    EXPECT_EQ(person.messageTexts(), QStringList{QStringLiteral("Niepoprawne hasło")});
}

TEST_F(LoginWindow, OldPlainPasswordIsReplacedByItsHashAtLogin) {
    ASSERT_TRUE(loginAs(QStringLiteral("Ewa"), QStringLiteral("stare")));
    const QString stored = storedPassword(dbPath, QStringLiteral("Ewa"));
    EXPECT_NE(stored, QStringLiteral("stare"));
    EXPECT_TRUE(PasswordHash::looksLikeHash(stored));
    // The hash now does the checking.
    EXPECT_FALSE(loginAs(QStringLiteral("Ewa"), QStringLiteral("Stare")));
    EXPECT_TRUE(loginAs(QStringLiteral("Ewa"), QStringLiteral("stare")));
    EXPECT_EQ(storedPassword(dbPath, QStringLiteral("Ewa")), stored);
}

TEST_F(LoginWindow, RememberedOperatorIsSelected) {
    struct Case {
        const char* userInf; // nullptr: no file
        const char* selected;
    };
    const Case cases[] = {
        {nullptr, nullptr}, // the first entry
        {"user_name_def=Jan\r\n", "Jan"},
        {"inna=1\r\nUSER_NAME_DEF=admin\r\n", "admin"},
        {"user_name_def=Nikt\r\n", nullptr}, // gone from the database: the first entry
        {"user_name_def=jan\r\n", nullptr},  // letter case counts
    };
    for (const Case& c : cases) {
        const QString path = home.path(QStringLiteral("user.inf"));
        QFile::remove(path);
        if (c.userInf) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.userInf);
        }
        QString selected;
        int index = -1;
        person.onModal([&](QDialog& dialog) {
            auto& form = dynamic_cast<TLoginF&>(dialog);
            selected = form.cbUzytkownik->currentText();
            index = form.cbUzytkownik->currentIndex();
            EXPECT_FALSE(form.cbUzytkownik->isHidden());
            EXPECT_EQ(form.cbUzytkownik->count(), 4);
            return QDialog::Rejected;
        });
        EXPECT_FALSE(Login());
        if (c.selected)
            EXPECT_EQ(selected, QString::fromUtf8(c.selected)) << (c.userInf ? c.userInf : "");
        else
            EXPECT_EQ(index, 0) << (c.userInf ? c.userInf : "");
    }
}

TEST_F(LoginWindow, UserInfKeepsItsOtherLines) {
    const QString path = home.path(QStringLiteral("user.inf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; stanowisko 3\r\nkolor=zielony\r\nUser_Name_Def=Jan\r\nrozmiar=2\r\n");
    }
    EXPECT_FALSE(loginAs(QStringLiteral("admin"), QStringLiteral("zle")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        file.readAll(),
        QByteArray("; stanowisko 3\r\nkolor=zielony\r\nuser_name_def=admin\r\nrozmiar=2\r\n"));

    // Created with its single line when missing.
    QFile::remove(path);
    EXPECT_TRUE(loginAs(QStringLiteral("Jan"), QString()));
    QFile created(path);
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    EXPECT_EQ(created.readAll(), QByteArray("user_name_def=Jan\r\n"));
}

TEST_F(LoginWindow, CancelEndsWithoutOperator) {
    person.onModal([](QDialog& dialog) {
        dynamic_cast<TLoginF&>(dialog).actAnuluj->trigger();
        return dialog.result();
    });
    EXPECT_FALSE(Login());
    EXPECT_EQ(dm.OperatorId, 0);
    EXPECT_TRUE(person.messages.empty());
}

TEST_F(LoginWindow, UnreachableDatabaseEndsBeforeTheWindow) {
    WriteConnectionFile(home.path(QStringLiteral("database.inf")),
                        {QStringLiteral("SYSDBA"),
                         {},
                         QStringLiteral("WIN1250"),
                         {},
                         home.path(QStringLiteral("brak.fdb"))});
    person.answerYesNo(true);
    EXPECT_FALSE(Login());
    EXPECT_TRUE(person.modalTitles.isEmpty());
    ASSERT_EQ(person.questions.size(), 1);
    EXPECT_TRUE(
        person.questions[0].startsWith(QStringLiteral("Wystąpił błąd podczas próby połączenia")));
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("database.inf"))));
}

// A database whose operators table is empty.
class LoginWithoutOperators : public LoginWindow {
protected:
    void fillOperators(fb::Transaction&) override {}
};

TEST_F(LoginWithoutOperators, AsksAndMayDeleteTheConnectionFileInUse) {
    struct Case {
        const char* file;
        bool yes;
        bool deleted;
    };
    const Case cases[] = {{"database.inf", true, false},
                          {"database.inf", false, true},
                          {"druga.inf", false, true}}; // whatever its name
    for (const Case& c : cases) {
        const QString path = home.path(QString::fromLatin1(c.file));
        WriteConnectionFile(path,
                            {QStringLiteral("SYSDBA"), {}, QStringLiteral("WIN1250"), {}, dbPath});
        dm.ConnectionFileName = QString::fromLatin1(c.file);
        person.questions.clear();
        person.answerYesNo(c.yes);
        EXPECT_FALSE(Login()) << c.file;
        EXPECT_TRUE(person.modalTitles.isEmpty()) << "the window is never shown";
        ASSERT_EQ(person.questions.size(), 1);
        const QStringList lines = person.questions[0].split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[1], QStringLiteral("Brak użytkowników"));
        EXPECT_EQ(!QFile::exists(path), c.deleted) << c.file << " " << c.yes;
    }
    EXPECT_EQ(person.unexpected, 0);
}

// A database from before hashing: the password column holds 10 characters.
class LoginOnOldDatabase : public LoginWindow {
protected:
    bool olderDatabase() const override { return true; }
    void fillOperators(fb::Transaction& transaction) override {
        insertOperator(transaction, 1, QStringLiteral("Kasia"), QStringLiteral("kot123"), true);
    }
};

TEST_F(LoginOnOldDatabase, PlainPasswordLogsInWhileTheColumnIsNarrow) {
    // The hash does not fit before the upgrade widens the column; the login goes on and the
    // value is replaced at a later login.
    ASSERT_TRUE(loginAs(QStringLiteral("Kasia"), QStringLiteral("kot123")));
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(storedPassword(dbPath, QStringLiteral("Kasia")), QStringLiteral("kot123"));
    EXPECT_FALSE(loginAs(QStringLiteral("Kasia"), QStringLiteral("Kot123")));
}

} // namespace
