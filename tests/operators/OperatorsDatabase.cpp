#include "tests/operators/OperatorsDatabase.h"

#include "store/fb/Statement.h"
#include "tests/support/TestDatabase.h"

namespace {

fb::ConnectionParams localParams(const QString& path) {
    fb::ConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

} // namespace

fb::ConnectionParams createOperatorsDatabase(const QString& path, int passwordWidth) {
    const fb::ConnectionParams params = createEmptyDatabase(path);
    fb::Connection connection;
    connection.setParams(params);
    connection.open();
    fb::Transaction transaction(connection);
    const QString ddl[] = {
        QStringLiteral("CREATE TABLE KM_UZYT (ID INTEGER NOT NULL, UZYTKOWNIK VARCHAR(30), "
                       "HASLO VARCHAR(%1), ADMINISTRATOR VARCHAR(1), "
                       "CONSTRAINT KM_UZYTPRIMARYKEY1 PRIMARY KEY (ID))")
            .arg(passwordWidth),
        QStringLiteral("CREATE GENERATOR GEN_KM_UZYTID"),
        QStringLiteral("CREATE TABLE KM_CONF (ID INTEGER NOT NULL, VI INTEGER DEFAULT 0 NOT NULL, "
                       "VC VARCHAR(50), VC1 CHAR(1), VFLOAT DOUBLE PRECISION, VDAT DATE, "
                       "CFG BLOB SUB_TYPE 1, BLOCK_DELETE CHAR(1) DEFAULT 'N' NOT NULL, "
                       "CONSTRAINT KM_CONFPRIMARYKEY1 PRIMARY KEY (ID))"),
    };
    for (const QString& statement : ddl) {
        fb::executeSql(transaction, statement);
        transaction.commitRetaining();
    }
    transaction.commit();
    connection.close();
    return params;
}

void insertOperator(fb::Transaction& transaction, int id, const QString& name,
                    const QString& stored, bool administrator) {
    fb::executeSql(
        transaction,
        QStringLiteral("insert into km_uzyt (id, uzytkownik, haslo, administrator) "
                       "values (:ID, :N, :H, :A)"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("N"), name},
         {QStringLiteral("H"), stored},
         {QStringLiteral("A"), administrator ? QStringLiteral("T") : QStringLiteral("N")}});
    transaction.commitRetaining();
}

QString storedPassword(const QString& databasePath, const QString& name) {
    fb::Connection connection;
    connection.setParams(localParams(databasePath));
    connection.open();
    QString value;
    {
        fb::Transaction transaction(connection);
        value = fb::queryValue(transaction,
                               QStringLiteral("select haslo from km_uzyt where uzytkownik=:N"),
                               {{QStringLiteral("N"), name}})
                    .toString();
        transaction.rollback();
    }
    connection.close();
    return value;
}

int rowCount(const QString& databasePath, const QString& table) {
    fb::Connection connection;
    connection.setParams(localParams(databasePath));
    connection.open();
    int count = 0;
    {
        fb::Transaction transaction(connection);
        count =
            fb::queryValue(transaction, QStringLiteral("select count(*) from ") + table).toInt();
        transaction.rollback();
    }
    connection.close();
    return count;
}
