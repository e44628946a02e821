#pragma once

#include "store/fb/Connection.h"

#include <QString>
#include <QTemporaryDir>

// A fresh program folder in a temporary directory; the data module takes it as its program
// folder while the object lives.
class TestHome {
public:
    TestHome();
    ~TestHome();
    QString path(const QString& name = {}) const;  // program folder + name
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Creates an empty database file (dialect 1, WIN1250) through the embedded engine.
fb::ConnectionParams createEmptyDatabase(const QString& path);
