// The data module: rounding and prices, periods, the configuration store, the connection
// sequence and the lookups, on a real database in a temporary program folder.
#include "store/IniFile.h"
#include "store/dm1.h"
#include "tests/support/ScriptedPerson.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

TEST(Rounding, RoundValueUsesThreshold0499) {
    struct Case {
        int digits;
        double x;
        double expected;
    };
    const Case cases[] = {
        {2, 0.125, 0.13},   {2, 2.004999, 2.01}, {0, -2.5, -3},      {2, 1.23499, 1.24},
        {2, -1.23499, -1.23}, {2, 1.234, 1.23},  {0, 2.4989, 2},     {0, 0, 0},
        {2, 100.0, 100.0},  {2, -0.125, -0.13},  {2, 12.345, 12.35},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TDM::RoundValue(c.digits, c.x), c.expected) << c.digits << " " << c.x;
}

TEST(Rounding, RoundHalfAwayUsesThreshold05) {
    struct Case {
        int digits;
        double x;
        double expected;
    };
    const Case cases[] = {
        {2, 2.004999, 2.00}, {2, -0.125, -0.13}, {2, 0.125, 0.13}, {0, 2.5, 3},
        {0, -2.5, -3},       {2, 1.23499, 1.23}, {2, 19.99, 19.99}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TDM::RoundHalfAway(c.digits, c.x), c.expected) << c.digits << " " << c.x;
}

TEST(Rounding, PriceConversions) {
    EXPECT_DOUBLE_EQ(TDM::NetFromGross(23, 123), 100.00);
    EXPECT_DOUBLE_EQ(TDM::GrossFromNet(0, 10.005), 10.01);
    EXPECT_DOUBLE_EQ(TDM::GrossFromNet(23, 100), 123.00);
    EXPECT_DOUBLE_EQ(TDM::GrossFromNet(8, 9.99), 10.79);
    EXPECT_DOUBLE_EQ(TDM::NetFromGross(-1, 50), 50);
    EXPECT_DOUBLE_EQ(TDM::NetFromGross(8, 10.79), 9.99);
}

TEST(Services, CollapseSpaces) {
    EXPECT_EQ(TDM::CollapseSpaces("  Ala   ma  kota "), QStringLiteral(" Ala ma kota "));
    EXPECT_EQ(TDM::CollapseSpaces("bez"), QStringLiteral("bez"));
    EXPECT_EQ(TDM::CollapseSpaces("a\t\tb"), QStringLiteral("a\t\tb"));
    EXPECT_EQ(TDM::CollapseSpaces(""), QString());
}

TEST(ProgramFolder, HomeOptionThenEnvironmentThenExecutable) {
    EXPECT_EQ(TDM::ProgramFolderFrom({"tavol", "--home", "/srv/tavo"}, "/env", "/usr/bin"), QStringLiteral("/srv/tavo/"));
    EXPECT_EQ(TDM::ProgramFolderFrom({"tavol", "--home=/srv/x/"}, "", "/usr/bin"), QStringLiteral("/srv/x/"));
    EXPECT_EQ(TDM::ProgramFolderFrom({"tavol"}, "/env/tavo", "/usr/bin"), QStringLiteral("/env/tavo/"));
    EXPECT_EQ(TDM::ProgramFolderFrom({"tavol"}, "", "/usr/bin"), QStringLiteral("/usr/bin/"));
}

// A program folder with a small database holding the tables the data module reads.
class DataModule : public ::testing::Test {
protected:
    void SetUp() override {
        createEmptyDatabase(home.path(QStringLiteral("tesvan.fdb")));
        dm = std::make_unique<TDM>();
        dm->OpenConnection();
        const char* ddl[] = {
            "create table km_conf (id integer not null primary key, vi integer default 0 not null, "
            "vc varchar(50), vc1 char(1), vfloat double precision, vdat date, cfg blob sub_type 1, "
            "block_delete char(1) default 'N' not null)",
            "create table km_svat (symbol varchar(6) not null, nazwa varchar(20) not null, "
            "stawka double precision not null, activ varchar(1), zw varchar(1), np varchar(1), fisk varchar(1))",
            "create table km_dfdo (id integer not null primary key, prefiks varchar(2), nazwa varchar(30), "
            "rodzaj char(15), kmdruk_id integer)",
            "create table km_druk (id integer not null primary key, caption varchar(30), klasa varchar(30), "
            "tresc blob sub_type 1)",
            "create generator gen_km_uzytid",
        };
        for (const char* statement : ddl)
            fb::executeSql(dm->Ibt, QString::fromUtf8(statement));
        dm->Ibt.commit();
    }

