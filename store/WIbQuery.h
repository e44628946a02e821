#pragma once

#include "data/Dataset.h"
#include "store/fb/Statement.h"

#include <QHash>
#include <QStringList>

// The update statements that make a query's rows editable. Their parameters are the query's
// field names (":NAME", the value being written) and ":OLD_NAME" (the value before the edit).
class TWupdateSQL : public QObject {
    Q_OBJECT
public:
    explicit TWupdateSQL(QObject* parent = nullptr) : QObject(parent) {}

    QStringList InsertSQL;
    QStringList ModifySQL;
    QStringList DeleteSQL;
    QStringList RefreshSQL;

    // The insert of `insertColumns` and the update of `modifyColumns` (the same columns when
    // empty) of `table`, keyed by ID, every value a parameter named like its column.
    void SetTableStatements(const QString& table, const QStringList& insertColumns,
                            const QStringList& modifyColumns = {});
};

// The query of every window and report: a statement kept as lines, named parameters, and the
// rows of its result fetched as they are needed, editable through a TWupdateSQL.
class TWIbQuery : public Dataset {
    Q_OBJECT
public:
    TWIbQuery(fb::Connection& connection, fb::Transaction& transaction, QObject* parent = nullptr);
    ~TWIbQuery() override;

    // The statement, line by line.
    void AddSqlLine(const QString& line);
    void ClearSql();  // closes the query first
    void SetSql(const QStringList& lines);
    const QStringList& Sql() const { return m_sql; }
    QString SqlText() const { return m_sql.join(QLatin1Char('\n')); }

    void SetParam(const QString& name, const QVariant& value);
    QVariant ParamValue(const QString& name) const { return m_params.value(name.toUpper()); }
    QStringList ParamNames();

    void SetUpdateObject(TWupdateSQL* update) { m_update = update; }
    TWupdateSQL* UpdateObject() const { return m_update; }

    // Opens with the wait cursor shown; the previous cursor comes back whatever happens.
    void OpenWithWaitCursor();
    // Runs a statement that returns no rows (insert, update, delete, DDL).
    void ExecSQL();
    // After a failed change: leaves the edit state and rolls the transaction back with
    // retaining, so nothing half-written stays pending. Never throws.
    void CancelPendingChange();
    qint64 RowsAffected() const { return m_rowsAffected; }

    fb::Transaction& Transaction() const { return m_transaction; }
    fb::Connection& Connection() const { return m_connection; }

    // Settings the forms store (2, 4, 4, false); nothing reads them. Integers keep their
    // absolute value.
    int TMZaoWal() const { return m_zaoWal; }
    void SetTMZaoWal(int value) { m_zaoWal = std::abs(value); }
    int TMZaoMag() const { return m_zaoMag; }
    void SetTMZaoMag(int value) { m_zaoMag = std::abs(value); }
    int TMZaoRab() const { return m_zaoRab; }
    void SetTMZaoRab(int value) { m_zaoRab = std::abs(value); }
    bool TMFormatFloat() const { return m_formatFloat; }
    void SetTMFormatFloat(bool value) { m_formatFloat = value; }

protected:
    QVector<FieldDef> DoOpen() override;
    bool DoFetch(Row& row) override;
    void DoClose() override;
    void DoInsert(Row& row) override;
    void DoUpdate(const Row& oldRow, Row& newRow) override;
    void DoDelete(const Row& row) override;
    bool DoRefreshRow(Row& row) override;

private:
    void PrepareMain();
    void RunUpdate(const QStringList& lines, const Row* newRow, const Row* oldRow, Row* refreshed);

    fb::Connection& m_connection;
    fb::Transaction& m_transaction;
    QStringList m_sql;
    QString m_preparedText;
    QHash<QString, QVariant> m_params;
    std::unique_ptr<fb::Statement> m_statement;
    TWupdateSQL* m_update = nullptr;
    bool m_counted = false;  // counted among the transaction's open datasets
    qint64 m_rowsAffected = 0;
    int m_zaoWal = 2;
    int m_zaoMag = 4;
    int m_zaoRab = 4;
    bool m_formatFloat = false;
};
