#include "store/WIbQuery.h"

#include "ui/WaitCursor.h"

namespace {

FieldType fieldTypeOf(fb::ColumnType type) {
    switch (type) {
    case fb::ColumnType::Integer:
    case fb::ColumnType::BigInt:
        return FieldType::Integer;
    case fb::ColumnType::Double:
        return FieldType::Float;
    case fb::ColumnType::Timestamp:
    case fb::ColumnType::Date:
    case fb::ColumnType::Time:
        return FieldType::Date;
    case fb::ColumnType::TextBlob:
        return FieldType::Memo;
    case fb::ColumnType::BinaryBlob:
        return FieldType::Blob;
    case fb::ColumnType::Boolean:
        return FieldType::Boolean;
    default:
        return FieldType::Text;
    }
}

} // namespace

void TWupdateSQL::SetTableStatements(const QString& table, const QStringList& insertColumns,
                                     const QStringList& modifyColumns) {
    QStringList params;
    for (const QString& column : insertColumns)
        params << QLatin1Char(':') + column;
    QStringList sets;
    for (const QString& column : modifyColumns.isEmpty() ? insertColumns : modifyColumns)
        sets << QStringLiteral("  %1 = :%1").arg(column);
    InsertSQL = {QStringLiteral("insert into ") + table,
                 QStringLiteral("  (") + insertColumns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 QStringLiteral("values"), QStringLiteral("  (") + params.join(QStringLiteral(", ")) + QLatin1Char(')')};
    ModifySQL = {QStringLiteral("update ") + table, QStringLiteral("set"), sets.join(QStringLiteral(",\n")),
                 QStringLiteral("where"), QStringLiteral("  ID = :OLD_ID")};
}

TWIbQuery::TWIbQuery(fb::Connection& connection, fb::Transaction& transaction, QObject* parent)
    : Dataset(parent), m_connection(connection), m_transaction(transaction) {}

TWIbQuery::~TWIbQuery() {
    try {
        Close();
    } catch (...) {
    }
}

void TWIbQuery::AddSqlLine(const QString& line) {
    m_sql << line;
}

void TWIbQuery::ClearSql() {
    Close();
    m_sql.clear();
}

void TWIbQuery::SetSql(const QStringList& lines) {
    Close();
    m_sql = lines;
}

void TWIbQuery::SetParam(const QString& name, const QVariant& value) {
    m_params.insert(name.toUpper(), value);
}

QStringList TWIbQuery::ParamNames() {
    return fb::parseNamedParams(SqlText()).positions;
}

void TWIbQuery::PrepareMain() {
    const QString text = SqlText();
    if (!m_statement)
        m_statement = std::make_unique<fb::Statement>(m_connection, m_transaction);
    if (!m_statement->isPrepared() || m_preparedText != text) {
        m_statement->prepare(text);
        m_preparedText = text;
    }
    m_statement->clearParams();
    for (const QString& name : m_statement->paramNames())
        m_statement->setParam(name, m_params.value(name));
}

void TWIbQuery::OpenWithWaitCursor() {
    ui::WaitCursor wait;
    Open();
}

void TWIbQuery::ExecSQL() {
    Close();
    PrepareMain();
    m_statement->execute();
    m_rowsAffected = m_statement->isSelect() ? 0 : m_statement->affectedRows();
    m_statement->closeCursor();
}

void TWIbQuery::CancelPendingChange() {
    if (Active() && State() != DsState::Browse)
        Cancel();
    try {
        m_transaction.rollbackRetaining();
    } catch (const std::exception&) {
        // The connection may be gone; then nothing is pending either.
    }
}

QVector<FieldDef> TWIbQuery::DoOpen() {
    PrepareMain();
    m_statement->execute();
    if (!m_counted) {
        m_transaction.datasetOpened();
        m_counted = true;
    }
    QVector<FieldDef> defs;
    for (const fb::Column& c : m_statement->columns()) {
        FieldDef def;
        def.fieldName = c.name;
        def.type = fieldTypeOf(c.type);
        def.size = c.type == fb::ColumnType::Text ? c.length : 0;
        def.required = !c.nullable;
        if (!c.relation.isEmpty())
            def.origin = c.relation + QLatin1Char('.') + c.field;
        defs.push_back(def);
    }
    return defs;
}

bool TWIbQuery::DoFetch(Row& row) {
    if (!m_statement || !m_statement->fetch())
        return false;
    row = m_statement->row();
    return true;
}

void TWIbQuery::DoClose() {
    if (m_statement)
        m_statement->closeCursor();
    if (m_counted) {
        m_counted = false;
        m_transaction.datasetClosed();
    }
}

void TWIbQuery::RunUpdate(const QStringList& lines, const Row* newRow, const Row* oldRow, Row* refreshed) {
    if (lines.isEmpty())
        throw DatasetError(QStringLiteral("Zbiór danych %1 nie ma polecenia aktualizacji").arg(Name()));
    fb::Statement statement(m_connection, m_transaction);
    statement.prepare(lines.join(QLatin1Char('\n')));
    for (const QString& name : statement.paramNames()) {
        const bool old = name.startsWith(QLatin1String("OLD_"));
        const QString fieldName = old ? name.mid(4) : name;
        Field* field = FindField(fieldName);
        if (!field) {
            // A parameter named like the query's own parameter takes its value.
            statement.setParam(name, m_params.value(name));
            continue;
        }
        const Row* source = old ? oldRow : newRow;
        if (!source)
            source = old ? newRow : oldRow;
        statement.setParam(name, source ? source->value(field->Index()) : QVariant());
    }
    statement.execute();
    if (refreshed && statement.isSelect()) {
        if (!statement.fetch())
            return;
        for (int i = 0; i < statement.columnCount(); ++i)
            if (Field* field = FindField(statement.column(i).name))
                (*refreshed)[field->Index()] = statement.value(i);
        statement.closeCursor();
    }
}

void TWIbQuery::DoInsert(Row& row) {
    if (!m_update)
        Dataset::DoInsert(row);
    RunUpdate(m_update->InsertSQL, &row, nullptr, nullptr);
}

void TWIbQuery::DoUpdate(const Row& oldRow, Row& newRow) {
    if (!m_update)
        Dataset::DoUpdate(oldRow, newRow);
    RunUpdate(m_update->ModifySQL, &newRow, &oldRow, nullptr);
}

void TWIbQuery::DoDelete(const Row& row) {
    if (!m_update)
        Dataset::DoDelete(row);
    RunUpdate(m_update->DeleteSQL, &row, &row, nullptr);
}

bool TWIbQuery::DoRefreshRow(Row& row) {
    if (!m_update || m_update->RefreshSQL.isEmpty())
        return false;
    const Row current = row;
    RunUpdate(m_update->RefreshSQL, &current, &current, &row);
    return true;
}
