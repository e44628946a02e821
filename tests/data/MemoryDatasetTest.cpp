// The in-memory dataset the engines are tested on behaves as a dataset.
#include "data/MemoryDataset.h"
#include "data/RecordWalk.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

std::unique_ptr<MemoryDataset> items() {
    auto ds = std::make_unique<MemoryDataset>();
    ds->SetName("ibqdokp");
    ds->AddField("LP", FieldType::Integer, 0, "lp");
    ds->AddField("NAZWA", FieldType::Text, 50, "Nazwa kartoteki");
    ds->AddField("CENA", FieldType::Float, 0, "Cena netto");
    ds->AddField("DATA", FieldType::Date);
    ds->AddRow({1, "Śruba", 1.5, QDate(2026, 1, 2).startOfDay()});
    ds->AddRow({2, "Nakrętka", 0.25, QVariant()});
    ds->AddRow({3, "Podkładka", 10.0, QDateTime(QDate(2026, 1, 3), QTime(8, 0))});
    return ds;
}

TEST(MemoryDataset, CursorFieldsAndTexts) {
    auto ds = items();
    ds->Open();
    EXPECT_EQ(ds->Name(), QStringLiteral("ibqdokp"));
    EXPECT_EQ(ds->FindFieldByLabel("nazwa KARTOTEKI"), ds->FieldByName("NAZWA"));
    EXPECT_EQ(ds->FieldByName("CENA")->AsString(), QStringLiteral("1,5"));
    EXPECT_EQ(ds->FieldByName("DATA")->AsString(), QStringLiteral("02/01/2026"));
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("DATA")->IsNull());
    EXPECT_EQ(ds->FieldByName("DATA")->AsString(), QString());
    ds->Next();
    EXPECT_EQ(ds->FieldByName("DATA")->AsString(), QStringLiteral("03/01/2026 08:00:00"));
    ds->Next();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 3);
    ds->Close();
    ds->Open();
    EXPECT_EQ(ds->RecNo(), 1);
}

TEST(MemoryDataset, EditsChangeTheKeptRows) {
    auto ds = items();
    ds->Open();
    ds->Locate("NAZWA", "nakr", Dataset::LoPartialKey | Dataset::LoCaseInsensitive);
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("LP")->AsInteger(), 3);
    ds->Append();
    ds->FieldByName("LP")->SetValue(4);
    ds->FieldByName("NAZWA")->SetValue("Klin");
    ds->Post();
    ds->First();
    ds->Edit();
    ds->FieldByName("CENA")->SetValue("2,75");
    ds->Post();
    ds->Close();
    ds->Open();
    QStringList seen;
    while (!ds->Eof()) {
        seen << ds->FieldByName("NAZWA")->AsString() + "=" + ds->FieldByName("CENA")->AsString();
        ds->Next();
    }
    EXPECT_EQ(seen, (QStringList{"Śruba=2,75", "Podkładka=10", "Klin="}));
}

TEST(MemoryDataset, WrongUseIsRefused) {
    auto ds = items();
    EXPECT_THROW(ds->First(), DatasetError);  // closed
    ds->Open();
    ds->Edit();
    EXPECT_THROW(ds->Next(), DatasetError);  // editing
    EXPECT_THROW(ds->FieldByName("CENA")->SetValue("abc"), DatasetError);
    ds->Cancel();
    EXPECT_THROW(ds->FieldByName("CENA")->SetValue(1.0), DatasetError);  // not editing
    MemoryDataset empty;
    empty.AddField("A", FieldType::Text, 5);
    empty.Open();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_THROW(empty.Delete(), DatasetError);
}

TEST(MemoryDataset, SettingsSurviveReopening) {
    auto ds = items();
    ds->FieldSettings("CENA")->SetDisplayFormat("### ##0.00");
    ds->Open();
    EXPECT_EQ(ds->FieldByName("CENA")->DisplayText(), QStringLiteral(" 1,50"));
    ds->FieldByName("NAZWA")->SetVisible(false);
    ds->Close();
    ds->Open();
    EXPECT_FALSE(ds->FieldByName("NAZWA")->Visible());
    EXPECT_EQ(ds->FieldByName("CENA")->DisplayFormat(), QStringLiteral("### ##0.00"));
    EXPECT_EQ(ds->FieldByName("CENA")->DisplayLabel(), QStringLiteral("Cena netto"));
}

TEST(MemoryDataset, WalkingEveryRecordKeepsTheCursor) {
    auto ds = items();
    ds->Open();
    ds->Next();
    QStringList names;
    ForEachRecord(*ds, [&] {
        EXPECT_TRUE(ds->ControlsDisabled());
        names << ds->FieldByName("NAZWA")->AsString();
    });
    EXPECT_EQ(names, QStringList({"Śruba", "Nakrętka", "Podkładka"}));
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_FALSE(ds->ControlsDisabled());

    // A failing visit leaves the cursor and the controls as they were.
    EXPECT_THROW(ForEachRecord(*ds, [&] {
        if (ds->RecNo() == 3)
            throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_FALSE(ds->ControlsDisabled());

    // A closed dataset is refused, as by First(), and its controls are enabled again.
    ds->Close();
    EXPECT_THROW(ForEachRecord(*ds, [] { FAIL() << "a closed dataset has no records"; }), DatasetError);
    EXPECT_FALSE(ds->ControlsDisabled());
}

} // namespace
