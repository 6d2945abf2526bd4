/*
 * Test fixture for financing saves on top of the ledger fixture. Before each test it switches the
 * journal parameters on, registers a cash account and a lender, and builds a 100,000 contract
 * whose lines come from the periodic-interest schedule with three accepted periods. Tests change c
 * and journal and then save through the financing operations. TearDown resets the shared process
 * parameters that these tests or the fixture set, so later tests start with the ledger off.
 */
#pragma once

#include <QDate>

#include "financing/financing_operations.h"
#include "financing/financing_schedule.h"
#include "frame/data_module.h"
#include "frame/process_state.h"
#include "ledger/ledger_fixture.h"

namespace kelvane::test {

// A monthly contract of 100,000 at 1 % with the ledger switched on; the
// operator picked the cash account in the journal dialog.
class FinancingSave : public LedgerTest {
  protected:
    void SetUp() override {
        state().params.UseXJBank = 1;
        state().params.UseXJMX = 1;
        bank = addBank(QStringLiteral("现金"), QStringLiteral("1"));
        lender = addLender(QStringLiteral("钱二"), QStringLiteral("工行"),
                           QStringLiteral("6222000099998888"), QStringLiteral("钱二"));
        c.main.BillID = QStringLiteral("R202401150001");
        c.main.ClientID = lender;
        c.main.RZStart = QDate(2024, 1, 15);
        c.main.RZEnd = QDate(2024, 5, 1);
        c.main.Total = 100000;
        c.main.LLRate = 1;
        LoanTerms t;
        t.JDStart = c.main.RZStart;
        t.JDEnd = c.main.RZEnd;
        t.Total = c.main.Total;
        t.LLRate = c.main.LLRate;
        QList<LoanLine> lines;
        ScheduleState s;
        // Three accepted dialogs give three periods, so the saved contract has three lines and its
        // maturity moves to the last line's date.
        ASSERT_EQ(generateSchedule(ScheduleMethod::PeriodicInterest, t, lines, s,
                                   acceptedDialogs(3), financingScheduleRules(0, true))
                      .result,
                  ScheduleOutcome::Done);
        takeScheduleLines(c.lines, lines);
        // Bill type 2 is used when the contract's funds are received; payment tests switch it to
        // 3.
        journal.BillType = 2;
        journal.BankID = bank;
        journal.BankName = QStringLiteral("现金");
        journal.PartyID = lender;
    }
    // state() is process-wide, so flags left on would change later tests; PreRec is reset too
    // because one test sets it.
    void TearDown() override {
        state().params.UseXJBank = 0;
        state().params.UseXJMX = 0;
        state().params.PreRec = 0;
    }
    QString value(const QString& sql, const SqlParams& params = {}) {
        return DM().GetDataBySQL(sql, params);
    }

    FinancingContract c;
    XJPostRecord journal;
    qint64 bank = 0;
    qint64 lender = 0;
};

}  // namespace kelvane::test
