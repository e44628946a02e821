// The fiscal letters of the VAT rates and the VAT 2011 conversion, each committed when made;
// and the grid that shows them.
#include "data/DatasetModel.h"
#include "lists/DBGrSQLSor.h"
#include "settings/Konfiguracja.h"
#include "settings/StawkiFiskalne.h"
#include "store/SqlScripts.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// Adds checks made from a second connection, so a value counts only once it has been committed.
class StawkiTest : public MasterDataTest {
protected:
    // What another workstation would read: only committed rows.
    template <typename F> auto onOtherConnection(F read) {
        // A separate connection to the same database file cannot see work that dm has not yet
        // committed.
        fb::Connection other;
        other.setParams(localDatabase(home.path("tesvan.fdb")));
        other.open();
        fb::Transaction transaction(other);
        auto result = read(other, transaction);
        // The read-only transaction is committed once the result has been taken.
        transaction.commit();
        return result;
    }
    QVariant committed(const QString& sql) {
        return onOtherConnection([&](fb::Connection&, fb::Transaction& transaction) {
            return fb::queryValue(transaction, sql);
        });
    }
    // The symbol is pasted straight into the SQL text; only the tests' own symbols are passed
    // here.
    QString letterOf(const QString& symbol) {
        return committed(QStringLiteral("select fisk from km_svat where symbol = '%1'").arg(symbol))
            .toString();
    }
    // Each rate is returned as "symbol|name|rate", sorted by symbol, so whole lists can be
    // compared.
    QStringList rates() {
        return onOtherConnection([](fb::Connection& other, fb::Transaction& transaction) {
            QStringList out;
            fb::Statement statement(other, transaction);
            statement.prepare(
                QStringLiteral("select symbol, nazwa, stawka from km_svat order by symbol"));
            statement.execute();
            while (statement.fetch())
                out << QStringLiteral("%1|%2|%3")
                           .arg(statement.value(0).toString(), statement.value(1).toString(),
                                statement.value(2).toString());
            return out;
        });
    }
    // The rates of a database made before new ones started with the rates in force: those
    // packages 28 and 37 gave it.
    void ratesOf2010() {
        exec("delete from km_svat");
        for (const sqlscripts::Package& package : sqlscripts::packages())
            if (package.number == 28 || package.number == 37)
                for (const sqlscripts::ScriptStatement& statement : package.statements)
                    sqlscripts::executeStatement(dm->Ibt, statement, statement.sql);
        // commitRetaining makes the rows visible to the other connection while the transaction
        // stays usable.
        dm->Ibt.commitRetaining();
    }
    // FetchAll is called first so that RecordCount covers every row. -1 means the symbol is not in
    // the grid.
    static int rowOf(TFKonfiguracja& window, const QString& symbol) {
        TWIbQuery* q = window.Stawki->ibqStawki;
        q->FetchAll();
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->ValueAt(r, q->FieldByName(QStringLiteral("SYMBOL"))->Index()).toString() ==
                symbol)
                return r;
        return -1;
    }
};

