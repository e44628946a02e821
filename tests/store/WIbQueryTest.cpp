// The query component on a real table: fetching as needed, locating, editing through the
// update statements, calculated fields, and the grid model over it.
#include "data/DatasetModel.h"
#include "store/dm1.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

class Query : public ::testing::Test {
protected:
    void SetUp() override {
        createEmptyDatabase(home.path(QStringLiteral("tesvan.fdb")));
        dm = std::make_unique<TDM>();
        dm->OpenConnection();
        fb::executeSql(dm->Ibt, QStringLiteral(
            "create table km_firm (id integer not null primary key, symbol varchar(15), nazwa varchar(50), "
            "rabat double precision, termin integer, platnikvat varchar(1))"));
        dm->Ibt.commitRetaining();
        fb::Statement insert(dm->DB, dm->Ibt);
        insert.prepare(QStringLiteral("insert into km_firm values (:ID, :S, :N, :R, :T, :P)"));
        const QStringList names = {QStringLiteral("Żółw i Syn"), QStringLiteral("Nowak Kowalski"),
                                   QStringLiteral("Abakus"), QStringLiteral("Kowalski Jan")};
        for (int i = 1; i <= rows; ++i) {
            insert.setParam("ID", i);
            insert.setParam("S", QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')));
            insert.setParam("N", i <= names.size() ? names[i - 1] : QStringLiteral("Firma %1").arg(i));
            insert.setParam("R", i * 0.5);
            insert.setParam("T", i % 30);
            insert.setParam("P", i % 2 ? QStringLiteral("T") : QStringLiteral("N"));
            insert.execute();
        }
        dm->Ibt.commit();
        query = dm->NewQuery(dm.get(), QStringLiteral("ibqLista"));
        query->AddSqlLine(QStringLiteral("select * from km_firm"));
        query->AddSqlLine(QStringLiteral("where id > :OD"));
        query->AddSqlLine(QStringLiteral("order by id"));
        query->SetParam(QStringLiteral("OD"), 0);
        update = new TWupdateSQL(query);
        update->InsertSQL = {"insert into km_firm (id, symbol, nazwa, rabat) values (:ID, :SYMBOL, :NAZWA, :RABAT)"};
        update->ModifySQL = {"update km_firm set symbol=:SYMBOL, nazwa=:NAZWA, rabat=:RABAT", "where id=:OLD_ID"};
        update->DeleteSQL = {"delete from km_firm", "where", "  ID = :OLD_ID"};
        update->RefreshSQL = {"select id, symbol, nazwa, rabat from km_firm where id=:ID"};
        query->SetUpdateObject(update);
    }

    static constexpr int rows = 1000;
    TestHome home;
    std::unique_ptr<TDM> dm;
    TWIbQuery* query = nullptr;
    TWupdateSQL* update = nullptr;
};

TEST_F(Query, FetchesRowsAsTheCursorNeedsThem) {
    query->Open();
    EXPECT_EQ(query->RecordCount(), 1);
    EXPECT_FALSE(query->AllFetched());
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Żółw i Syn"));
    EXPECT_EQ(query->FieldByName("nazwa")->Size(), 50);
    EXPECT_EQ(query->FieldByName("RABAT")->DataType(), FieldType::Float);
    EXPECT_EQ(query->FieldByName("TERMIN")->DataType(), FieldType::Integer);
    EXPECT_EQ(query->FieldByName("NAZWA")->Origin(), QStringLiteral("KM_FIRM.NAZWA"));
    query->MoveBy(9);
    EXPECT_EQ(query->RecNo(), 10);
    EXPECT_EQ(query->RecordCount(), 10);
    query->Last();
    EXPECT_TRUE(query->Eof());
    EXPECT_EQ(query->RecordCount(), rows);
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), rows);
    query->Next();
    EXPECT_TRUE(query->Eof());
    query->First();
    EXPECT_TRUE(query->Bof());
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 1);
    query->Prior();
    EXPECT_TRUE(query->Bof());
    EXPECT_THROW(query->FieldByName("BRAK"), DatasetError);
}

