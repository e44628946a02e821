#pragma once

#include "store/fb/Connection.h"
#include "store/fb/Transaction.h"

#include <QString>

// A database holding the tables the operators need: km_uzyt with its generator and km_conf.
// `passwordWidth` 10 gives the column of an older database, before it held hashes.
fb::ConnectionParams createOperatorsDatabase(const QString& path, int passwordWidth = 128);

// Inserts an operator with the given stored value (a hash, or the plain text of an older
// database) and commits with retaining.
void insertOperator(fb::Transaction& transaction, int id, const QString& name,
                    const QString& stored, bool administrator);

// The stored HASLO of an operator, read through a connection of its own.
QString storedPassword(const QString& databasePath, const QString& name);
// Number of rows of a table, read the same way.
int rowCount(const QString& databasePath, const QString& table);
