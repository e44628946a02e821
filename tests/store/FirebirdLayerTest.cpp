// The Firebird client layer on a real embedded database file.
#include "store/fb/Service.h"
#include "store/fb/SqlParams.h"
#include "store/fb/Statement.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

namespace {

class FirebirdLayer : public ::testing::Test {
protected:
    void SetUp() override {
        params = createEmptyDatabase(home.path(QStringLiteral("layer.fdb")));
        db.setParams(params);
        db.open();
        fb::Transaction ddl(db);
        fb::executeSql(ddl, QStringLiteral(
            "create table t (id integer not null primary key, name varchar(30), code char(4), "
            "amount double precision, dzien date, note blob sub_type 1, flag varchar(1))"));
        fb::executeSql(ddl, QStringLiteral("create exception e_km 'błąd'"));
        ddl.commit();
        fb::Transaction trigger(db);
        fb::executeSql(trigger, QStringLiteral(
            "create trigger t_bi for t before insert as begin "
            "if (new.amount < 0) then exception e_km 'Kwota nie może być ujemna: ' || new.amount; "
            "end"), {}, fb::ParamMode::Raw);
        trigger.commit();
    }

    TestHome home;
    fb::ConnectionParams params;
    fb::Connection db;
};

TEST(SqlParams, NamedMarkersOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        const char* expected;
        QStringList names;
    };
    const Case cases[] = {
        {"select * from t where id=:ID", "select * from t where id=?", {"ID"}},
        {"update t set a=:a, b=:B where id=:old_id", "update t set a=?, b=? where id=?", {"A", "B", "OLD_ID"}},
        {"select ':x', \":y\" from t where a=:z", "select ':x', \":y\" from t where a=?", {"Z"}},
        {"select 'it''s :no' from t -- :none\nwhere a=:yes", "select 'it''s :no' from t -- :none\nwhere a=?", {"YES"}},
        {"select /* :c */ a from t where b = :p and c = :p", "select /* :c */ a from t where b = ? and c = ?", {"P", "P"}},
        {"select '10:30' from t", "select '10:30' from t", {}},
    };
    for (const Case& c : cases) {
        const fb::ParsedSql parsed = fb::parseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(parsed.positions, c.names) << c.sql;
    }
}

TEST_F(FirebirdLayer, TypedValuesRoundTrip) {
    fb::Transaction tr(db);
    fb::Statement insert(db, tr);
    insert.prepare(QStringLiteral(
        "insert into t (id, name, code, amount, dzien, note, flag) values (:ID, :NAME, :CODE, :AMOUNT, :DZIEN, :NOTE, :FLAG)"));
    const QDateTime when(QDate(2008, 2, 29), QTime(13, 45, 10));
    insert.setParam("ID", 1);
    insert.setParam("NAME", QStringLiteral("Kowalski"));
    insert.setParam("CODE", QStringLiteral("AB"));
    insert.setParam("AMOUNT", 1234.56);
    insert.setParam("DZIEN", when);
    insert.setParam("NOTE", QStringLiteral("pierwsza linia\r\ndruga linia"));
    insert.setParam("FLAG", QVariant());
    insert.execute();
    EXPECT_EQ(insert.affectedRows(), 1);

    fb::Statement select(db, tr);
    select.prepare(QStringLiteral("select id, name, code, amount, dzien, note, flag from t where id=:ID"));
    select.setParam("id", 1);
    select.execute();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.column(0).type, fb::ColumnType::Integer);
    EXPECT_EQ(select.value(0).toInt(), 1);
    EXPECT_EQ(select.value("NAME").toString(), QStringLiteral("Kowalski"));
    EXPECT_EQ(select.column(1).length, 30);
    // CHAR keeps its blanks, as the columns of fixed width are stored.
    EXPECT_EQ(select.value("CODE").toString(), QStringLiteral("AB  "));
    EXPECT_DOUBLE_EQ(select.value("AMOUNT").toDouble(), 1234.56);
    // A dialect 1 DATE carries its time of day.
    EXPECT_EQ(select.column(4).type, fb::ColumnType::Timestamp);
    EXPECT_EQ(select.value("DZIEN").toDateTime(), when);
    EXPECT_EQ(select.column(5).type, fb::ColumnType::TextBlob);
    EXPECT_EQ(select.value("NOTE").toString(), QStringLiteral("pierwsza linia\r\ndruga linia"));
    EXPECT_FALSE(select.value("FLAG").isValid());
    EXPECT_FALSE(select.fetch());
    tr.commit();
}

