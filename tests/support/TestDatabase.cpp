#include "tests/support/TestDatabase.h"

#include "store/dm1.h"

TestHome::TestHome() {
    TDM::SetProgramFolder(m_dir.path());
}

TestHome::~TestHome() {
    TDM::SetProgramFolder({});
}

QString TestHome::path(const QString& name) const {
    return m_dir.path() + QLatin1Char('/') + name;
}

fb::ConnectionParams createEmptyDatabase(const QString& path) {
    fb::ConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    fb::Connection connection;
    connection.setParams(params);
    connection.createDatabase();
    connection.close();
    return params;
}