TEST_F(StawkiTest, ALetterIsOneOfAToGUpperCasedAndCommittedAtOnce) {
    TFKonfiguracja window;
    showWindow(window);
    // The grid has two columns, the rate name and its fiscal letter.
    EXPECT_EQ(window.Grid->Model()->columnCount(), 2);
    EXPECT_EQ(window.Grid->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Nazwa"));
    EXPECT_EQ(window.Grid->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("FIsk"));
    const int row = rowOf(window, QStringLiteral("8%"));
    ASSERT_GE(row, 0);
    // The current cell is the letter of the 8% rate, which is the cell the action edits.
    window.Grid->setCurrentIndex(window.Grid->Model()->index(row, 1));
    ScriptedPerson person;
    struct Case {
        const char* typed;
        const char* stored;
        bool refused;
    };
    // "f" becomes "F" and " g " is trimmed to "G". "H", "AB" and "1" are each refused with one
    // message and leave "G". An empty answer clears the letter without a message.
    const Case cases[] = {{"f", "F", false}, {" g ", "G", false}, {"H", "G", true},
                          {"AB", "G", true}, {"1", "G", true},    {"", "", false}};
    for (const Case& c : cases) {
        person.answerInput(QString::fromLatin1(c.typed));
        const size_t before = person.messages.size();
        window.actFiskStawak->trigger();
        EXPECT_EQ(letterOf(QStringLiteral("8%")), QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(person.messages.size(), before + (c.refused ? 1 : 0)) << c.typed;
    }
    // The last refusal message ends with the refused input, "1".
    EXPECT_EQ(person.messages.back().text,
              QStringLiteral("Symbol fiskalny musi być jedną literą od A do G\r\n1"));

    // Typed into the grid's cell: the same rule.
    const QModelIndex cell = window.Grid->Model()->index(row, 1);
    // Only the letter column can be edited.
    EXPECT_TRUE(window.Grid->Model()->flags(cell) & Qt::ItemIsEditable);
    EXPECT_FALSE(window.Grid->Model()->flags(window.Grid->Model()->index(row, 0)) &
                 Qt::ItemIsEditable);
    EXPECT_TRUE(window.Grid->Model()->setData(cell, QStringLiteral("b")));
    EXPECT_EQ(letterOf(QStringLiteral("8%")), QStringLiteral("B"));
    EXPECT_EQ(window.Grid->Model()->data(cell).toString(), QStringLiteral("B"));
    // A refused letter in the cell makes setData return false and leaves the stored letter
    // unchanged.
    EXPECT_FALSE(window.Grid->Model()->setData(cell, QStringLiteral("z")));
    EXPECT_EQ(letterOf(QStringLiteral("8%")), QStringLiteral("B"));

    // Cancelling the input box or the window changes nothing more.
    person.answerInput(std::nullopt);
    window.actFiskStawak->trigger();
    window.actZamknij->trigger();
    EXPECT_EQ(letterOf(QStringLiteral("8%")), QStringLiteral("B"));
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(StawkiTest, Vat2011ConversionIsCommittedAndASecondRunChangesNothing) {
    ratesOf2010();
    const QStringList before = rates();
    // The old rates 22% and 12% must be there before the conversion.
    ASSERT_TRUE(before.contains(QStringLiteral("22%|Stawka 22%|22")));
    ASSERT_TRUE(before.contains(QStringLiteral("12%|Stawka 12%|12")));
    TFKonfiguracja window;
    showWindow(window);
    ScriptedPerson person;
    // Two confirmations are asked; a No to the second one stops the conversion.
    person.answerYesNo(true);
    person.answerYesNo(false); // the second question answered No: nothing happens
    window.findChild<QPushButton*>(QStringLiteral("btnVat2011"))->click();
    EXPECT_EQ(rates(), before);
    EXPECT_EQ(person.questions,
              (QStringList{"Napewno zamienić istniejące stawki na VAT 2011?",
                           "Czy napewno zamienić istniejące stawki na VAT 2011?"}));

    person.answerYesNo(true);
    person.answerYesNo(true);
    // With both questions answered Yes, the conversion runs and its result is committed.
    window.ConvertVat2011();
    const QStringList after = rates();
    EXPECT_TRUE(after.contains(QStringLiteral("23%|Stawka 23%|23")));
    EXPECT_TRUE(after.contains(QStringLiteral("5%|Stawka 5%|5")));
    EXPECT_TRUE(after.contains(QStringLiteral("8%|Stawka 8%|8")));
    // None of the old rates 22, 3, 7 or 12 may remain.
    for (const QString& rate : after)
        for (const char* gone : {"22%|", "3%|", "7%|", "12%|"})
            EXPECT_FALSE(rate.startsWith(QLatin1String(gone))) << rate.toStdString();
    // The conversion leaves one row fewer than before.
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_EQ(letterOf(QStringLiteral("23%")),
              QStringLiteral("A")); // the letters stay with their rows
    EXPECT_EQ(window.Stawki->ibqStawki->RecordCount() > 0, true);
    // The grid is reread, so the removed 12% row is no longer shown.
    EXPECT_EQ(rowOf(window, QStringLiteral("12%")), -1); // the grid shows the rates as they are

    person.answerYesNo(true);
    person.answerYesNo(true);
    // A second run with both Yes answers leaves the rates unchanged and produces no message.
    window.ConvertVat2011();
    EXPECT_EQ(rates(), after);
    EXPECT_TRUE(person.messages.empty()) << person.messageTexts().join('\n').toStdString();
    EXPECT_EQ(person.unexpected, 0);
}

TEST_F(StawkiTest, AFailedConversionLeavesEveryRateAsItWas) {
    // A 23 % rate already there: 22 % cannot take its symbol, and nothing of the run stays.
    ratesOf2010();
    // An existing 23% row blocks the conversion of 22% into that symbol.
    exec("insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values "
         "('Inna 23', 23, 'T', '23%', 'N', 'N', 'A')");
    exec("update km_svat set stawka = 22 where symbol = '3%'"); // converted before the clash
    const QStringList before = rates();
    TFKonfiguracja window;
    showWindow(window);
    ScriptedPerson person;
    person.answerYesNo(true);
    person.answerYesNo(true);
    window.ConvertVat2011();
    // The failure produces one write error message, and every row, including those converted
    // before the clash, is back as it was.
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_TRUE(person.messages[0].text.startsWith(QStringLiteral("Błąd zapisu: ")));
    EXPECT_EQ(rates(), before);
}

TEST_F(StawkiTest, AReadOnlyGridSortsByATitleClickAndMovesOneRowPerWheelNotch) {
    TWIbQuery query(dm->DB, dm->Ibt);
    query.AddSqlLine(QStringLiteral("select symbol, stawka from km_svat"));
    query.AddSqlLine(QStringLiteral("order by symbol"));
    query.Open();
    TDBGrSQLSor grid;
    grid.SetDataset(&query);
    // The grid is made read-only; only such a grid sorts by clicking a column title.
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont titles = grid.horizontalHeader()->font();
    EXPECT_TRUE(titles.bold());

    // A title click rewrites the query's last SQL line to order by that column ascending and
    // highlights the column.
    grid.horizontalHeader()->sectionClicked(1); // by STAWKA, ascending
    EXPECT_EQ(query.Sql().last(), QStringLiteral("order by STAWKA asc"));
    EXPECT_EQ(grid.Model()->highlightedColumn(), 1);
    // Sorted ascending, the highest rate is on the last row.
    query.Last();
    const double highest = query.FieldByName(QStringLiteral("STAWKA"))->AsFloat();
    // Sorting the same column again flips the order to descending, so the highest rate moves to
    // the first row.
    EXPECT_TRUE(grid.SortByColumn(1));
    EXPECT_EQ(query.Sql().last(), QStringLiteral("order by STAWKA desc"));
    query.First();
    EXPECT_EQ(query.FieldByName(QStringLiteral("STAWKA"))->AsFloat(), highest);

    grid.setCurrentIndex(grid.Model()->index(0, 0));
    // An angle delta of -240 is two notches of 120 downwards. Each notch moves one row, so the
    // cursor goes from row 0 to row 2, and RecNo, which counts from 1, becomes 3.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &down);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(query.RecNo(), 3);

    // Typing "z" with search enabled moves to the first symbol starting with it, "ZW".
    grid.SearchByTyping = true;
    EXPECT_TRUE(grid.SearchTyped(QStringLiteral("z")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("SYMBOL"))->AsString(), QStringLiteral("ZW"));

    // An editable grid does not sort.
    grid.setEditTriggers(QAbstractItemView::DoubleClicked);
    EXPECT_FALSE(grid.SortByColumn(0));
    EXPECT_EQ(query.Sql().last(), QStringLiteral("order by STAWKA desc"));
}

} // namespace