    TestHome home;
    std::unique_ptr<TDM> dm;
};

TEST_F(DataModule, WriteParamInsertsThenUpdatesAndKeepsOtherColumns) {
    TAppParam value;
    value.vc = QStringLiteral("Warszawa");
    ASSERT_TRUE(dm->WriteParam(500, value, KindVc));
    EXPECT_EQ(dm->ReadParam(500).vc, QStringLiteral("Warszawa"));
    EXPECT_EQ(dm->ReadParam(500).id, 500);
    value.vi = 7;
    ASSERT_TRUE(dm->WriteParam(500, value, KindVi));
    const TAppParam back = dm->ReadParam(500);
    EXPECT_EQ(back.vi, 7);
    EXPECT_EQ(back.vc, QStringLiteral("Warszawa"));  // a write of kind 0 leaves VC alone

    TAppParam flag;
    flag.vc1 = QStringLiteral("N");
    ASSERT_TRUE(dm->WriteParam(415, flag, KindVc1));
    EXPECT_EQ(dm->ReadParam(415).vc1, QStringLiteral("N"));
    EXPECT_EQ(dm->ReadParam(415).vi, 0);

    TAppParam other;
    other.vfloat = 12.5;
    other.cfg = QStringLiteral("linia 1\r\nlinia 2");
    ASSERT_TRUE(dm->WriteParam(900, other, KindVfloat));
    ASSERT_TRUE(dm->WriteParam(900, other, KindCfg));
    EXPECT_DOUBLE_EQ(dm->ReadParam(900).vfloat, 12.5);
    EXPECT_EQ(dm->ReadParam(900).cfg, other.cfg);
}

TEST_F(DataModule, MissingRowReadsEmpty) {
    const TAppParam missing = dm->ReadParam(12345);
    EXPECT_EQ(missing.id, 0);
    EXPECT_EQ(missing.vi, 0);
    EXPECT_TRUE(missing.vc.isEmpty());
    EXPECT_TRUE(missing.vc1.isEmpty());
    EXPECT_EQ(missing.vfloat, 0);
}

TEST_F(DataModule, TextWithQuotesIsStoredExactly) {
    TAppParam value;
    value.vc = QStringLiteral("Firma \"Zorza\" 'sp. z o.o.'; drop table km_conf");
    ScriptedPerson person;
    ASSERT_TRUE(dm->WriteParam(412, value, KindVc));
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(dm->ReadParam(412).vc, value.vc);
}

TEST_F(DataModule, FailedWriteIsReportedAndStoresNothing) {
    TAppParam value;
    value.vc = QStringLiteral("dobra");
    ASSERT_TRUE(dm->WriteParam(411, value, KindVc));
    value.vc = QString(60, QLatin1Char('x'));  // longer than the column
    ScriptedPerson person;
    EXPECT_FALSE(dm->WriteParam(411, value, KindVc));
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].title, QStringLiteral("Błąd"));
    EXPECT_TRUE(person.messages[0].text.startsWith(QStringLiteral("Błąd zapisu:  Parametry\r\n")));
    EXPECT_EQ(dm->ReadParam(411).vc, QStringLiteral("dobra"));
}

