// Backup and restore through the service manager: of a local database by the embedded engine
// and of a server database by the server (scripts/services starts it), from the administration
// window and from tavo-db; two workstations on one server database.
#include "store/Administracja.h"
#include "store/Archive.h"
#include "store/DemoData.h"
#include "store/dm1.h"
#include "store/fb/Error.h"
#include "store/fb/Statement.h"
#include "tests/support/ScriptedPerson.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace {

const QString kEnd = QStringLiteral("Koniec przywracania bazy danych z archiwum");
const QString kBackupEnd = QStringLiteral("Koniec wykonywania kopi bazy danych");

void fillDemo(const fb::ConnectionParams& params) {
    fb::Connection connection;
    connection.setParams(params);
    connection.open();
    DemoOptions options;
    options.customers = 6;
    options.items = 10;
    options.documents = 14;
    options.today = QDate(2026, 11, 30);
    FillDemoData(connection, options);
    connection.close();
}

// What an operator changes after the backup: a document and a customer go.
void changeAfterBackup(const fb::ConnectionParams& params) {
    fb::Connection connection;
    connection.setParams(params);
    connection.open();
    fb::Transaction tr(connection);
    fb::executeSql(tr, QStringLiteral("delete from km_dokh where id = (select max(id) from km_dokh)"));
    fb::executeSql(tr, QStringLiteral("update km_firm set nazwa = 'Zmieniona po archiwum' "
                                      "where id = (select min(id) from km_firm)"));
    tr.commit();
    connection.close();
}

void writeGarbage(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("To nie jest archiwum bazy danych.\n").repeated(200));
}

QStringList filesLike(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

TEST(ArchiveNames, ServerAndPathAsTheWindowShowsThem) {
    struct Case {
        const char* database;
        const char* server;
        const char* path;
    };
    const Case cases[] = {
        {"127.0.0.1:C:\\Tavo\\tesvan.fdb", "127.0.0.1", "C:\\Tavo\\tesvan.fdb"},
        {"C:\\Tavo\\tesvan.fdb", "127.0.0.1", "C:\\Tavo\\tesvan.fdb"},
        {"serwer:/var/db/tesvan.fdb", "serwer", "/var/db/tesvan.fdb"},
        {"ab:/var/db/tesvan.fdb", "127.0.0.1", "ab:/var/db/tesvan.fdb"},  // two characters: a drive
        {"/home/tavo/tesvan.fdb", "127.0.0.1", "/home/tavo/tesvan.fdb"},
    };
    for (const Case& c : cases) {
        const archive::DatabaseLocation location = archive::SplitDatabaseName(QString::fromUtf8(c.database));
        EXPECT_EQ(location.server, QString::fromUtf8(c.server)) << c.database;
        EXPECT_EQ(location.path, QString::fromUtf8(c.path)) << c.database;
    }
}

TEST(ArchiveNames, BackupAndDatedNames) {
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 42));
    EXPECT_EQ(archive::DefaultBackupName(moment), QStringLiteral("Archiwum Tavo (2026-03-07 0905).fbk"));
    struct Case {
        const char* path;
        const char* dated;
    };
    const Case cases[] = {
        {"/var/db/tesvan.fdb", "/var/db/tesvan-2026-03-07-090542.fdb"},
        {"C:\\Dane\\tesvan.fdb", "C:\\Dane\\tesvan-2026-03-07-090542.fdb"},
        {"/var/db.old/tesvan", "/var/db.old/tesvan-2026-03-07-090542"},
        {"/var/db/.fdb", "/var/db/.fdb-2026-03-07-090542"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(archive::DatedSibling(QString::fromUtf8(c.path), moment), QString::fromUtf8(c.dated)) << c.path;
}

// ---- The embedded engine ----

class EmbeddedArchive : public ::testing::Test {
protected:
    void SetUp() override {
        database = preparedDatabase(home);
        params = localDatabase(database);
        fillDemo(params);
        original = databaseContent(params);
        ASSERT_FALSE(original.filter(QStringLiteral("KM_DOKH:")).isEmpty());
    }

    TestHome home;
    QString database;
    fb::ConnectionParams params;
    QStringList original;
};

TEST_F(EmbeddedArchive, RestoreBringsBackTheContentAndKeepsTheOldFile) {
    const QString backup = home.path(QStringLiteral("kopia.fbk"));
    QStringList lines;
    bool onCallerThread = true;
    auto collect = [&](const QString& line) {
        onCallerThread = onCallerThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        lines << line;
    };
    EXPECT_EQ(archive::BackupDatabase(params, backup, collect), std::nullopt);
    EXPECT_GT(lines.size(), 10);
    EXPECT_TRUE(onCallerThread);

    changeAfterBackup(params);
    const QStringList changed = databaseContent(params);
    ASSERT_NE(changed, original);

    lines.clear();
    const archive::RestoreOutcome outcome =
        archive::RestoreDatabase(params, backup, QDateTime(QDate(2026, 12, 1), QTime(10, 0, 0)), collect);
    ASSERT_TRUE(outcome.ok()) << outcome.error->toStdString();
    EXPECT_GT(lines.size(), 10);
    EXPECT_EQ(outcome.database, database);
    EXPECT_FALSE(outcome.movedToNewName(params));
    EXPECT_EQ(outcome.previousCopy, home.path(QStringLiteral("tesvan-2026-12-01-100000.fdb")));
    EXPECT_EQ(databaseContent(params), original);
    EXPECT_EQ(databaseContent(localDatabase(outcome.previousCopy)), changed);
    EXPECT_TRUE(filesLike(home.path(), QStringLiteral("*.przywracana")).isEmpty());
}

TEST_F(EmbeddedArchive, ADamagedBackupLeavesTheDatabaseAsItWas) {
    const QString backup = home.path(QStringLiteral("zepsuta.fbk"));
    writeGarbage(backup);
    const archive::RestoreOutcome outcome = archive::RestoreDatabase(params, backup, QDateTime::currentDateTime(), {});
    ASSERT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.error->isEmpty());
    EXPECT_TRUE(outcome.previousCopy.isEmpty());
    EXPECT_EQ(databaseContent(params), original);
    EXPECT_EQ(filesLike(home.path(), QStringLiteral("tesvan*")), QStringList{QStringLiteral("tesvan.fdb")});

    // A backup cut short fails as well, after the service has begun to restore.
    const QString full = home.path(QStringLiteral("pelna.fbk"));
    ASSERT_EQ(archive::BackupDatabase(params, full, {}), std::nullopt);
    QFile cut(full);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    QStringList cutLines;
    EXPECT_FALSE(archive::RestoreDatabase(params, full, QDateTime::currentDateTime(),
                                          [&](const QString& line) { cutLines << line; })
                     .ok())
        << cutLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(databaseContent(params), original);
    EXPECT_EQ(filesLike(home.path(), QStringLiteral("tesvan*")), QStringList{QStringLiteral("tesvan.fdb")});
}

