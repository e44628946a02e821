#include "store/fb/Statement.h"

#include <QDateTime>

#include <cstring>

namespace fb {

using namespace Firebird;

namespace {

unsigned bytesPerChar(unsigned charset) {
    switch (charset) {
    case 3:  // UNICODE_FSS
        return 3;
    case 4:  // UTF8
        return 4;
    default:
        return 1;
    }
}

ColumnType columnTypeOf(unsigned sqlType, int subType, int scale) {
    switch (sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
        return scale < 0 ? ColumnType::Double : ColumnType::Integer;
    case SQL_INT64:
        return scale < 0 ? ColumnType::Double : ColumnType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Double;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TEXT:
    case SQL_VARYING:
        return ColumnType::Text;
    case SQL_BLOB:
        return subType == 1 ? ColumnType::TextBlob : ColumnType::BinaryBlob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    default:
        return ColumnType::Other;
    }
}

double scaled(qint64 value, int scale) {
    double result = static_cast<double>(value);
    for (int i = 0; i < -scale; ++i)
        result /= 10.0;
    return result;
}

ISC_TIMESTAMP encodeTimestamp(const QDateTime& value) {
    ISC_TIMESTAMP ts;
    const QDate d = value.date();
    const QTime t = value.time();
    ts.timestamp_date = util()->encodeDate(d.year(), d.month(), d.day());
    ts.timestamp_time = util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
    return ts;
}

QDate decodeDate(ISC_DATE date) {
    unsigned y = 0, m = 0, d = 0;
    util()->decodeDate(date, &y, &m, &d);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

QTime decodeTime(ISC_TIME time) {
    unsigned h = 0, mi = 0, s = 0, frac = 0;
    util()->decodeTime(time, &h, &mi, &s, &frac);
    return QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s),
                 static_cast<int>(frac / 10));
}

bool isTextType(unsigned type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

// A parameter value made ready for the input message.
struct Slot {
    bool null = false;
    unsigned type = SQL_VARYING;
    unsigned length = 0;
    unsigned charset = 0;
    int subType = 0;
    QByteArray bytes;
    qint64 integer = 0;
    double number = 0;
    ISC_TIMESTAMP timestamp{};
    ISC_TIME time = 0;
    ISC_QUAD blob{};
};

} // namespace

Statement::Statement(Connection& connection, Transaction& transaction)
    : m_connection(connection), m_transaction(transaction) {
    m_connection.addListener(this);
}

Statement::~Statement() {
    try {
        unprepare();
    } catch (const Error&) {
    }
    m_connection.removeListener(this);
}

void Statement::unprepare() {
    closeCursor();
    if (m_inputMeta) {
        m_inputMeta->release();
        m_inputMeta = nullptr;
    }
    if (m_outputMeta) {
        m_outputMeta->release();
        m_outputMeta = nullptr;
    }
    if (m_statement) {
        IStatement* statement = m_statement;
        m_statement = nullptr;
        if (m_connection.isOpen())
            guarded([&](ThrowStatusWrapper& st) { statement->free(&st); });
        else
            statement->release();
    }
    m_columns.clear();
    m_row.clear();
    m_isSelect = false;
}

void Statement::prepare(const QString& sql, ParamMode mode) {
    unprepare();
    m_sql = mode == ParamMode::Named ? parseNamedParams(sql) : ParsedSql{sql, {}};
    const QByteArray text = m_connection.codec().encode(m_sql.sql);
    IAttachment* attachment = m_connection.attachment();
    ITransaction* transaction = m_transaction.handle();
    guarded([&](ThrowStatusWrapper& st) {
        m_statement = attachment->prepare(&st, transaction, text.size(), text.constData(),
                                          Connection::dialect, IStatement::PREPARE_PREFETCH_METADATA);
        m_inputMeta = m_statement->getInputMetadata(&st);
        m_outputMeta = m_statement->getOutputMetadata(&st);
        const unsigned type = m_statement->getType(&st);
        m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    });
    describeOutput();
}

void Statement::describeOutput() {
    m_columns.clear();
    m_offsets.clear();
    m_nullOffsets.clear();
    guarded([&](ThrowStatusWrapper& st) {
        const unsigned count = m_outputMeta->getCount(&st);
        const Codec& codec = m_connection.codec();
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.name = codec.decode(QByteArray(m_outputMeta->getAlias(&st, i))).trimmed();
            c.field = codec.decode(QByteArray(m_outputMeta->getField(&st, i))).trimmed();
            c.relation = codec.decode(QByteArray(m_outputMeta->getRelation(&st, i))).trimmed();
            c.sqlType = m_outputMeta->getType(&st, i) & ~1u;
            c.subType = m_outputMeta->getSubType(&st, i);
            c.scale = m_outputMeta->getScale(&st, i);
            c.charset = m_outputMeta->getCharSet(&st, i);
            c.nullable = m_outputMeta->isNullable(&st, i);
            const unsigned bytes = m_outputMeta->getLength(&st, i);
            c.length = isTextType(c.sqlType) ? static_cast<int>(bytes / bytesPerChar(c.charset))
                                             : static_cast<int>(bytes);
            c.type = columnTypeOf(c.sqlType, c.subType, c.scale);
            m_columns.push_back(c);
            m_offsets.push_back(m_outputMeta->getOffset(&st, i));
            m_nullOffsets.push_back(m_outputMeta->getNullOffset(&st, i));
        }
        m_outputBuffer = QByteArray(static_cast<qsizetype>(m_outputMeta->getMessageLength(&st)), '\0');
    });
    m_row = QVector<QVariant>(m_columns.size());
}