TEST_F(DataModule, LocalSettingsUseUpperCaseSectionsAndProgramFormats) {
    TAppParam port;
    port.vc = QStringLiteral("COM2");
    dm->WriteLocalParam(QStringLiteral("FiskPort"), port, KindVc);
    EXPECT_EQ(dm->ReadLocalParam(QStringLiteral("fiskport")).vc, QStringLiteral("COM2"));
    TAppParam more;
    more.vi = 2;
    more.vfloat = 3.25;
    more.vdat = QDate(2026, 3, 1).startOfDay();
    dm->WriteLocalParam(QStringLiteral("fisktyp"), more, KindVi);
    dm->WriteLocalParam(QStringLiteral("fisktyp"), more, KindVfloat);
    dm->WriteLocalParam(QStringLiteral("fisktyp"), more, KindVdat);
    IniFile ini(dm->LocalSettingsPath());
    ini.load();
    EXPECT_EQ(ini.value("FISKTYP", "vfloat"), QStringLiteral("3,25"));
    EXPECT_EQ(ini.value("FISKTYP", "vdat"), QStringLiteral("01/03/2026"));
    EXPECT_FALSE(ini.hasKey("FISKTYP", "vc"));  // only the key of the kind written
    const TAppParam back = dm->ReadLocalParam(QStringLiteral("FISKTYP"));
    EXPECT_EQ(back.vi, 2);
    EXPECT_DOUBLE_EQ(back.vfloat, 3.25);
    EXPECT_EQ(back.vdat.date(), QDate(2026, 3, 1));
    const TAppParam none = dm->ReadLocalParam(QStringLiteral("BRAK"));
    EXPECT_EQ(none.vi, 0);
    EXPECT_TRUE(none.vc.isEmpty());
}

