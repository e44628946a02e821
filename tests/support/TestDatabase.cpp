#include "tests/support/TestDatabase.h"

#include "store/dm1.h"

#include <QFile>

#include <stdexcept>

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

namespace {

QString copyPrepared(const QString& source, const TestHome& home, const QString& name) {
    const QString target = home.path(name);
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error(("cannot copy the prepared database " + source).toStdString());
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

} // namespace

QString preparedDatabase(const TestHome& home, const QString& name) {
    return copyPrepared(QStringLiteral(TAVO_TEST_DATABASES "/upgraded.fdb"), home, name);
}

QString preparedBaseDatabase(const TestHome& home, const QString& name) {
    return copyPrepared(QStringLiteral(TAVO_TEST_DATABASES "/base.fdb"), home, name);
}

fb::ConnectionParams localDatabase(const QString& path) {
    fb::ConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}