TEST_F(EmbeddedArchive, ANewDatabaseIsNeverRestoredOverAnExistingOne) {
    const QString backup = home.path(QStringLiteral("kopia.fbk"));
    ASSERT_EQ(archive::BackupDatabase(params, backup, {}), std::nullopt);
    changeAfterBackup(params);
    const QStringList changed = databaseContent(params);
    EXPECT_NE(archive::RestoreNewDatabase(params, backup, {}), std::nullopt);
    EXPECT_EQ(databaseContent(params), changed);

    const fb::ConnectionParams fresh = localDatabase(home.path(QStringLiteral("nowa.fdb")));
    EXPECT_EQ(archive::RestoreNewDatabase(fresh, backup, {}), std::nullopt);
    EXPECT_EQ(databaseContent(fresh), original);
}

TEST(ArchiveConnectionFile, OnlyAFileNamingTheOldDatabaseIsRepointed) {
    TestHome home;
    const QString file = home.path(QStringLiteral("database.inf"));
    EXPECT_FALSE(archive::RepointConnectionFile(file, "serwer:/db/a.fdb", "serwer:/db/b.fdb"));
    ConnectionFileValues values;
    values.userName = QStringLiteral("SYSDBA");
    values.password = QStringLiteral("tajne");
    values.database = QStringLiteral("serwer:/db/a.fdb");
    ASSERT_TRUE(WriteConnectionFile(file, values));
    EXPECT_FALSE(archive::RepointConnectionFile(file, "serwer:/db/inna.fdb", "serwer:/db/b.fdb"));
    EXPECT_EQ(ReadConnectionFile(file).database, QStringLiteral("serwer:/db/a.fdb"));
    EXPECT_TRUE(archive::RepointConnectionFile(file, "serwer:/db/a.fdb", "serwer:/db/b.fdb"));
    const ConnectionFileValues now = ReadConnectionFile(file);
    EXPECT_EQ(now.database, QStringLiteral("serwer:/db/b.fdb"));
    EXPECT_EQ(now.password, QStringLiteral("tajne"));
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

// ---- The administration window ----

class AdministrationWindow : public EmbeddedArchive {
protected:
    void SetUp() override {
        EmbeddedArchive::SetUp();
        dm = std::make_unique<TDM>();
        dm->DB.setParams(params);
        dm->OpenConnection();
        dm->DatabaseName = database;
    }
    void TearDown() override { dm.reset(); }

    // Backs up through the window into `file` and checks that it went well.
    void backupThroughWindow(TAdministracjaF& window, const QString& file) {
        person.answerSaveFile(file);
        window.UtworzArchiwum();
        ASSERT_EQ(person.messageTexts(), QStringList{kBackupEnd});
        person.messages.clear();
    }
    int documentCount() {
        const int count = fb::queryValue(dm->Ibt, QStringLiteral("select count(*) from km_dokh")).toInt();
        dm->Ibt.commitRetaining();
        return count;
    }

    std::unique_ptr<TDM> dm;
    ScriptedPerson person;
};

TEST_F(AdministrationWindow, ShowsTheConnectionsDatabaseAndMakesTheArchiveFolder) {
    TAdministracjaF window(*dm);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Panel administracyjny"));
    EXPECT_EQ(window.edNumerIP->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window.edLokalizacja->text(), database);
    EXPECT_TRUE(window.mmWynik->toPlainText().isEmpty());
    EXPECT_TRUE(QDir(home.path(QStringLiteral("Archiwum"))).exists());
    EXPECT_EQ(window.actZamknij->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(AdministrationWindow, BackupStreamsItsOutputWhileTheWindowStaysResponsive) {
    TAdministracjaF window(*dm);
    window.show();
    bool sawLinesWhileBusy = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (window.Busy() && window.mmWynik->blockCount() > 1) {
            sawLinesWhileBusy = true;
            // Closing is refused while the service works.
            window.actZamknij->trigger();
            window.reject();
        }
    });
    watcher.start(1);
    person.answerSaveFile(home.path(QStringLiteral("Archiwum/kopia")));  // "fbk" is added
    window.UtworzArchiwum();
    watcher.stop();
    EXPECT_TRUE(sawLinesWhileBusy);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Busy());
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Archiwum/kopia.fbk"))));
    EXPECT_GT(window.mmWynik->blockCount(), 10);
    EXPECT_EQ(person.messageTexts(), QStringList{kBackupEnd});
    EXPECT_EQ(person.fileDialogCaptions, QStringList{QStringLiteral("Zapisz archiwum")});
    EXPECT_TRUE(dm->Connected());

    // The same name typed again without "fbk": the completed name exists, so it is asked about,
    // and "Nie" keeps the earlier archive untouched.
    const QString kept = home.path(QStringLiteral("Archiwum/kopia.fbk"));
    const QDateTime written = QFileInfo(kept).lastModified();
    person.answerSaveFile(home.path(QStringLiteral("Archiwum/kopia")));
    person.answerYesNo(false);
    window.UtworzArchiwum();
    ASSERT_EQ(person.questions.size(), 1);
    EXPECT_TRUE(person.questions[0].contains(QStringLiteral("kopia.fbk już istnieje")));
    EXPECT_EQ(QFileInfo(kept).lastModified(), written);
    EXPECT_EQ(person.messageTexts(), QStringList{kBackupEnd});
}