TEST_F(DataModule, LocalSettingsThatCannotBeWrittenOrReadAreSaidAndLeftAsTheyWere) {
    // Neither stops root: a folder that is a file, and a folder where the file should be.
    QFile file(home.path("plik"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(home.path("folder")));
    struct Case {
        const char* path;
        bool readable;
    };
    const Case cases[] = {{"plik/tavol.ini", true}, {"folder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = home.path(c.path);
        dm->SetLocalSettingsPath(path);
        ScriptedPerson person;
        TAppParam port;
        port.vc = QStringLiteral("COM2");
        EXPECT_FALSE(dm->WriteLocalParam(QStringLiteral("FISKPORT"), port, KindVc));
        ASSERT_EQ(person.messages.size(), 1u);
        EXPECT_TRUE(person.messages[0].text.startsWith(QStringLiteral("Błąd zapisu: ") + path +
                                                       QStringLiteral("\r\n")))
            << person.messages[0].text.toStdString();
        QString error;
        EXPECT_TRUE(dm->ReadLocalParam(QStringLiteral("FISKPORT"), &error).vc.isEmpty());
        EXPECT_EQ(error.isEmpty(), c.readable) << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(home.path("plik")).isFile());
    EXPECT_TRUE(QFileInfo(home.path("folder")).isDir());
    EXPECT_TRUE(QDir(home.path("folder")).isEmpty());
}

TEST_F(DataModule, LocationsListKeepsItsSections) {
    dm->WriteLocation(QStringLiteral("Baza danych"), QStringLiteral("database.inf"));
    dm->WriteLocation(QStringLiteral("Archiwum 2024"), QStringLiteral("archiwum.inf"));
    const auto locations = dm->ReadLocations();
    ASSERT_EQ(locations.size(), 2);
    EXPECT_EQ(locations[0].label, QStringLiteral("Baza danych"));
    EXPECT_EQ(locations[1].connectionFile, QStringLiteral("archiwum.inf"));
}

TEST_F(DataModule, WorkingDateSetsTextsAndStatusPanel) {
    QSignalSpy status(dm.get(), &TDM::StatusPanelChanged);
    dm->SetWorkingDate(QDateTime(QDate(2008, 2, 15), QTime(17, 30)));
    EXPECT_EQ(dm->WorkingDate(), QDate(2008, 2, 15));
    EXPECT_EQ(dm->CurrentYearText, QStringLiteral("2008"));
    EXPECT_EQ(dm->CurrentMonthText, QStringLiteral("02"));
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toInt(), 3);
    EXPECT_EQ(status.at(0).at(1).toString(), QStringLiteral("15/02/2008"));
    const auto [first, last] = dm->WorkingMonthRange();
    EXPECT_EQ(first, QDate(2008, 2, 1));
    EXPECT_EQ(last, QDate(2008, 2, 29));
}

TEST_F(DataModule, PeriodCombosReachTheWorkingYear) {
    QComboBox years;
    QComboBox months;
    dm->SetWorkingDate(QDate(2026, 11, 3));
    dm->FillPeriodCombos(&years, &months);
    EXPECT_EQ(years.itemText(0), QStringLiteral("<Wszystkie>"));
    EXPECT_EQ(years.itemText(1), QStringLiteral("2005"));
    EXPECT_EQ(years.itemText(years.count() - 1), QStringLiteral("2027"));
    EXPECT_EQ(years.currentText(), QStringLiteral("2026"));
    EXPECT_EQ(months.count(), 13);
    EXPECT_EQ(months.currentText(), QStringLiteral("11 - listopad"));
    dm->SetWorkingDate(QDate(2010, 1, 31));
    dm->FillPeriodCombos(&years, &months);
    EXPECT_EQ(years.itemText(years.count() - 1), QStringLiteral("2025"));  // never shorter than before
    EXPECT_EQ(years.currentText(), QStringLiteral("2010"));
    EXPECT_EQ(months.currentText(), QStringLiteral("01 - styczeń"));
}

TEST_F(DataModule, FiscalVatLetterMatchesRateAndFlags) {
    const char* rates[] = {
        "insert into km_svat values ('22%', 'Stawka 22%', 22, 'T', 'N', 'N', 'A')",
        "insert into km_svat values ('ZW', 'Stawka ZW', 0, 'T', 'T', 'N', 'G')",
        "insert into km_svat values ('0%', 'Stawka 0%', 0, 'T', 'N', 'N', 'D')",
        "insert into km_svat values ('5%', 'Stawka 5%', 5, 'T', 'N', 'N', null)",
    };
    for (const char* rate : rates)
        fb::executeSql(dm->Ibt, QString::fromUtf8(rate));
    dm->Ibt.commitRetaining();
    dm->ibqsvat->Open();
    EXPECT_EQ(dm->FiscalVatLetter("N", "N", 22), QStringLiteral("A"));
    EXPECT_EQ(dm->FiscalVatLetter(" T ", "N", 0), QStringLiteral("G"));
    EXPECT_EQ(dm->FiscalVatLetter("N", "N", 0), QStringLiteral("D"));
    EXPECT_EQ(dm->FiscalVatLetter("", "N", 0), QStringLiteral(" "));  // only ZW "T" carries it
    EXPECT_EQ(dm->FiscalVatLetter("N", "N", 7), QStringLiteral(" "));
    EXPECT_EQ(dm->FiscalVatLetter("N", "N", 5), QStringLiteral(" "));
    // A rate without a letter is still in the table; one without a row is not.
    EXPECT_TRUE(dm->HasVatRate("N", "N", 5));
    EXPECT_TRUE(dm->HasVatRate("T", "N", 0));
    EXPECT_FALSE(dm->HasVatRate("N", "N", 7));
    EXPECT_FALSE(dm->HasVatRate("N", "T", 0));
    dm->ibqsvat->Close();
}

TEST_F(DataModule, GeneratorsDocDefinitionsAndTemplates) {
    EXPECT_EQ(dm->NextGenValue(QStringLiteral("GEN_KM_UZYTID")), 1);
    EXPECT_EQ(dm->NextGenValue(QStringLiteral("GEN_KM_UZYTID")), 2);
    EXPECT_THROW(dm->NextGenValue(QStringLiteral("GEN_BRAK")), fb::Error);
    // Drawing an id while no dataset is open keeps what was inserted before it.
    fb::executeSql(dm->Ibt, "insert into km_dfdo values (77, 'XX', 'Próba', 'R', 1)");
    dm->NextGenValue(QStringLiteral("GEN_KM_UZYTID"));
    EXPECT_EQ(fb::queryValue(dm->Ibt, "select count(*) from km_dfdo where id = 77").toInt(), 1);
    dm->Ibt.rollbackRetaining();

    fb::executeSql(dm->Ibt, "insert into km_dfdo values (3, 'FV', 'Faktura VAT', 'RNVF', 1)");
    fb::executeSql(dm->Ibt, "insert into km_druk values (1, 'Faktura VAT', 'DOKUMENT', :T)",
                   {{"T", QStringLiteral("<NAG1>\r\n~NazwaDok")}});
    dm->Ibt.commitRetaining();
    ScriptedPerson person;
    ASSERT_TRUE(dm->LoadDocDef(3));
    EXPECT_EQ(dm->CurrentDoc.DocTypeId, 3);
    EXPECT_EQ(dm->CurrentDoc.DocTypePrefix, QStringLiteral("FV"));
    EXPECT_EQ(dm->CurrentDoc.DocKind.trimmed(), QStringLiteral("RNVF"));
    EXPECT_EQ(dm->CurrentDoc.TemplateId, 1);
    EXPECT_FALSE(dm->LoadDocDef(99));
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].text, QStringLiteral("Błąd w trakcie wyboru dokumentu"));
    EXPECT_EQ(dm->CurrentDoc.DocTypeId, 3);  // keeps what it had

    EXPECT_EQ(dm->ReadTemplate(QStringLiteral("DOKUMENT"), 1), QStringLiteral("<NAG1>\r\n~NazwaDok"));
    EXPECT_EQ(dm->ReadTemplate(QStringLiteral("RAPORT"), 1), QString());
}

