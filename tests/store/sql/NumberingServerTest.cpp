// Two workstations numbering documents of one type at once, on the Firebird server, each with
// the program's transaction (read committed, no wait): a number is drawn by one transaction at
// a time, so nobody counts past a document that is not committed yet, and a number another
// workstation holds cannot be taken by renumbering.
#include "store/fb/Error.h"
#include "store/fb/Statement.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <memory>

namespace {

using Values = QHash<QString, QVariant>;

struct Workstation {
    explicit Workstation(const fb::ConnectionParams& params) {
        db.setParams(params);
        db.open();
        tr = std::make_unique<fb::Transaction>(db);
    }
    ~Workstation() {
        tr.reset();
        db.close();
    }
    fb::Connection db;
    std::unique_ptr<fb::Transaction> tr;
};

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.available())
            GTEST_SKIP() << "no Firebird server (scripts/services start runs it)";
        ASSERT_FALSE(server.preparedDatabase(QStringLiteral("numeracja.fdb")).isEmpty());
        a = std::make_unique<Workstation>(server.params(QStringLiteral("numeracja.fdb")));
        b = std::make_unique<Workstation>(server.params(QStringLiteral("numeracja.fdb")));
        customerId = fb::insertReturningId(
            *a->tr, QStringLiteral("km_firm"),
            {{QStringLiteral("ID"), 0}, {QStringLiteral("NAZWA"), QStringLiteral("Klient")}});
        invoice = fb::queryValue(*a->tr,
                                 QStringLiteral("select min(id) from km_dfdo where prefiks = 'FV'"))
                      .toInt();
        a->tr->commit();
    }
    void TearDown() override {
        a.reset();
        b.reset();
    }

    // How a statement ended: the server's whole text when it refused (nothing of the statement
    // is kept then).
    struct Outcome {
        QString refusal;
        bool lockConflict = false;
        bool refused() const { return !refusal.isEmpty(); }
    };
    static Outcome run(const std::function<void()>& statement) {
        try {
            statement();
        } catch (const fb::Error& error) {
            return {error.fullText(), error.isLockConflict()};
        }
        return {};
    }
    // Saves an invoice the way the header dialog does: no number, the database gives it.
    Outcome save(Workstation& w, const QDate& saleDate, int* id) {
        return run([&] {
            *id = fb::insertReturningId(*w.tr, QStringLiteral("km_dokh"),
                                        {{QStringLiteral("ID"), 0},
                                         {QStringLiteral("TYP"), invoice},
                                         {QStringLiteral("KMFIRM_ID"), customerId},
                                         {QStringLiteral("DATA"), saleDate.startOfDay()},
                                         {QStringLiteral("DATASP"), saleDate.startOfDay()}});
        });
    }
    Outcome renumber(Workstation& w, int id, int number) {
        return run([&] {
            fb::executeSql(*w.tr, QStringLiteral("update km_dokh set NR = :NR where id = :id"),
                           {{QStringLiteral("NR"), number}, {QStringLiteral("id"), id}});
        });
    }
    // What is committed, as a third workstation reads it.
    QString committedNumber(int id) {
        Workstation reader(server.params(QStringLiteral("numeracja.fdb")));
        return fb::queryValue(*reader.tr,
                              QStringLiteral("select dokument from km_dokh where id = :id"),
                              {{QStringLiteral("id"), id}})
            .toString();
    }
    int committedDocuments() {
        Workstation reader(server.params(QStringLiteral("numeracja.fdb")));
        return fb::queryValue(*reader.tr, QStringLiteral("select count(*) from km_dokh")).toInt();
    }
    void startOver(int numbering) {
        fb::executeSql(*a->tr, QStringLiteral("delete from km_dokh"));
        fb::executeSql(*a->tr, QStringLiteral("update km_conf set vi = :v where id = 505"),
                       {{QStringLiteral("v"), numbering}});
        a->tr->commit();
    }

    TestServer server;
    std::unique_ptr<Workstation> a;
    std::unique_ptr<Workstation> b;
    int customerId = 0;
    int invoice = 0;
};

TEST_F(TwoWorkstations, SavingAtOnceGivesEachDocumentANumberOfItsOwn) {
    struct Case {
        const char* name;
        int numbering;  // configuration 505
        QDate first;    // saved by A, held uncommitted while B saves
        QDate second;   // saved by B
        bool firstKept; // A commits, or rolls back
        const char* firstNumber;
        const char* secondNumber;
    };
    // clang-format off
    const Case cases[] = {
        {"yearly, the same month", 1, {2025, 3, 10}, {2025, 3, 12}, true, "FV1/03/2025", "FV2/03/2025"},
        {"yearly, another month", 1, {2025, 3, 10}, {2025, 6, 2}, true, "FV1/03/2025", "FV2/06/2025"},
        {"monthly, another month", 2, {2025, 3, 10}, {2025, 6, 2}, true, "FV1/03/2025", "FV1/06/2025"},
        {"the first rolled back leaves no gap", 1, {2025, 3, 10}, {2025, 6, 2}, false, "", "FV1/06/2025"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver(c.numbering);
        int first = 0, second = 0;
        const Outcome saved = save(*a, c.first, &first);
        ASSERT_FALSE(saved.refused()) << saved.refusal.toStdString();
        // B counts no number while A holds one it has not committed: it is told at once that
        // another workstation is at it, and saves nothing.
        const Outcome refused = save(*b, c.second, &second);
        EXPECT_TRUE(refused.lockConflict) << refused.refusal.toStdString();
        b->tr->rollback();
        if (c.firstKept)
            a->tr->commit();
        else
            a->tr->rollback();
        // Tried again, B gets the next number.
        const Outcome again = save(*b, c.second, &second);
        ASSERT_FALSE(again.refused()) << again.refusal.toStdString();
        b->tr->commit();
        EXPECT_EQ(committedNumber(first), QString::fromLatin1(c.firstNumber));
        EXPECT_EQ(committedNumber(second), QString::fromLatin1(c.secondNumber));
        EXPECT_EQ(committedDocuments(), c.firstKept ? 2 : 1);
    }
}

TEST_F(TwoWorkstations, ANumberHeldByAnotherWorkstationCannotBeTakenByRenumbering) {
    startOver(1);
    int march = 0, june = 0;
    ASSERT_FALSE(save(*a, {2025, 3, 10}, &march).refused());
    ASSERT_FALSE(save(*a, {2025, 6, 2}, &june).refused());
    a->tr->commit();
    ASSERT_FALSE(renumber(*a, march, 7).refused());
    // Not committed yet, another month of the year: the number is taken all the same.
    EXPECT_TRUE(renumber(*b, june, 7).refused());
    a->tr->commit();
    EXPECT_TRUE(renumber(*b, june, 7).refused());
    const Outcome free = renumber(*b, june, 8);
    EXPECT_FALSE(free.refused()) << free.refusal.toStdString();
    b->tr->commit();
    EXPECT_EQ(committedNumber(march), QStringLiteral("FV7/03/2025"));
    EXPECT_EQ(committedNumber(june), QStringLiteral("FV8/06/2025"));
}

} // namespace
