// The connection file: parsing, defaults, writing.
#include "store/ConnectionFile.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(ConnectionFile, ValuesAndDefaults) {
    struct Case {
        const char* name;
        const char* text;
        fb::ConnectionParams expected;
    };
    const QString folder = QStringLiteral("/opt/tavo/");
    const QString fallbackPassword = QStringLiteral("domyslne");
    const Case cases[] = {
        {"every key",
         "user_name=KASA\r\npassword=tajne\r\nlc_ctype=UTF8\r\nsql_role_name=SPRZEDAZ\r\ndatabase=serwer:/bazy/firma.fdb\r\n",
         {"serwer:/bazy/firma.fdb", "KASA", "tajne", "UTF8", "SPRZEDAZ"}},
        {"no database line: program folder + tesvan.fdb, a local path",
         "user_name=SYSDBA\npassword=x\n",
         {"/opt/tavo/tesvan.fdb", "SYSDBA", "x", "WIN1250", ""}},
        {"present but empty password takes the default",
         "password=\ndatabase=/d.fdb\n",
         {"/d.fdb", "SYSDBA", "domyslne", "WIN1250", ""}},
        {"names ignore letter case; other lines ignored",
         "[sekcja]\nUSER_NAME=Ala\nDataBase=/x.fdb\nkomentarz bez znaku\nserver=inny\n",
         {"/x.fdb", "Ala", "domyslne", "WIN1250", ""}},
        {"empty file: every default", "", {"/opt/tavo/tesvan.fdb", "SYSDBA", "domyslne", "WIN1250", ""}},
        {"the value runs to the line end, equals signs included",
         "password=a=b\ndatabase=/y.fdb\n",
         {"/y.fdb", "SYSDBA", "a=b", "WIN1250", ""}},
    };
    for (const Case& c : cases) {
        const fb::ConnectionParams p =
            ConnectionParamsFrom(ParseConnectionFile(QString::fromUtf8(c.text)), folder, fallbackPassword);
        EXPECT_EQ(p.database, c.expected.database) << c.name;
        EXPECT_EQ(p.user, c.expected.user) << c.name;
        EXPECT_EQ(p.password, c.expected.password) << c.name;
        EXPECT_EQ(p.charset, c.expected.charset) << c.name;
        EXPECT_EQ(p.role, c.expected.role) << c.name;
    }
}

TEST(ConnectionFile, WrittenFileIsReadableByItsOwnerOnlyAndReadsBack) {
    TestHome home;
    const QString path = home.path(QStringLiteral("database.inf"));
    ConnectionFileValues values{"SYSDBA", "hasło", "WIN1250", "", "127.0.0.1:/srv/tesvan.fdb"};
    ASSERT_TRUE(WriteConnectionFile(path, values));
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                          QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("user_name=SYSDBA\r\npassword=hasło\r\nlc_ctype=WIN1250\r\nsql_role_name=\r\n"
                             "database=127.0.0.1:/srv/tesvan.fdb\r\n"));
    const ConnectionFileValues back = ReadConnectionFile(path);
    EXPECT_EQ(back.password, values.password);
    EXPECT_EQ(back.database, values.database);
}

} // namespace
