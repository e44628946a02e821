#pragma once

#include <QDate>
#include <QString>

namespace fb {
class Connection;
}

// Demo data for an upgraded database: the seller's settings, operators, warehouses, customers,
// stock items and documents of every kind with their items and payments. The same options give
// the same data; dates lie in the twelve months up to `today`. Stock levels cover every sale,
// so the documents go in whether the database tracks stock ("[FM]") or not ("[FF]").
struct DemoOptions {
    int customers = 40;
    int items = 80;
    int documents = 150;
    QDate today = QDate::currentDate();
};

struct DemoSummary {
    int customers = 0;
    int items = 0;
    int documents = 0;
    int documentItems = 0;
    int payments = 0;
};

// Fills the data in one transaction. Throws fb::Error on a database error and
// std::runtime_error when the database already holds customers.
DemoSummary FillDemoData(fb::Connection& connection, const DemoOptions& options);
