#pragma once

// A test's own copy of the prepared database, opened by a data module, with small helpers to put
// rows in and read them back, and to show windows offscreen as a person would see them.
#include "store/ErrorsF.h"
#include "store/dm1.h"
#include "tests/support/ScriptedPerson.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

class MasterDataTest : public ::testing::Test {
protected:
    using Values = QHash<QString, QVariant>;

    void SetUp() override {
        preparedDatabase(home);
        dm = std::make_unique<TDM>();
        dm->OpenConnection();
        dm->SetWorkingDate(QDate(2024, 5, 10));
    }
    void TearDown() override { dm.reset(); }

    QVariant value(const QString& sql, const Values& params = {}) {
        return fb::queryValue(dm->Ibt, sql, params);
    }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"),
              const Values& params = {}) {
        return value(QStringLiteral("select count(*) from %1 where %2").arg(table, where), params)
            .toInt();
    }
    void exec(const QString& sql, const Values& params = {}) {
        fb::executeSql(dm->Ibt, sql, params);
        dm->Ibt.commitRetaining();
    }
    // One row as column → value.
    Values row(const QString& sql, const Values& params = {}) {
        return fb::queryRow(dm->Ibt, sql, params);
    }
    // Inserts a row and returns its id (as given or as the triggers assigned it).
    int insert(const QString& table, const Values& values) {
        const int id = fb::insertReturningId(dm->Ibt, table, values);
        dm->Ibt.commitRetaining();
        return id;
    }
    int customer(const QString& symbol, const QString& name = QStringLiteral("Firma"),
                 Values more = {}) {
        more.insert(QStringLiteral("ID"), 0);
        more.insert(QStringLiteral("SYMBOL"), symbol);
        more.insert(QStringLiteral("NAZWA"), name);
        return insert(QStringLiteral("km_firm"), more);
    }
    int warehouse(const QString& logo, const QString& name) {
        const int id =
            value(QStringLiteral("select gen_id(gen_km_magaid, 1) from rdb$database")).toInt();
        exec(
            QStringLiteral("insert into km_maga (id, logo, nazwa) values (:id, :l, :n)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("l"), logo}, {QStringLiteral("n"), name}});
        return id;
    }
    // Goods at 23 % with net price 100 in the given warehouse unless `more` says otherwise.
    int stockItem(int warehouseId, const QString& symbol, const QString& name, Values more = {}) {
        const Values defaults = {
            {QStringLiteral("ID"), 0},          {QStringLiteral("KMMAGA_ID"), warehouseId},
            {QStringLiteral("SYMBOL"), symbol}, {QStringLiteral("NAZWA"), name},
            {QStringLiteral("RODZAJ"), "T"},    {QStringLiteral("JM"), "szt"},
            {QStringLiteral("VAT"), 23},        {QStringLiteral("VATZW"), "N"},
            {QStringLiteral("VATNP"), "N"},     {QStringLiteral("VATOO"), "N"},
            {QStringLiteral("CENAN1"), 100.0},  {QStringLiteral("CENAB1"), 123.0},
            {QStringLiteral("STAN"), 1000.0}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!more.contains(it.key()))
                more.insert(it.key(), it.value());
        return insert(QStringLiteral("km_kart"), more);
    }
    // A sales document of the first definition naming the customer, with one item of the stock
    // item when given: both are then in use.
    int document(int customerId, int stockItemId = 0, double quantity = 1) {
        const QDateTime day = QDate(2024, 5, 10).startOfDay();
        const int doc =
            insert(QStringLiteral("km_dokh"), {{QStringLiteral("ID"), 0},
                                               {QStringLiteral("TYP"), 1},
                                               {QStringLiteral("KMFIRM_ID"), customerId},
                                               {QStringLiteral("DATASP"), day},
                                               {QStringLiteral("DATA"), day}});
        if (stockItemId > 0)
            insert(QStringLiteral("km_dokp"), {{QStringLiteral("ID"), 0},
                                               {QStringLiteral("KMDOKH_ID"), doc},
                                               {QStringLiteral("KMKART_ID"), stockItemId},
                                               {QStringLiteral("ILOSC"), quantity}});
        return doc;
    }
    void setConfig(int id, const QString& vc1) {
        exec(QStringLiteral(
                 "update or insert into km_conf (id, vc1) values (:id, :v) matching (id)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("v"), vc1}});
    }

public:
    // Shows a window as the person would see it (its activation runs then).
    static void showWindow(QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowExposed(&window);
    }
    // Enters or leaves a control as the Tab key would.
    static void focusEvent(QWidget* control, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(control, &event);
    }
    // The messages of a message list (TErrorsF) the test is shown.
    static QStringList listEntries(QDialog& dialog) {
        auto& errors = dynamic_cast<TErrorsF&>(dialog);
        QStringList texts;
        for (int i = 0; i < errors.Count(); ++i)
            texts << errors.Text(i);
        return texts;
    }

protected:
    TestHome home;
    std::unique_ptr<TDM> dm;
};
