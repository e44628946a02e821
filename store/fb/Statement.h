#pragma once

#include "store/fb/SqlParams.h"
#include "store/fb/Transaction.h"

#include <QHash>
#include <QVariant>
#include <QVector>

namespace fb {

enum class ColumnType { Integer, BigInt, Double, Timestamp, Date, Time, Text, TextBlob, BinaryBlob, Boolean, Other };

// One column of a result set as the server describes it.
struct Column {
    QString name;      // the name the query gives it (alias)
    QString field;     // the column of its table, when it comes from one
    QString relation;  // that table
    ColumnType type = ColumnType::Other;
    unsigned sqlType = 0;
    int subType = 0;
    int scale = 0;
    int length = 0;    // characters for text columns, bytes otherwise
    bool nullable = true;
    unsigned charset = 0;
};

// Whether ":NAME" markers of a statement are parameters. DDL bodies use ":variable" of their
// own, so statements that carry procedure or trigger text are prepared raw.
enum class ParamMode { Named, Raw };

// One prepared SQL statement (dialect 1) in a transaction. Values travel as QVariant: null is
// an invalid QVariant, INTEGER an int, DOUBLE PRECISION a double, DATE a QDateTime (date and
// time, as dialect 1 keeps them), text and text blobs a QString, binary blobs a QByteArray.
class Statement : public ConnectionListener, public TransactionListener {
public:
    Statement(Connection& connection, Transaction& transaction);
    ~Statement() override;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void prepare(const QString& sql, ParamMode mode = ParamMode::Named);
    bool isPrepared() const { return m_statement != nullptr; }
    void unprepare();

    // Distinct parameter names in the order of their first use.
    QStringList paramNames() const;
    bool hasParam(const QString& name) const;
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_values.value(name.toUpper()); }
    void clearParams() { m_values.clear(); }

    // Runs the statement. A select opens its cursor (read rows with fetch()); a statement
    // that returns one row (EXECUTE PROCEDURE, INSERT ... RETURNING) makes it the current row.
    void execute();
    bool isSelect() const { return m_isSelect; }
    bool isCursorOpen() const { return m_cursor != nullptr; }
    bool fetch();
    void closeCursor();
    // Rows changed by the last insert, update or delete.
    qint64 affectedRows() const;

    int columnCount() const { return m_columns.size(); }
    const Column& column(int index) const { return m_columns.at(index); }
    const QVector<Column>& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;  // -1 when absent; names compare upper-cased
    QVariant value(int index) const { return m_row.value(index); }
    QVariant value(const QString& name) const;
    const QVector<QVariant>& row() const { return m_row; }

    Transaction& transaction() const { return m_transaction; }
    Connection& connection() const { return m_connection; }

    void connectionClosing() override;
    void transactionEnding() override;

private:
    void describeOutput();
    QByteArray buildInput(Firebird::IMessageMetadata*& metadata);
    void decodeRow();
    QString readTextBlob(const ISC_QUAD& id, bool binary, QByteArray* raw);
    ISC_QUAD writeBlob(const QByteArray& bytes);

    Connection& m_connection;
    Transaction& m_transaction;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::IMessageMetadata* m_inputMeta = nullptr;
    Firebird::IMessageMetadata* m_outputMeta = nullptr;
    QByteArray m_outputBuffer;
    ParsedSql m_sql;
    QHash<QString, QVariant> m_values;
    QVector<Column> m_columns;
    QVector<unsigned> m_offsets;
    QVector<unsigned> m_nullOffsets;
    QVector<QVariant> m_row;
    bool m_isSelect = false;
};

// Runs one statement without result in the transaction (convenience for tools and tests).
void executeSql(Transaction& transaction, const QString& sql,
                const QHash<QString, QVariant>& params = {}, ParamMode mode = ParamMode::Named);
// The first column of the first row of a query, or a null QVariant when it returns no row.
QVariant queryValue(Transaction& transaction, const QString& sql,
                    const QHash<QString, QVariant>& params = {});
// The first row of a query by upper-case column name; empty when it returns no row.
QHash<QString, QVariant> queryRow(Transaction& transaction, const QString& sql,
                                  const QHash<QString, QVariant>& params = {});
// Inserts one row (column → value, every value bound) and returns its ID as stored, so as the
// triggers assigned it.
int insertReturningId(Transaction& transaction, const QString& table,
                      const QHash<QString, QVariant>& values);

} // namespace fb