TEST_F(FirebirdLayer, EveryPolishLetterSurvivesAWin1250Column) {
    const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    fb::Transaction tr(db);
    fb::executeSql(tr, QStringLiteral("insert into t (id, name, note) values (:ID, :NAME, :NOTE)"),
                   {{"ID", 2}, {"NAME", letters}, {"NOTE", letters}});
    // A literal in the statement text travels in the connection character set too.
    fb::executeSql(tr, QStringLiteral("insert into t (id, name) values (3, \"Zażółć gęślą jaźń\")"));
    tr.commit();
    fb::Transaction read(db);
    EXPECT_EQ(fb::queryValue(read, "select name from t where id=2").toString(), letters);
    EXPECT_EQ(fb::queryValue(read, "select note from t where id=2").toString(), letters);
    EXPECT_EQ(fb::queryValue(read, "select name from t where id=3").toString(), QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_EQ(fb::queryValue(read, "select upper(name) from t where id=3").toString(), QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    // The bytes stored are Windows-1250: one byte per letter.
    EXPECT_EQ(fb::queryValue(read, "select octet_length(name) from t where id=2").toInt(), letters.size());
}

TEST_F(FirebirdLayer, UserExceptionCarriesItsPolishMessage) {
    fb::Transaction tr(db);
    try {
        fb::executeSql(tr, QStringLiteral("insert into t (id, amount) values (4, -5)"));
        FAIL() << "the trigger did not refuse";
    } catch (const fb::Error& error) {
        EXPECT_TRUE(error.isUserException());
        EXPECT_EQ(error.exceptionName(), QStringLiteral("E_KM"));
        EXPECT_EQ(error.message(), QStringLiteral("Kwota nie może być ujemna: -5.000000000000000"));
        EXPECT_TRUE(error.fullText().contains(QStringLiteral("T_BI")));
    }
    tr.rollback();
}

TEST_F(FirebirdLayer, ServerErrorsKeepTheServersText) {
    fb::Transaction tr(db);
    fb::Statement statement(db, tr);
    try {
        statement.prepare(QStringLiteral("select nothing from nowhere"));
        FAIL();
    } catch (const fb::Error& error) {
        EXPECT_FALSE(error.isUserException());
        EXPECT_TRUE(error.message().contains(QStringLiteral("NOWHERE"))) << error.message().toStdString();
        EXPECT_EQ(error.sqlCode(), -204);
    }
}

TEST_F(FirebirdLayer, SecondUpdateOfALockedRowFailsAtOnce) {
    {
        fb::Transaction tr(db);
        fb::executeSql(tr, QStringLiteral("insert into t (id, name) values (5, 'a')"));
        tr.commit();
    }
    fb::Transaction first(db);
    fb::executeSql(first, QStringLiteral("update t set name='b' where id=5"));

    fb::Connection other;
    other.setParams(params);
    other.open();
    fb::Transaction second(other);
    try {
        fb::executeSql(second, QStringLiteral("update t set name='c' where id=5"));
        FAIL() << "no wait transaction waited or succeeded";
    } catch (const fb::Error& error) {
        EXPECT_TRUE(error.isLockConflict()) << error.fullText().toStdString();
    }
    second.rollback();
    first.commit();
    // Once the first workstation committed, the row is free again.
    fb::executeSql(second, QStringLiteral("update t set name='c' where id=5"));
    second.commit();
}

TEST_F(FirebirdLayer, RetainingKeepsTheCursorAndReadCommittedSeesOthers) {
    fb::Transaction tr(db);
    for (int i = 10; i < 15; ++i)
        fb::executeSql(tr, QStringLiteral("insert into t (id) values (:ID)"), {{"ID", i}});
    tr.commitRetaining();
    fb::Statement select(db, tr);
    select.prepare(QStringLiteral("select id from t where id >= 10 order by id"));
    select.execute();
    ASSERT_TRUE(select.fetch());
    fb::executeSql(tr, QStringLiteral("update t set name='x' where id=14"));
    tr.commitRetaining();
    int seen = 1;
    while (select.fetch())
        ++seen;
    EXPECT_EQ(seen, 5);

    // Rollback retaining undoes the work and keeps the transaction.
    fb::executeSql(tr, QStringLiteral("delete from t where id=10"));
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.isActive());
    EXPECT_EQ(fb::queryValue(tr, "select count(*) from t where id=10").toInt(), 1);

    // A read committed transaction sees what another connection committed meanwhile.
    fb::Connection other;
    other.setParams(params);
    other.open();
    fb::Transaction write(other);
    fb::executeSql(write, QStringLiteral("insert into t (id) values (99)"));
    write.commit();
    EXPECT_EQ(fb::queryValue(tr, "select count(*) from t where id=99").toInt(), 1);
    tr.commit();
}

TEST_F(FirebirdLayer, HardCommitClosesOpenCursorsQuietly) {
    fb::Transaction tr(db);
    fb::executeSql(tr, QStringLiteral("insert into t (id) values (20)"));
    fb::Statement select(db, tr);
    select.prepare(QStringLiteral("select id from t"));
    select.execute();
    EXPECT_TRUE(select.isCursorOpen());
    tr.commit();
    EXPECT_FALSE(select.isCursorOpen());
    EXPECT_FALSE(select.fetch());
    // The statement stays prepared and runs again in a new transaction.
    select.execute();
    EXPECT_TRUE(select.fetch());
}

TEST_F(FirebirdLayer, ClosingTheConnectionReleasesStatementsAndTransactions) {
    fb::Transaction tr(db);
    fb::Statement select(db, tr);
    select.prepare(QStringLiteral("select id from t"));
    select.execute();
    db.close();
    EXPECT_FALSE(tr.isActive());
    EXPECT_FALSE(select.isPrepared());
    db.open();
    select.prepare(QStringLiteral("select count(*) from t"));
    select.execute();
    EXPECT_TRUE(select.fetch());
}

TEST_F(FirebirdLayer, BackupAndRestoreReportTheirProgressLineByLine) {
    {
        fb::Transaction tr(db);
        fb::executeSql(tr, QStringLiteral("insert into t (id, name) values (30, 'kopia')"));
        tr.commit();
    }
    db.close();
    const QString backup = home.path(QStringLiteral("layer.fbk"));
    QStringList lines;
    fb::Service(params).backup(backup, [&](const QString& line) { lines << line; });
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_GT(lines.size(), 5);

    fb::ConnectionParams restored = params;
    restored.database = home.path(QStringLiteral("restored.fdb"));
    lines.clear();
    fb::Service(restored).restore(backup, false, [&](const QString& line) { lines << line; });
    EXPECT_GT(lines.size(), 5);
    fb::Connection check;
    check.setParams(restored);
    check.open();
    fb::Transaction tr(check);
    EXPECT_EQ(fb::queryValue(tr, "select name from t where id=30").toString(), QStringLiteral("kopia"));
}

TEST(ServiceNames, ServerPrefixIsSplitFromThePath) {
    EXPECT_EQ(fb::Service::splitServer("127.0.0.1:/var/db/tesvan.fdb"),
              std::make_pair(QString("127.0.0.1"), QString("/var/db/tesvan.fdb")));
    EXPECT_EQ(fb::Service::splitServer("/var/db/tesvan.fdb"), std::make_pair(QString(), QString("/var/db/tesvan.fdb")));
    EXPECT_EQ(fb::Service::splitServer("C:\\db\\tesvan.fdb"), std::make_pair(QString(), QString("C:\\db\\tesvan.fdb")));
}

} // namespace