TEST_F(Query, WalkingToTheEndVisitsEveryRowOnce) {
    query->SetParam("OD", 990);
    query->Open();
    int seen = 0;
    double sum = 0;
    while (!query->Eof()) {
        ++seen;
        sum += query->FieldByName("ID")->AsFloat();
        query->Next();
    }
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(sum, 9955);
}

TEST_F(Query, LocatePartialAndCaseInsensitive) {
    query->Open();
    struct Case {
        const char* field;
        QVariant value;
        int options;
        int expectedId;  // 0: not found
    };
    const Case cases[] = {
        {"NAZWA", QStringLiteral("kow"), Dataset::LoPartialKey | Dataset::LoCaseInsensitive, 4},
        {"NAZWA", QStringLiteral("nowak"), Dataset::LoPartialKey | Dataset::LoCaseInsensitive, 2},
        {"NAZWA", QStringLiteral("żÓŁW"), Dataset::LoPartialKey | Dataset::LoCaseInsensitive, 1},
        {"NAZWA", QStringLiteral("nowak"), Dataset::LoPartialKey, 0},
        {"NAZWA", QStringLiteral("Nowak"), 0, 0},
        {"NAZWA", QStringLiteral("Firma 700"), 0, 700},
        {"SYMBOL", QStringLiteral("S09"), Dataset::LoPartialKey, 900},
        {"ID", 999, 0, 999},
        {"ID", QStringLiteral("12"), 0, 12},
    };
    for (const Case& c : cases) {
        query->First();
        const bool found = query->Locate(QString::fromLatin1(c.field), c.value, c.options);
        EXPECT_EQ(found, c.expectedId != 0) << c.field << " " << c.value.toString().toStdString();
        EXPECT_EQ(query->FieldByName("ID")->AsInteger(), c.expectedId ? c.expectedId : 1);
    }
    EXPECT_TRUE(query->Locate("SYMBOL;ID", QVariantList{QStringLiteral("S0010"), 10}));
    EXPECT_THROW(query->Locate("ID", QStringLiteral("ab")), DatasetError);
}

TEST_F(Query, EditPostCancelDeleteRefreshGoThroughTheUpdateStatements) {
    query->Open();
    query->Locate("ID", 3);
    query->Edit();
    query->FieldByName("NAZWA")->SetValue(QStringLiteral("Abakus Sp. z o.o."));
    query->FieldByName("RABAT")->SetValue(QStringLiteral("2,5"));
    EXPECT_EQ(query->State(), Dataset::DsState::Edit);
    query->Post();
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Abakus Sp. z o.o."));
    EXPECT_EQ(fb::queryValue(dm->Ibt, "select rabat from km_firm where id=3").toDouble(), 2.5);

    query->Edit();
    query->FieldByName("NAZWA")->SetValue(QStringLiteral("nie zapisane"));
    query->Cancel();
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Abakus Sp. z o.o."));

    query->Append();
    query->FieldByName("ID")->SetValue(5000);
    query->FieldByName("SYMBOL")->SetValue(QStringLiteral("NOWY"));
    query->FieldByName("NAZWA")->SetValue(QStringLiteral("Nowa firma"));
    query->Post();
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 5000);
    EXPECT_EQ(fb::queryValue(dm->Ibt, "select nazwa from km_firm where id=5000").toString(), QStringLiteral("Nowa firma"));

    query->Delete();
    EXPECT_EQ(fb::queryValue(dm->Ibt, "select count(*) from km_firm where id=5000").toInt(), 0);

    // Someone changes the row; Refresh brings the current record up to date.
    query->Locate("ID", 4);
    fb::executeSql(dm->Ibt, "update km_firm set nazwa='Zmieniona' where id=4");
    query->Refresh();
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Zmieniona"));
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), 4);
    dm->Ibt.commitRetaining();
}

TEST_F(Query, FailingPostKeepsTheEditAndReportsTheServer) {
    query->Open();
    query->Append();
    query->FieldByName("ID")->SetValue(1);  // a key that exists
    query->FieldByName("NAZWA")->SetValue(QStringLiteral("duplikat"));
    try {
        query->Post();
        FAIL();
    } catch (const fb::Error& error) {
        EXPECT_TRUE(error.message().contains("PRIMARY") || error.message().contains("unique"))
            << error.message().toStdString();
    }
    EXPECT_EQ(query->State(), Dataset::DsState::Insert);
    query->Cancel();
    dm->Ibt.rollbackRetaining();
}

