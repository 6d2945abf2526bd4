#pragma once

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "frame/data_module.h"
#include "grid/grid_rows.h"
#include "test_support.h"

namespace kelvane::test {

// A small business put together by hand, whose report figures are worked out
// in the tests:
//
// Borrowers 甲 (code JIA), 乙, 丙 (no loans). Loans:
//   L1 甲 1000 effective: 02-10 300+30 repaid (fees 5, extension 2), 03-10
//      300+20 partly repaid (100+20), 03-11 400+10 open;
//   L2 甲 500 pre-registered: 01-01 500+50 marked repaid;
//   L3 甲 700 effective but voided: 01-01 700+70 repaid;
//   L4 乙 200 effective: 04-01 200+8 open.
// Lenders 张 (own funds, code ZH), 李, 王 (no financings). Financings:
//   F1 张 10000 effective 01-15..06-15, 1.5 a month, commission 2 %, handler
//      赵, project 项目A: 02-15 interest 150 paid (at 18:30 that day), 03-10
//      interest 150 open, 06-15 10000+150 open;
//   F2 李 5000 effective but voided: 02-01 5000+100 paid;
//   F3 李 2000 pre-registered: 02-01 2000+40 open;
//   F4 李 3000 effective 2025-12-01..03-05, 36.5 a year, 1000 repaid,
//      commission 1 %, handler 钱, project 项目B: 03-05 3000+90 open.
// All dates are in 2026 unless written otherwise.
class StatisticsBusiness : public ::testing::Test {
  protected:
    void SetUp() override;

    qint64 exec(const QString& sql, const QVariantList& params);
    qint64 loan(qint64 client, double total, int checkStu, int wasteStu);
    void loanLine(qint64 loan, const char* due, double principal, double interest, int state,
                  double paidPrincipal = 0, double paidInterest = 0, const char* paidOn = nullptr,
                  double fees = 0, double extension = 0);
    qint64 financing(qint64 lender, double total, int checkStu, int wasteStu, const char* start,
                     const char* end, int rateUnit, double rate, double repaid, double commission,
                     const char* handler, const char* project);
    void financingLine(qint64 financing, const char* due, double principal, double interest,
                       int state, const char* paidOn = nullptr);

    TempHome home_;
};

// The value of a field in a row; nullopt for an empty value.
std::optional<double> numberAt(const GridRows& rows, int row, const char* field);

}  // namespace kelvane::test