QStringList Statement::paramNames() const {
    QStringList names;
    for (const QString& name : m_sql.positions)
        if (!names.contains(name))
            names << name;
    return names;
}

bool Statement::hasParam(const QString& name) const {
    return m_sql.positions.contains(name.toUpper());
}

void Statement::setParam(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    if (!m_sql.positions.contains(key))
        throw Error(QStringLiteral("Parametr %1 nie istnieje").arg(name));
    m_values.insert(key, value);
}

int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Statement::value(const QString& name) const {
    const int index = columnIndex(name);
    return index < 0 ? QVariant() : m_row.value(index);
}

ISC_QUAD Statement::writeBlob(const QByteArray& bytes) {
    ISC_QUAD id{};
    IAttachment* attachment = m_connection.attachment();
    ITransaction* transaction = m_transaction.handle();
    guarded([&](ThrowStatusWrapper& st) {
        IBlob* blob = attachment->createBlob(&st, transaction, &id, 0, nullptr);
        try {
            const qsizetype chunk = 32000;
            for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
                const qsizetype len = std::min(chunk, bytes.size() - pos);
                blob->putSegment(&st, static_cast<unsigned>(len), bytes.constData() + pos);
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    return id;
}

QByteArray Statement::buildInput(IMessageMetadata*& metadata) {
    metadata = nullptr;
    QByteArray buffer;
    guarded([&](ThrowStatusWrapper& st) {
        const unsigned count = m_inputMeta->getCount(&st);
        if (count == 0)
            return;
        const Codec& codec = m_connection.codec();
        std::vector<Slot> prepared(count);
        IMetadataBuilder* builder = m_inputMeta->getBuilder(&st);
        try {
            for (unsigned i = 0; i < count; ++i) {
                const QVariant v = i < static_cast<unsigned>(m_sql.positions.size())
                                       ? m_values.value(m_sql.positions[static_cast<int>(i)])
                                       : QVariant();
                Slot& s = prepared[i];
                const unsigned described = m_inputMeta->getType(&st, i) & ~1u;
                const unsigned describedCharset = m_inputMeta->getCharSet(&st, i);
                s.type = described;
                s.length = m_inputMeta->getLength(&st, i);
                s.subType = m_inputMeta->getSubType(&st, i);
                s.charset = describedCharset;
                const int typeId = v.typeId();
                const bool invalidTime =
                    (typeId == QMetaType::QDateTime && !v.toDateTime().isValid()) ||
                    (typeId == QMetaType::QDate && !v.toDate().isValid());
                if (!v.isValid() || v.isNull() || invalidTime) {
                    s.null = true;
                } else if (described == SQL_BLOB) {
                    const QByteArray bytes =
                        typeId == QMetaType::QByteArray ? v.toByteArray() : codec.encode(v.toString());
                    s.blob = writeBlob(bytes);
                } else if (typeId == QMetaType::QDateTime || typeId == QMetaType::QDate) {
                    s.type = SQL_TIMESTAMP;
                    s.length = sizeof(ISC_TIMESTAMP);
                    s.timestamp = encodeTimestamp(typeId == QMetaType::QDate
                                                      ? v.toDate().startOfDay()
                                                      : v.toDateTime());
                } else if (typeId == QMetaType::QTime) {
                    const QTime t = v.toTime();
                    s.type = SQL_TYPE_TIME;
                    s.length = sizeof(ISC_TIME);
                    s.time = util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
                } else if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
                    s.type = SQL_DOUBLE;
                    s.length = sizeof(double);
                    s.number = v.toDouble();
                } else if (typeId == QMetaType::Int || typeId == QMetaType::UInt ||
                           typeId == QMetaType::LongLong || typeId == QMetaType::ULongLong ||
                           typeId == QMetaType::Bool || typeId == QMetaType::Short ||
                           typeId == QMetaType::Long) {
                    s.type = SQL_INT64;
                    s.length = sizeof(qint64);
                    s.integer = v.toLongLong();
                } else {
                    s.type = SQL_VARYING;
                    s.bytes = typeId == QMetaType::QByteArray ? v.toByteArray() : codec.encode(v.toString());
                    s.length = static_cast<unsigned>(std::max<qsizetype>(1, s.bytes.size()));
                    s.charset = isTextType(described) ? describedCharset : 0;
                }
                if (!s.null) {
                    builder->setType(&st, i, s.type);
                    builder->setLength(&st, i, s.length);
                    if (s.type != SQL_BLOB)
                        builder->setSubType(&st, i, 0);
                    builder->setScale(&st, i, 0);
                    if (s.type == SQL_VARYING)
                        builder->setCharSet(&st, i, s.charset);
                }
            }
            metadata = builder->getMetadata(&st);
            builder->release();
        } catch (...) {
            builder->release();
            throw;
        }
        buffer = QByteArray(static_cast<qsizetype>(metadata->getMessageLength(&st)), '\0');
        unsigned char* base = reinterpret_cast<unsigned char*>(buffer.data());
        for (unsigned i = 0; i < count; ++i) {
            const Slot& s = prepared[i];
            short* nullFlag = reinterpret_cast<short*>(base + metadata->getNullOffset(&st, i));
            *nullFlag = s.null ? -1 : 0;
            if (s.null)
                continue;
            unsigned char* at = base + metadata->getOffset(&st, i);
            switch (s.type) {
            case SQL_BLOB:
                std::memcpy(at, &s.blob, sizeof(ISC_QUAD));
                break;
            case SQL_TIMESTAMP:
                std::memcpy(at, &s.timestamp, sizeof(ISC_TIMESTAMP));
                break;
            case SQL_TYPE_TIME:
                std::memcpy(at, &s.time, sizeof(ISC_TIME));
                break;
            case SQL_DOUBLE:
                std::memcpy(at, &s.number, sizeof(double));
                break;
            case SQL_INT64:
                std::memcpy(at, &s.integer, sizeof(qint64));
                break;
            default: {
                const unsigned short len = static_cast<unsigned short>(s.bytes.size());
                std::memcpy(at, &len, sizeof(len));
                std::memcpy(at + sizeof(len), s.bytes.constData(), len);
                break;
            }
            }
        }
    });
    return buffer;
}

void Statement::execute() {
    if (!m_statement)
        throw Error(QStringLiteral("Zapytanie nie zostało przygotowane"));
    closeCursor();
    IMessageMetadata* inputMeta = nullptr;
    QByteArray input;
    try {
        input = buildInput(inputMeta);
        ITransaction* transaction = m_transaction.handle();
        const bool hasOutput = !m_columns.isEmpty();
        guarded([&](ThrowStatusWrapper& st) {
            if (m_isSelect) {
                m_cursor = m_statement->openCursor(&st, transaction, inputMeta,
                                                   input.isEmpty() ? nullptr : input.data(),
                                                   m_outputMeta, 0);
            } else {
                m_statement->execute(&st, transaction, inputMeta,
                                     input.isEmpty() ? nullptr : input.data(),
                                     hasOutput ? m_outputMeta : nullptr,
                                     hasOutput ? m_outputBuffer.data() : nullptr);
            }
        });
        if (m_isSelect)
            m_transaction.addListener(this);
        else if (hasOutput)
            decodeRow();
    } catch (...) {
        if (inputMeta)
            inputMeta->release();
        throw;
    }
    if (inputMeta)
        inputMeta->release();
}

bool Statement::fetch() {
    if (!m_cursor)
        return false;
    int result = IStatus::RESULT_NO_DATA;
    guarded([&](ThrowStatusWrapper& st) { result = m_cursor->fetchNext(&st, m_outputBuffer.data()); });
    if (result != IStatus::RESULT_OK) {
        closeCursor();
        return false;
    }
    decodeRow();
    return true;
}

void Statement::closeCursor() {
    if (!m_cursor)
        return;
    IResultSet* cursor = m_cursor;
    m_cursor = nullptr;
    m_transaction.removeListener(this);
    try {
        if (m_connection.isOpen() && m_transaction.isActive())
            guarded([&](ThrowStatusWrapper& st) { cursor->close(&st); });
        else
            cursor->release();
    } catch (const Error&) {
        // The server may have closed it already (transaction ended elsewhere).
    }
}

qint64 Statement::affectedRows() const {
    qint64 rows = 0;
    if (m_statement)
        guarded([&](ThrowStatusWrapper& st) {
            rows = static_cast<qint64>(m_statement->getAffectedRecords(&st));
        });
    return rows;
}

QString Statement::readTextBlob(const ISC_QUAD& id, bool binary, QByteArray* raw) {
    QByteArray bytes;
    IAttachment* attachment = m_connection.attachment();
    ITransaction* transaction = m_transaction.handle();
    guarded([&](ThrowStatusWrapper& st) {
        IBlob* blob = attachment->openBlob(&st, transaction, const_cast<ISC_QUAD*>(&id), 0, nullptr);
        try {
            char chunk[16384];
            for (;;) {
                unsigned length = 0;
                const int r = blob->getSegment(&st, sizeof(chunk), chunk, &length);
                if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                    bytes.append(chunk, length);
                else
                    break;
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    if (binary) {
        *raw = bytes;
        return {};
    }
    return m_connection.codec().decode(bytes);
}

void Statement::decodeRow() {
    const unsigned char* base = reinterpret_cast<const unsigned char*>(m_outputBuffer.constData());
    const Codec& codec = m_connection.codec();
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        const unsigned nullOffset = m_nullOffsets[i];
        const unsigned offset = m_offsets[i];
        short nullFlag = 0;
        std::memcpy(&nullFlag, base + nullOffset, sizeof(short));
        if (nullFlag) {
            m_row[i] = QVariant();
            continue;
        }
        const unsigned char* at = base + offset;
        switch (c.sqlType) {
        case SQL_TEXT: {
            const unsigned bytes = static_cast<unsigned>(c.length) * bytesPerChar(c.charset);
            QString text = codec.decode(reinterpret_cast<const char*>(at), bytes);
            // Multi-byte character sets pad with blanks to the byte length; cut to the declared
            // width so a CHAR(n) keeps n characters.
            if (bytesPerChar(c.charset) > 1 && text.size() > c.length) {
                while (text.size() > c.length && text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
            }
            m_row[i] = text;
            break;
        }
        case SQL_VARYING: {
            unsigned short len = 0;
            std::memcpy(&len, at, sizeof(len));
            m_row[i] = codec.decode(reinterpret_cast<const char*>(at + sizeof(len)), len);
            break;
        }
        case SQL_SHORT: {
            short v = 0;
            std::memcpy(&v, at, sizeof(v));
            m_row[i] = c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(static_cast<int>(v));
            break;
        }
        case SQL_LONG: {
            qint32 v = 0;
            std::memcpy(&v, at, sizeof(v));
            m_row[i] = c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(static_cast<int>(v));
            break;
        }
        case SQL_INT64: {
            qint64 v = 0;
            std::memcpy(&v, at, sizeof(v));
            m_row[i] = c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(static_cast<qlonglong>(v));
            break;
        }
        case SQL_FLOAT: {
            float v = 0;
            std::memcpy(&v, at, sizeof(v));
            m_row[i] = static_cast<double>(v);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v = 0;
            std::memcpy(&v, at, sizeof(v));
            m_row[i] = v;
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, at, sizeof(ts));
            m_row[i] = QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, at, sizeof(d));
            m_row[i] = decodeDate(d);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, at, sizeof(t));
            m_row[i] = decodeTime(t);
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, at, sizeof(id));
            if (c.subType == 1) {
                m_row[i] = readTextBlob(id, false, nullptr);
            } else {
                QByteArray raw;
                readTextBlob(id, true, &raw);
                m_row[i] = raw;
            }
            break;
        }
        case SQL_BOOLEAN: {
            FB_BOOLEAN b = 0;
            std::memcpy(&b, at, sizeof(b));
            m_row[i] = b != 0;
            break;
        }
        default:
            m_row[i] = QVariant();
            break;
        }
    }
}

void Statement::connectionClosing() {
    try {
        unprepare();
    } catch (const Error&) {
        m_statement = nullptr;
    }
}

void Statement::transactionEnding() {
    closeCursor();
}

void executeSql(Transaction& transaction, const QString& sql, const QHash<QString, QVariant>& params,
                ParamMode mode) {
    Statement statement(transaction.connection(), transaction);
    statement.prepare(sql, mode);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParam(it.key(), it.value());
    statement.execute();
}

QVariant queryValue(Transaction& transaction, const QString& sql,
                    const QHash<QString, QVariant>& params) {
    Statement statement(transaction.connection(), transaction);
    statement.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParam(it.key(), it.value());
    statement.execute();
    if (statement.isSelect() && !statement.fetch())
        return {};
    return statement.value(0);
}

QHash<QString, QVariant> queryRow(Transaction& transaction, const QString& sql,
                                  const QHash<QString, QVariant>& params) {
    Statement statement(transaction.connection(), transaction);
    statement.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParam(it.key(), it.value());
    statement.execute();
    QHash<QString, QVariant> result;
    if (!statement.isSelect() || statement.fetch())
        for (int i = 0; i < statement.columnCount(); ++i)
            result.insert(statement.column(i).name.toUpper(), statement.value(i));
    statement.closeCursor();
    return result;
}

int insertReturningId(Transaction& transaction, const QString& table,
                      const QHash<QString, QVariant>& values) {
    QStringList columns;
    QStringList markers;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        markers << QLatin1Char(':') + it.key();
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3) returning id")
                            .arg(table, columns.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));
    return queryRow(transaction, sql, values).value(QStringLiteral("ID")).toInt();
}

} // namespace fb