TEST_F(DataModule, ClosingTheConnectionKeepsWhatWasPosted) {
    // Posted through a dataset (whose closing would otherwise end the transaction by rollback)
    // and by a plain statement, neither committed by its window.
    TWIbQuery* q = dm->ibqUzyt;
    fb::executeSql(dm->Ibt, "create table km_uzyt (id integer not null primary key, "
                            "uzytkownik varchar(30), haslo varchar(128), administrator varchar(1))");
    dm->Ibt.commitRetaining();
    q->Open();
    q->Append();
    q->FieldByName(QStringLiteral("ID"))->SetValue(7);
    q->FieldByName(QStringLiteral("UZYTKOWNIK"))->SetValue(QStringLiteral("Ola"));
    q->Post();
    fb::executeSql(dm->Ibt, "insert into km_dfdo (id, nazwa) values (9, 'Paragon')");
    dm->CloseConnection();
    EXPECT_FALSE(dm->Connected());
    dm->OpenConnection();
    EXPECT_EQ(fb::queryValue(dm->Ibt, "select uzytkownik from km_uzyt where id=7").toString(),
              QStringLiteral("Ola"));
    EXPECT_EQ(fb::queryValue(dm->Ibt, "select nazwa from km_dfdo where id=9").toString(),
              QStringLiteral("Paragon"));
}

TEST_F(DataModule, ResetDocContextKeepsListChoices) {
    dm->CurrentDoc.DocId = 5;
    dm->CurrentDoc.ListCustomerId = 8;
    dm->CurrentDoc.Currency = QStringLiteral("EUR");
    dm->CurrentDoc.PriceLevel = 3;
    dm->CurrentDoc.DocNumber = QStringLiteral("FV 1/2026");
    dm->ResetDocContext();
    EXPECT_EQ(dm->CurrentDoc.DocId, 0);
    EXPECT_EQ(dm->CurrentDoc.ListCustomerId, 8);
    EXPECT_EQ(dm->CurrentDoc.Currency, QStringLiteral("PLN"));
    EXPECT_EQ(dm->CurrentDoc.PriceLevel, 1);
    EXPECT_TRUE(dm->CurrentDoc.DocNumber.isEmpty());
    TDM fresh;
    EXPECT_EQ(fresh.CurrentDoc.ListIssuerId, -1);
}