TEST_F(Query, CalculatedFieldsFollowEachRecord) {
    query->AddCalculatedField("OPIS", FieldType::Text, 80);
    query->SetOnCalcFields([](Dataset& ds) {
        ds.FieldByName("OPIS")->SetValue(ds.FieldByName("SYMBOL")->AsString() + " / " +
                                         ds.FieldByName("NAZWA")->AsString());
    });
    query->Open();
    EXPECT_TRUE(query->FieldByName("OPIS")->Calculated());
    EXPECT_EQ(query->FieldByName("OPIS")->AsString(), QStringLiteral("S0001 / Żółw i Syn"));
    query->Next();
    EXPECT_EQ(query->FieldByName("OPIS")->AsString(), QStringLiteral("S0002 / Nowak Kowalski"));
    query->Edit();
    query->FieldByName("NAZWA")->SetValue(QStringLiteral("Nowak"));
    query->Post();
    EXPECT_EQ(query->FieldByName("OPIS")->AsString(), QStringLiteral("S0002 / Nowak"));
    dm->Ibt.rollbackRetaining();
}

TEST_F(Query, BookmarksAndDisabledControls) {
    query->Open();
    query->MoveBy(4);
    const auto mark = query->GetBookmark();
    QSignalSpy current(query, &Dataset::CurrentChanged);
    QSignalSpy fetched(query, &Dataset::RowsFetched);
    query->DisableControls();
    query->Last();
    query->First();
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(fetched.count(), 0);
    query->GotoBookmark(mark);
    query->EnableControls();
    EXPECT_EQ(query->RecNo(), 5);
    EXPECT_EQ(current.count(), 1);
    ASSERT_EQ(fetched.count(), 1);
    EXPECT_EQ(fetched.at(0).at(1).toInt(), rows - 1);
}

TEST_F(Query, SettingsSqlLinesAndErrors) {
    query->SetTMZaoWal(-3);
    EXPECT_EQ(query->TMZaoWal(), 3);
    EXPECT_EQ(query->TMZaoMag(), 4);
    EXPECT_EQ(query->TMZaoRab(), 4);
    EXPECT_FALSE(query->TMFormatFloat());
    query->Open();
    query->ClearSql();
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(query->Sql().isEmpty());
    query->AddSqlLine("select * from nie_ma_tabeli");
    QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    EXPECT_THROW(query->OpenWithWaitCursor(), fb::Error);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(Query, ClosingTheLastDatasetRollsBackWhatWasNotCommitted) {
    query->Open();
    fb::executeSql(dm->Ibt, "update km_firm set nazwa='bez zatwierdzenia' where id=1");
    query->Close();
    EXPECT_EQ(fb::queryValue(dm->Ibt, "select nazwa from km_firm where id=1").toString(), QStringLiteral("Żółw i Syn"));
}

TEST_F(Query, GridModelFetchesAsItScrollsAndStripesByRecord) {
    query->FieldSettings("RABAT")->SetDisplayFormat("### ##0.00");
    query->FieldSettings("TERMIN")->SetVisible(false);
    query->FieldSettings("NAZWA")->SetDisplayLabel("Nazwa");
    query->Open();
    DatasetModel model(query);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Nazwa"));
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), rows);
    const int rabat = model.columnOf(query->FieldByName("RABAT"));
    EXPECT_EQ(model.data(model.index(999, rabat)).toString(), QStringLiteral(" 500,00"));
    EXPECT_EQ(model.data(model.index(2, rabat)).toString(), QStringLiteral(" 1,50"));
    const int flag = model.columnOf(query->FieldByName("PLATNIKVAT"));
    EXPECT_EQ(model.data(model.index(0, flag)).toString(), QString());
    EXPECT_EQ(model.data(model.index(0, flag), DatasetModel::MarkRole).toInt(), DatasetModel::YesMark);
    EXPECT_EQ(model.data(model.index(1, flag), DatasetModel::MarkRole).toInt(), DatasetModel::NoFlagMark);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_NE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    query->Locate("ID", 4);
    query->Delete();
    EXPECT_EQ(model.rowCount(), rows - 1);
    dm->Ibt.rollbackRetaining();
    query->Close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
