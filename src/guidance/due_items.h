#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kelvane {

class Database;

// Open schedule lines (not fully repaid) by when they fall due, as of today.
// The loan counts leave out loans marked doubtful or dead.
struct DueItemCounts {
    int todayLoans = 0;    // due today
    int weekLoans = 0;     // due from today to today + 6
    int monthLoans = 0;    // due from today to today + 30
    int overdueLoans = 0;  // due before today
    int todayFinancing = 0;
    int weekFinancing = 0;
    int monthFinancing = 0;
};

// nullopt when the counts cannot be read.
std::optional<DueItemCounts> countDueItems(Database& db, const QDate& today);

// The hint's text, one line per pair of counts.
QString dueItemsText(const DueItemCounts& counts);

}  // namespace kelvane
