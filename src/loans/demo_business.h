#pragma once

#include <QDate>
#include <QString>

namespace kelvane {

struct DemoOptions {
    int loans = 1000;
    quint64 seed = 1;
    QDate today;  // the business day the data is made for: dates and states follow it
};

struct DemoSummary {
    int borrowers = 0;
    int employees = 0;
    int accounts = 0;
    int loans = 0;
    int lines = 0;
    int lenders = 0;
    int financing = 0;  // financing contracts
    int financingLines = 0;
};

// Why a business day cannot carry the demo data (its loans start up to three
// years before the day and run up to three years), or an empty text.
QString demoDayRefusal(const QDate& today);

// Fills an empty database with a synthetic lending business: borrowers,
// employees, accounts, loans of every method and rate unit with their lines, and
// lenders with financing contracts (one for every five loans),
// most of the lines due so far repaid, some partly repaid, some overdue, some
// loans settled, pre-registered, voided or bad debts. The same seed and day give
// the same data. Everything lands in one transaction. Refuses a database that
// already holds loans. Works on the data module's database.
bool fillDemoBusiness(const DemoOptions& options, DemoSummary* summary, QString* error);

}  // namespace kelvane
