#pragma once

#include "store/fb/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh program folder in a temporary directory; the data module takes it as its program
// folder while the object lives.
class TestHome {
public:
    TestHome();
    ~TestHome();
    QString path(const QString& name = {}) const; // program folder + name
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Creates an empty database file (dialect 1, WIN1250) through the embedded engine.
fb::ConnectionParams createEmptyDatabase(const QString& path);

// A copy of the database that the build prepared with the base schema and every upgrade
// package, placed in the test's program folder (as "tesvan.fdb" unless named otherwise).
// Returns its path; open it with localDatabase(path).
QString preparedDatabase(const TestHome& home, const QString& name = QStringLiteral("tesvan.fdb"));
// The same for the database with the base schema only, before any upgrade package.
QString preparedBaseDatabase(const TestHome& home,
                             const QString& name = QStringLiteral("tesvan.fdb"));
// Connection parameters of a local database file (embedded engine).
fb::ConnectionParams localDatabase(const QString& path);

// Everything a database holds, as text to compare: every row of every table of the program
// (ordered by its first column) and the value of every generator.
QStringList databaseContent(const fb::ConnectionParams& params);