// The connection part of the login.
class LoginConnection : public ::testing::Test {
protected:
    TestHome home;
    TDM dm;
    ScriptedPerson person;
};

TEST_F(LoginConnection, WithoutConnectionFileTheBuiltInDatabaseOpens) {
    createEmptyDatabase(home.path(QStringLiteral("tesvan.fdb")));
    bool wizardRan = false;
    dm.RunSetupWizard = [&] {
        wizardRan = true;
        return true;
    };
    QSignalSpy status(&dm, &TDM::StatusPanelChanged);
    ASSERT_TRUE(dm.PrepareLoginConnection());
    EXPECT_TRUE(wizardRan);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DB.params().database, home.path(QStringLiteral("tesvan.fdb")));
    EXPECT_EQ(status.at(0).at(1).toString(), QStringLiteral("Baza niepodłączona"));
    EXPECT_EQ(status.at(1).at(1).toString(), QStringLiteral("Użytkownik niezalogowany"));
}

TEST_F(LoginConnection, FailureAsksAndNoDeletesOnlyTheDefaultFile) {
    struct Case {
        const char* file;
        bool answerYes;
        bool deleted;
    };
    const Case cases[] = {{"database.inf", false, true},
                          {"database.inf", true, false},
                          {"archiwum.inf", false, false}};
    for (const Case& c : cases) {
        const QString path = home.path(QString::fromLatin1(c.file));
        WriteConnectionFile(path, {"SYSDBA", "", "WIN1250", "", home.path("brak/nie-ma.fdb")});
        dm.ConnectionFileName = QString::fromLatin1(c.file);
        person.answerYesNo(c.answerYes);
        EXPECT_FALSE(dm.PrepareLoginConnection()) << c.file;
        EXPECT_EQ(!QFile::exists(path), c.deleted) << c.file << " " << c.answerYes;
        ASSERT_FALSE(person.questions.isEmpty());
        const QStringList lines = person.questions.last().split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], QStringLiteral("Wystąpił błąd podczas próby połączenia z bazą danych:"));
        EXPECT_FALSE(lines[1].isEmpty());
        EXPECT_TRUE(lines[2].isEmpty());
        EXPECT_EQ(lines[4], QStringLiteral("Naciśnij \"TAK\", aby zamknąć program bez podejmowania dalszych akcji."));
        QFile::remove(path);
    }
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(LoginConnection, ConnectionFileIsReadAgainAtEachOpening) {
    createEmptyDatabase(home.path(QStringLiteral("pierwsza.fdb")));
    createEmptyDatabase(home.path(QStringLiteral("druga.fdb")));
    WriteConnectionFile(home.path("database.inf"), {"", "", "", "", home.path("pierwsza.fdb")});
    dm.OpenConnection();
    EXPECT_EQ(dm.DB.params().database, home.path("pierwsza.fdb"));
    dm.CloseConnection();
    WriteConnectionFile(home.path("database.inf"), {"", "", "", "", home.path("druga.fdb")});
    dm.OpenConnection();
    EXPECT_EQ(dm.DB.params().database, home.path("druga.fdb"));
    EXPECT_EQ(dm.DB.params().user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(dm.DB.params().charset, QStringLiteral("WIN1250"));
}

TEST_F(LoginConnection, DefaultPasswordComesFromTheLocalSettings) {
    IniFile ini(dm.LocalSettingsPath());
    ini.setValue(QStringLiteral("DEFAULTS"), QStringLiteral("password"), QStringLiteral("z-ustawien"));
    ini.save();
    EXPECT_EQ(dm.DefaultPassword(), QStringLiteral("z-ustawien"));
    WriteConnectionFile(home.path("database.inf"), {"", "", "", "", home.path("x.fdb")});
    createEmptyDatabase(home.path("x.fdb"));
    dm.OpenConnection();
    EXPECT_EQ(dm.DB.params().password, QStringLiteral("z-ustawien"));
}

} // namespace