TEST_F(AdministrationWindow, AFailedBackupSaysSoInsteadOfTheEndMessage) {
    TAdministracjaF window(*dm);
    window.edNumerIP->clear();  // a local path of the embedded engine
    window.edLokalizacja->setText(home.path(QStringLiteral("nie-ma-takiej.fdb")));
    person.answerSaveFile(home.path(QStringLiteral("kopia.fbk")));
    window.UtworzArchiwum();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(person.messages[0].text.startsWith(QStringLiteral("Wykonanie kopii bazy danych nie powiodło się.")));
    EXPECT_FALSE(person.messageTexts().contains(kBackupEnd));
}

TEST_F(AdministrationWindow, RestoreReplacesTheDataAndReconnects) {
    TAdministracjaF window(*dm);
    const QString backup = home.path(QStringLiteral("kopia.fbk"));
    backupThroughWindow(window, backup);
    const int documents = documentCount();
    fb::executeSql(dm->Ibt, QStringLiteral("delete from km_dokh where id = (select max(id) from km_dokh)"));
    dm->Ibt.commitRetaining();
    ASSERT_EQ(documentCount(), documents - 1);

    person.answerOpenFile(backup);
    person.answerYesNo(true);
    window.PrzywrocZArchiwum();
    EXPECT_EQ(person.questions, QStringList{TAdministracjaF::RestoreQuestionText()});
    EXPECT_EQ(person.messageTexts(), QStringList{kEnd});
    EXPECT_GT(window.mmWynik->blockCount(), 10);
    ASSERT_TRUE(dm->Connected());
    EXPECT_EQ(documentCount(), documents);
    EXPECT_EQ(dm->DB.params().database, database);
    EXPECT_EQ(filesLike(home.path(), QStringLiteral("tesvan-*.fdb")).size(), 1);
    dm->CloseConnection();
    EXPECT_EQ(databaseContent(params), original);
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(AdministrationWindow, ADamagedBackupFailsAndTheOldDatabaseStaysInUse) {
    TAdministracjaF window(*dm);
    const QString backup = home.path(QStringLiteral("zepsuta.fbk"));
    writeGarbage(backup);
    person.answerOpenFile(backup);
    person.answerYesNo(true);
    window.PrzywrocZArchiwum();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(person.messages[0].text.startsWith(QStringLiteral("Przywracanie bazy danych z archiwum nie powiodło się.")));
    EXPECT_GT(person.messages[0].text.split(QStringLiteral("\r\n")).size(), 1);  // the service's message
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(filesLike(home.path(), QStringLiteral("tesvan*")), QStringList{QStringLiteral("tesvan.fdb")});
    dm->CloseConnection();
    EXPECT_EQ(databaseContent(params), original);
}

TEST_F(AdministrationWindow, NothingHappensUnlessThePersonConfirms) {
    TAdministracjaF window(*dm);
    const QString backup = home.path(QStringLiteral("kopia.fbk"));
    backupThroughWindow(window, backup);

    struct Case {
        const char* what;
        QString file;
        std::vector<bool> answers;
        QStringList messages;
    };
    const QString missing = home.path(QStringLiteral("brak.fbk"));
    const Case cases[] = {
        {"dialog cancelled", QString(), {}, {}},
        {"warning answered No", backup, {false}, {}},
        {"file gone", missing, {true}, {TAdministracjaF::MissingFileText(missing)}},
    };
    for (const Case& c : cases) {
        person.messages.clear();
        person.answerOpenFile(c.file);
        for (bool answer : c.answers)
            person.answerYesNo(answer);
        window.PrzywrocZArchiwum();
        EXPECT_EQ(person.messageTexts(), c.messages) << c.what;
        EXPECT_TRUE(dm->Connected()) << c.what;
        EXPECT_FALSE(person.pendingAnswers()) << c.what;
    }
    EXPECT_TRUE(filesLike(home.path(), QStringLiteral("tesvan-*")).isEmpty());
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(AdministrationWindow, AnotherLocationIsConfirmedWithItsFullPath) {
    TAdministracjaF window(*dm);
    const QString backup = home.path(QStringLiteral("kopia.fbk"));
    backupThroughWindow(window, backup);
    const QString other = home.path(QStringLiteral("inna.fdb"));
    window.edLokalizacja->setText(other);
    person.answerOpenFile(backup);
    person.answerYesNo(true);   // the warning
    person.answerYesNo(false);  // not that database
    window.PrzywrocZArchiwum();
    ASSERT_EQ(person.questions.size(), 2);
    EXPECT_TRUE(person.questions[1].contains(QStringLiteral("127.0.0.1:") + other));
    EXPECT_TRUE(person.messages.empty());
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(dm->Connected());

    // Confirmed: the other database is made; the connection keeps its own.
    window.edNumerIP->clear();
    person.answerOpenFile(backup);
    person.answerYesNo(true);
    person.answerYesNo(true);
    window.PrzywrocZArchiwum();
    EXPECT_EQ(person.messageTexts(), QStringList{kEnd});
    EXPECT_EQ(dm->DB.params().database, database);
    EXPECT_EQ(databaseContent(localDatabase(other)), original);
}

// ---- tavo-db ----

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
    bool crashed = false;
};

ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(TAVO_DB_TOOL), arguments);
    tool.waitForFinished(300000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError()), tool.exitStatus() == QProcess::CrashExit};
}

