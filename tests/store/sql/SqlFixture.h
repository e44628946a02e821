#pragma once

// A copy of the upgraded database, opened with its own transaction, and small helpers that
// insert the rows the scenarios need. Each test works in one transaction that is rolled back.
#include "store/fb/Error.h"
#include "store/fb/Statement.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>

using Values = QHash<QString, QVariant>;

class SqlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = preparedDatabase(m_home);
        m_db.setParams(localDatabase(m_path));
        m_db.open();
        m_tr = std::make_unique<fb::Transaction>(m_db);
        m_tr->start();
    }

    void TearDown() override {
        m_tr.reset();
        m_db.close();
    }

    QVariant value(const QString& sql, const Values& params = {}) {
        return fb::queryValue(*m_tr, sql, params);
    }
    double number(const QString& sql, const Values& params = {}) {
        return value(sql, params).toDouble();
    }
    QString text(const QString& sql, const Values& params = {}) {
        return value(sql, params).toString();
    }
    void exec(const QString& sql, const Values& params = {}) { fb::executeSql(*m_tr, sql, params); }

    // The first row of a query, by upper-case column name.
    Values row(const QString& sql, const Values& params = {}) {
        return fb::queryRow(*m_tr, sql, params);
    }

    // Inserts a row and returns its ID (as the triggers assigned it).
    int insert(const QString& table, const Values& values) {
        return fb::insertReturningId(*m_tr, table, values);
    }

    // The message the database raised (for E_KM the Polish text), or an empty text.
    static QString failure(const std::function<void()>& action) {
        try {
            action();
        } catch (const fb::Error& error) {
            return error.message();
        }
        return {};
    }

    void setConfig(int id, const QString& column, const QVariant& v) {
        exec(QStringLiteral("update or insert into km_conf (id, %1) values (:id, :v) matching (id)")
                 .arg(column),
             {{QStringLiteral("id"), id}, {QStringLiteral("v"), v}});
    }

    int typeOf(const QString& prefix) {
        return value(QStringLiteral("select min(id) from km_dfdo where prefiks = :p"),
                     {{QStringLiteral("p"), prefix}})
            .toInt();
    }

    int warehouse(const QString& logo = QStringLiteral("MAG")) {
        const QVariant existing = value(QStringLiteral("select id from km_maga where logo = :l"),
                                        {{QStringLiteral("l"), logo}});
        if (existing.isValid())
            return existing.toInt();
        const int id =
            value(QStringLiteral("select gen_id(gen_km_magaid, 1) from rdb$database")).toInt();
        exec(QStringLiteral("insert into km_maga (id, logo, nazwa) values (:id, :l, :l)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("l"), logo}});
        return id;
    }

    int customer(const QString& name = QStringLiteral("Klient")) {
        return insert(QStringLiteral("km_firm"),
                      {{QStringLiteral("ID"), 0}, {QStringLiteral("NAZWA"), name}});
    }

    // A stock item: goods at 23% with net price 100 unless `values` says otherwise.
    int stockItem(Values values = {}) {
        const Values defaults = {{QStringLiteral("ID"), 0},
                                 {QStringLiteral("KMMAGA_ID"), warehouse()},
                                 {QStringLiteral("NAZWA"), QStringLiteral("Towar")},
                                 {QStringLiteral("RODZAJ"), QStringLiteral("T")},
                                 {QStringLiteral("JM"), QStringLiteral("szt")},
                                 {QStringLiteral("VAT"), 23},
                                 {QStringLiteral("VATZW"), QStringLiteral("N")},
                                 {QStringLiteral("VATNP"), QStringLiteral("N")},
                                 {QStringLiteral("VATOO"), QStringLiteral("N")},
                                 {QStringLiteral("CENAN1"), 100.0},
                                 {QStringLiteral("STAN"), 1000.0}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!values.contains(it.key()))
                values.insert(it.key(), it.value());
        return insert(QStringLiteral("km_kart"), values);
    }

    int document(const QString& prefix, const QDate& saleDate = QDate(2025, 3, 15),
                 Values values = {}) {
        values.insert(QStringLiteral("ID"), values.value(QStringLiteral("ID"), 0));
        values.insert(QStringLiteral("TYP"), typeOf(prefix));
        if (!values.contains(QStringLiteral("KMFIRM_ID")))
            values.insert(QStringLiteral("KMFIRM_ID"), customer());
        values.insert(QStringLiteral("DATASP"), saleDate.startOfDay());
        if (!values.contains(QStringLiteral("DATA")))
            values.insert(QStringLiteral("DATA"), saleDate.startOfDay());
        return insert(QStringLiteral("km_dokh"), values);
    }

    int item(int doc, int kart, double quantity, Values values = {}) {
        values.insert(QStringLiteral("ID"), 0);
        values.insert(QStringLiteral("KMDOKH_ID"), doc);
        values.insert(QStringLiteral("KMKART_ID"), kart);
        values.insert(QStringLiteral("ILOSC"), quantity);
        return insert(QStringLiteral("km_dokp"), values);
    }

    Values itemRow(int id) {
        return row(QStringLiteral("select * from km_dokp where id = :id"),
                   {{QStringLiteral("id"), id}});
    }
    Values headerRow(int id) {
        return row(QStringLiteral("select * from km_dokh where id = :id"),
                   {{QStringLiteral("id"), id}});
    }
    double stock(int kart) {
        return number(QStringLiteral("select stan from km_kart where id = :id"),
                      {{QStringLiteral("id"), kart}});
    }

    TestHome m_home;
    QString m_path;
    fb::Connection m_db;
    std::unique_ptr<fb::Transaction> m_tr;
};

// Money and quantities are rounded doubles: compare them to the cent and beyond.
#define EXPECT_AMOUNT(actual, expected) EXPECT_NEAR((actual).toDouble(), (expected), 1e-6)