// The embedded engine's service thread outlives the end of the job a moment; a tool that ends
// then must still end normally, every time.
TEST_F(EmbeddedArchive, ToolEndsNormallyRightAfterEachServiceJob) {
    const QString backup = home.path(QStringLiteral("kopia.fbk"));
    for (int round = 0; round < 8; ++round) {
        const ToolRun run = runTool({"backup", database, backup});
        EXPECT_FALSE(run.crashed) << "round " << round;
        EXPECT_EQ(run.exitCode, 0) << "round " << round << ": " << run.err.toStdString();
    }
    const ToolRun run = runTool({"restore", backup, home.path(QStringLiteral("nowa.fdb"))});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

TEST_F(EmbeddedArchive, ToolBacksUpAndRestoresOnlyOverWhatItMayReplace) {
    const QString backup = home.path(QStringLiteral("kopia.fbk"));
    ToolRun run = runTool({"backup", database, backup, "--verbose"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_GT(run.out.count(QLatin1Char('\n')), 10);

    changeAfterBackup(params);
    const QStringList changed = databaseContent(params);
    run = runTool({"restore", backup, database});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--replace")));
    EXPECT_EQ(databaseContent(params), changed);

    const QString fresh = home.path(QStringLiteral("nowa.fdb"));
    run = runTool({"restore", backup, fresh});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(databaseContent(localDatabase(fresh)), original);

    run = runTool({"restore", backup, database, "--replace"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(databaseContent(params), original);
    const QStringList kept = filesLike(home.path(), QStringLiteral("tesvan-*.fdb"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(run.out.contains(kept.first()));
    EXPECT_EQ(databaseContent(localDatabase(home.path(kept.first()))), changed);

    writeGarbage(backup);
    run = runTool({"restore", backup, database, "--replace"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(databaseContent(params), original);
    EXPECT_EQ(runTool({"restore", backup}).exitCode, 2);
}

// ---- The server ----

class ServerArchive : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.available())
            GTEST_SKIP() << "no Firebird server (scripts/services start runs it)";
        database = server.preparedDatabase(QStringLiteral("tesvan.fdb"));
        ASSERT_FALSE(database.isEmpty());
        params = server.params(QStringLiteral("tesvan.fdb"));
        fillDemo(params);
        original = databaseContent(params);
    }
    // A connection file naming the server database as SYSDBA.
    bool writeConnectionFile(const QString& file) const {
        ConnectionFileValues values;
        values.userName = QStringLiteral("SYSDBA");
        values.password = server.password();
        values.database = database;
        return WriteConnectionFile(file, values);
    }

    TestHome home;
    TestServer server;
    QString database;
    fb::ConnectionParams params;
    QStringList original;
};

TEST_F(ServerArchive, WindowRestoresUnderANewNameAndTheConnectionFollows) {
    ASSERT_TRUE(writeConnectionFile(home.path(QStringLiteral("database.inf"))));
    TDM dm;
    dm.OpenConnection();
    dm.DatabaseName = database;
    ScriptedPerson person;
    TAdministracjaF window(dm);
    EXPECT_EQ(window.edNumerIP->text(), server.host());
    EXPECT_EQ(window.edLokalizacja->text(), server.path(QStringLiteral("tesvan.fdb")));

    // The backup file is the server's.
    const QString backup = server.path(QStringLiteral("kopia.fbk"));
    person.answerSaveFile(backup);
    window.UtworzArchiwum();
    ASSERT_EQ(person.messageTexts(), QStringList{kBackupEnd});
    EXPECT_TRUE(QFile::exists(backup));
    dm.CloseConnection();
    changeAfterBackup(params);
    const QStringList changed = databaseContent(params);
    dm.OpenConnection();

    person.messages.clear();
    person.answerOpenFile(backup);
    person.answerYesNo(true);
    window.PrzywrocZArchiwum();
    ASSERT_EQ(person.messages.size(), 2u);
    EXPECT_EQ(person.messages[0].text, kEnd);
    const QString restored = dm.DB.params().database;
    EXPECT_NE(restored, database);
    EXPECT_TRUE(restored.startsWith(server.host() + QLatin1Char(':') + server.path(QStringLiteral("tesvan-"))));
    EXPECT_TRUE(person.messages[1].text.contains(restored));
    EXPECT_EQ(ReadConnectionFile(home.path(QStringLiteral("database.inf"))).database, restored);
    EXPECT_EQ(dm.DatabaseName, restored);
    EXPECT_TRUE(dm.Connected());
    dm.CloseConnection();
    fb::ConnectionParams restoredParams = params;
    restoredParams.database = restored;
    EXPECT_EQ(databaseContent(restoredParams), original);
    EXPECT_EQ(databaseContent(params), changed);
}

TEST_F(ServerArchive, ADamagedBackupLeavesTheServerDatabaseAndTheConnectionFile) {
    const QString connectionFile = home.path(QStringLiteral("database.inf"));
    ASSERT_TRUE(writeConnectionFile(connectionFile));
    TDM dm;
    dm.OpenConnection();
    ScriptedPerson person;
    TAdministracjaF window(dm);
    const QString backup = server.path(QStringLiteral("zepsuta.fbk"));
    writeGarbage(backup);
    server.handOver(backup);
    person.answerOpenFile(backup);
    person.answerYesNo(true);
    window.PrzywrocZArchiwum();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(ReadConnectionFile(connectionFile).database, database);
    EXPECT_EQ(dm.DB.params().database, database);
    EXPECT_TRUE(dm.Connected());
    dm.CloseConnection();
    EXPECT_EQ(databaseContent(params), original);
}

TEST_F(ServerArchive, ToolRestoresAServerDatabase) {
    const QString backup = server.path(QStringLiteral("kopia.fbk"));
    ToolRun run = runTool({"backup", database, backup, "--password", server.password()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Refused over the existing database by the server itself.
    run = runTool({"restore", backup, database, "--password", server.password()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(databaseContent(params), original);

    run = runTool({"restore", backup, server.database(QStringLiteral("druga.fdb")), "--password", server.password()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(databaseContent(server.params(QStringLiteral("druga.fdb"))), original);

    run = runTool({"restore", backup, database, "--replace", "--password", server.password()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(server.path(QStringLiteral("tesvan-"))));
}

// Two workstations on one server database: each sees what the other committed, and the
// database refuses a document number given twice.
TEST_F(ServerArchive, TwoWorkstationsShareDocumentsAndTheirNumbers) {
    fb::Connection first;
    fb::Connection second;
    first.setParams(params);
    second.setParams(params);
    first.open();
    second.open();
    fb::Transaction a(first);
    fb::Transaction b(second);
    const QHash<QString, QVariant> header{
        {QStringLiteral("typ"),
         fb::queryValue(a, QStringLiteral("select min(id) from km_dfdo where rodzaj containing 'R'"))},
        {QStringLiteral("kmfirm_id"), fb::queryValue(a, QStringLiteral("select min(id) from km_firm"))},
        {QStringLiteral("datasp"), QDateTime(QDate(2026, 12, 10), QTime())},
    };
    const QString insert = QStringLiteral("insert into km_dokh (id, typ, kmfirm_id, datasp) "
                                          "values (0, :typ, :kmfirm_id, :datasp)");
    const QString lastNumber = QStringLiteral("select max(nr) from km_dokh where typ = :typ and rr = 2026");
    const QHash<QString, QVariant> type{{QStringLiteral("typ"), header.value(QStringLiteral("typ"))}};

    fb::executeSql(a, insert, header);
    const int numberA = fb::queryValue(a, lastNumber, type).toInt();
    // The second workstation does not see the uncommitted document, so it takes the same number:
    // the database refuses it at once.
    EXPECT_THROW(fb::executeSql(b, insert, header), fb::Error);
    b.rollback();
    a.commit();

    EXPECT_EQ(fb::queryValue(b, lastNumber, type).toInt(), numberA);
    QHash<QString, QVariant> repeated = header;
    repeated.insert(QStringLiteral("nr"), numberA);
    EXPECT_THROW(fb::executeSql(b, QStringLiteral("insert into km_dokh (id, typ, kmfirm_id, datasp, nr) "
                                                  "values (0, :typ, :kmfirm_id, :datasp, :nr)"),
                                repeated),
                 fb::Error);
    b.rollback();
    fb::executeSql(b, insert, header);
    b.commit();
    EXPECT_EQ(fb::queryValue(a, lastNumber, type).toInt(), numberA + 1);
    a.commit();
    second.close();
    first.close();
}

} // namespace
