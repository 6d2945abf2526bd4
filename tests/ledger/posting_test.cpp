// Account postings, journal lines and the events that write them.
#include <QList>

#include <functional>
#include <random>

#include "ledger/bank_accounts.h"
#include "ledger/posting.h"
#include "ledger_fixture.h"

namespace kelvane::test {
namespace {

// Tests the movement lines and balances that DealABankDetail writes, the values each business
// event posts, the parameter switches that suppress writes, the journal lines of DealAXJDetail,
// and whether a save and its postings commit together. Movement, DetailRow and BalanceCase
// describe a table case: postings applied in order, the movement lines expected from them, and the
// final balance row. EventCase pairs a posting call with the fields of the movement line it should
// leave last on the account. PostingTransactionTest opens an account with a 1000 adjustment in
// SetUp and runs saveLoan inside one Transaction, so a failure can be checked by finding only that
// opening movement.
struct Movement {
    int custType;
    double amount;
};
struct DetailRow {
    // Per movement line: the balance before, the income, the outflow and the balance after.
    double pre, income, out, total;
};
struct BalanceCase {
    const char* name;
    QList<Movement> postings;
    QList<DetailRow> details;
    // The initialiser follows TBankTotal's field order, so a leading 0 fills BankID before Total,
    // InComeTotal and OutTotal.
    TBankTotal balance;  // BankID ignored
};

using PostingTest = LedgerTest;

// CustType 0 is income and any other value is an outflow, and each line chains from the previous
// balance. The balance row's income and outflow hold only the latest posting: after 1000 in and
// 300 out they read 0 and 300, and Total reads 700. An outflow of -2000 after a 2000 payout brings
// the balance back to 0.
TEST_F(PostingTest, BalancesAndMovementLinesFollowEachPosting) {
    const BalanceCase cases[] = {
        {"first outflow creates the balance", {{1, 500}}, {{0, 0, 500, -500}}, {0, -500, 0, 500}},
        {"income then outflow",
         {{0, 1000}, {1, 300}},
         {{0, 1000, 0, 1000}, {1000, 0, 300, 700}},
         {0, 700, 0, 300}},
        {"waste reversal of a 2000 payout",
         {{1, 2000}, {1, -2000}},
         {{0, 0, 2000, -2000}, {-2000, 0, -2000, 0}},
         {0, 0, 0, -2000}},
        {"negative adjustment",
         {{0, 1000}, {0, -150}},
         {{0, 1000, 0, 1000}, {1000, -150, 0, 850}},
         {0, 850, -150, 0}},
        {"any other direction is an outflow", {{2, 100}}, {{0, 0, 100, -100}}, {0, -100, 0, 100}},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own account, named after the case, so balances do not carry over
        // between cases.
        const qint64 bank = addBank(QString::fromUtf8(c.name));
        for (const Movement& m : c.postings)
            ASSERT_TRUE(DealABankDetail(bank, m.custType, m.amount, QStringLiteral("B1"),
                                        BankAdjustment, QString(), QString(), 0, 0));
        const QList<TBankDetail> rows = readBankDetails(bank);
        ASSERT_EQ(rows.size(), c.details.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].PreTotal, c.details[i].pre) << i;
            EXPECT_EQ(rows[i].IncomeTotal, c.details[i].income) << i;
            EXPECT_EQ(rows[i].OutTotal, c.details[i].out) << i;
            EXPECT_EQ(rows[i].Total, c.details[i].total) << i;
            // The stored CustType is the value passed, even 2, although it is counted as an
            // outflow.
            EXPECT_EQ(rows[i].CustType, c.postings[i].custType) << i;
        }
        const auto balance = readBankTotal(bank);
        ASSERT_TRUE(balance.has_value());
        EXPECT_EQ(balance->Total, c.balance.Total);
        EXPECT_EQ(balance->InComeTotal, c.balance.InComeTotal);
        EXPECT_EQ(balance->OutTotal, c.balance.OutTotal);
    }
}

// After any sequence of postings, an account's balance is its latest movement's
// balance and the sum of its incomes less its outflows, and each movement starts
// where the one before ended.
TEST_F(PostingTest, BalanceIsTheSumOfMovementsForAnySequence) {
    // 25 seeded sequences of 40 postings are spread over three accounts, so the runs repeat
    // exactly.
    const qint64 banks[] = {addBank(QStringLiteral("现金")), addBank(QStringLiteral("工行")),
                            addBank(QStringLiteral("农行"))};
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        // One transaction per sequence only to spare the disk; each posting still
        // runs in its own savepoint.
        Transaction tx(DM().db());
        std::mt19937 rng(seed);
        // The bill type is drawn at random as well, so the balance rules are checked under every
        // bill type used here.
        std::uniform_int_distribution<int> account(0, 2), direction(0, 2), bill(0, 8);
        // Amounts are whole cents from -5000.00 to 20000.00, so every value has at most two
        // decimals; the balance checks below use exact double equality.
        std::uniform_int_distribution<int> cents(-500000, 2000000);
        for (int n = 0; n < 40; ++n)
            ASSERT_TRUE(DealABankDetail(banks[account(rng)], direction(rng), cents(rng) / 100.0,
                                        QStringLiteral("X"), bill(rng), QString(), QString(), 0,
                                        0));
        for (qint64 bank : banks) {
            const QList<TBankDetail> rows = readBankDetails(bank);
            const auto balance = readBankTotal(bank);
            // An account the random draws never chose must have no balance row at all.
            if (rows.isEmpty()) {
                EXPECT_FALSE(balance.has_value());
                continue;
            }
            ASSERT_TRUE(balance.has_value());
            double sum = 0;
            double previous = 0;
            for (const TBankDetail& d : rows) {
                // Each line's opening balance must equal the closing balance of the line before
                // it, starting from 0.
                EXPECT_EQ(d.PreTotal, previous);
                sum = sum + d.IncomeTotal - d.OutTotal;
                previous = d.Total;
            }
            EXPECT_EQ(balance->Total, rows.last().Total);
            EXPECT_EQ(balance->Total, sum);
        }
        ASSERT_TRUE(tx.commit());
    }
}

struct EventCase {
    const char* name;
    std::function<bool()> post;
    // Only these fields of expected are compared with the stored movement line.
    TBankDetail expected;  // BillType, CustType, IncomeTotal, OutTotal, Desp, YWJB, parties
};

TEST_F(PostingTest, EachEventPostsItsValues) {
    // UseXJMX is left off, so the post functions write movement lines but no journal lines, which
    // the final count confirms.
    state().params.UseXJBank = 1;
    const qint64 bank = addBank(QStringLiteral("工行"));
    XJPostRecord journal;
    journal.BankID = bank;
    // The loan's third field becomes the movement's ClientID and the financing's third becomes its
    // ProvID; the two strings become Desp and YWJB.
    const LoanPosting loan{7,    QStringLiteral("D001"), 3,
                           5000, QStringLiteral("车贷"), QStringLiteral("张三")};
    const FinancingPosting fin{5,     QStringLiteral("R001"), 4,
                               80000, QStringLiteral("周转"), QStringLiteral("李四")};
    auto row = [](int billType, int custType, double in, double out, const char* desp,
                  const char* ywjb, qint64 client, qint64 prov, const char* billId) {
        TBankDetail d;
        d.BillType = billType;
        d.CustType = custType;
        d.IncomeTotal = in;
        d.OutTotal = out;
        d.Desp = QString::fromUtf8(desp);
        d.YWJB = QString::fromUtf8(ywjb);
        d.ClientID = client;
        d.ProvID = prov;
        d.BillID = QString::fromUtf8(billId);
        return d;
    };
    // All cases post to one account in turn, and each is checked against the newest line.
    // Repayments use fixed descriptions that differ by kind. A waste reverses with a negative
    // amount on the original side and a prefixed description. Both financing receipt and
    // made-effective use bill type 3.
    const EventCase cases[] = {
        {"1/2 loan payout", [&] { return postLoanPayout(journal, loan); },
         row(1, 1, 0, 5000, "车贷", "张三", 3, 0, "D001")},
        {"3 repayment",
         [&] { return postLoanRepayment(journal, loan, 11, 1200, RepaymentKind::Normal); },
         row(2, 0, 1200, 0, "正常还贷", "", 3, 0, "D001")},
        {"4 early repayment",
         [&] { return postLoanRepayment(journal, loan, 11, 1300, RepaymentKind::Early); },
         row(2, 0, 1300, 0, "提前还贷", "", 3, 0, "D001")},
        {"5 repayment undone", [&] { return postLoanRepaymentUndo(bank, loan, 11, 1300); },
         row(6, 1, 0, 1300, "", "", 3, 0, "D001")},
        {"6 loan waste", [&] { return postLoanWaste(bank, loan, true); },
         row(7, 1, 0, -5000, "废弃借款单据：车贷", "张三", 3, 0, "D001")},
        {"7 financing receipt", [&] { return postFinancingReceipt(journal, fin); },
         row(3, 0, 80000, 0, "周转", "李四", 0, 4, "R001")},
        {"8 financing made effective", [&] { return postFinancingMadeEffective(bank, fin); },
         row(3, 0, 80000, 0, "周转", "李四", 0, 4, "R001")},
        {"9/10 financing payment", [&] { return postFinancingPayment(journal, fin, 21, 900); },
         row(4, 1, 0, 900, "", "", 0, 4, "R001")},
        {"11 payment undone", [&] { return postFinancingPaymentUndo(bank, fin, 21, 900); },
         row(5, 0, 900, 0, "", "", 0, 4, "R001")},
        {"12 financing waste", [&] { return postFinancingWaste(bank, fin, true); },
         row(8, 0, -80000, 0, "废弃融资单据：周转", "李四", 0, 4, "R001")},
        {"13 adjustment",
         [&] {
             return postAdjustment(bank, -150, QStringLiteral("T202405060001"),
                                   QStringLiteral("盘点"), QStringLiteral("王五"));
         },
         row(0, 0, -150, 0, "盘点", "王五", 0, 0, "T202405060001")},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.post());
        const TBankDetail d = readBankDetails(bank).last();
        const TBankDetail& e = c.expected;
        EXPECT_EQ(d.BankID, bank);
        EXPECT_EQ(d.BillType, e.BillType);
        EXPECT_EQ(d.CustType, e.CustType);
        EXPECT_EQ(d.IncomeTotal, e.IncomeTotal);
        EXPECT_EQ(d.OutTotal, e.OutTotal);
        EXPECT_EQ(d.Desp, e.Desp);
        EXPECT_EQ(d.YWJB, e.YWJB);
        EXPECT_EQ(d.ClientID, e.ClientID);
        EXPECT_EQ(d.ProvID, e.ProvID);
        EXPECT_EQ(d.BillID, e.BillID);
    }
    EXPECT_EQ(count(QStringLiteral("TXJDetail")), 0) << "journal is off";
}

TEST_F(PostingTest, GatesDecideWhatIsWritten) {
    const qint64 bank = addBank(QStringLiteral("工行"));
    const LoanPosting loan{7, QStringLiteral("D001"), 3, 5000, {}, {}};
    const FinancingPosting fin{5, QStringLiteral("R001"), 4, 80000, {}, {}};
    // Account ledger off: no movement from any business event.
    state().params.UseXJBank = 0;
    // The post functions still return true while the switch suppresses the write, so a save is not
    // abandoned.
    XJPostRecord journal;
    journal.BankID = bank;
    EXPECT_TRUE(postLoanPayout(journal, loan));
    EXPECT_TRUE(postLoanWaste(bank, loan, true));
    EXPECT_TRUE(postFinancingMadeEffective(bank, fin));
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 0);
    // A pre-registered document was never paid out, so its waste mark reverses nothing.
    state().params.UseXJBank = 1;
    EXPECT_TRUE(postLoanWaste(bank, loan, false));
    EXPECT_TRUE(postFinancingWaste(bank, fin, false));
    EXPECT_EQ(count(QStringLiteral("TBankDetail")), 0);
    // Undoing a line removes its journal line even with the journal switched off.
    insert(QStringLiteral("Insert into TXJDetail (BillType,MainID) values (1,11),(3,21),(1,12)"),
           {});
    state().params.UseXJMX = 0;
    // Only the lines matching the undone document's type and MainID go; the line with MainID 12
    // stays.
    EXPECT_TRUE(postLoanRepaymentUndo(bank, loan, 11, 100));
    EXPECT_TRUE(postFinancingPaymentUndo(bank, fin, 21, 100));
    EXPECT_FALSE(readJournalLine(1, 11).has_value());
    EXPECT_FALSE(readJournalLine(3, 21).has_value());
    EXPECT_TRUE(readJournalLine(1, 12).has_value());
}

// DealAXJDetail takes the bill ID from the document table of its type by MainID: types 0 and 1 are
// loan tables, 2 and 3 financing tables. Types 0 and 3 are outflows (SZType 1) with the amount in
// ZCTotal, and 1 and 2 are incomes in SRTotal. Loan types fill the client and financing types the
// provider, leaving the other ID 0 and the other name a single space.
TEST_F(PostingTest, JournalLineTakesDocumentPartyAndDirectionFromItsType) {
    const qint64 borrower = addBorrower(QStringLiteral("王小明"));
    const qint64 lender = addLender(QStringLiteral("陈出借"));
    const qint64 loan = insert(QStringLiteral("Insert into TDKMain (BillID) values ('D9')"), {});
    const qint64 line =
        insert(QStringLiteral("Insert into TDKYDDetail (BillID) values ('D9-1')"), {});
    const qint64 fin = insert(QStringLiteral("Insert into TRZMain (BillID) values ('R9')"), {});
    const qint64 finLine =
        insert(QStringLiteral("Insert into TRZDetail (BillID) values ('R9-1')"), {});
    struct Case {
        int type;
        qint64 party, mainId;
        const char* billId;
        int szType;
        double sr, zc;
        qint64 clientId;
        const char* clientName;
        qint64 provId;
        const char* provName;
    } cases[] = {
        {0, borrower, loan, "D9", 1, 0, 250, borrower, "王小明", 0, " "},
        {1, borrower, line, "D9-1", 0, 250, 0, borrower, "王小明", 0, " "},
        {2, lender, fin, "R9", 0, 250, 0, 0, " ", lender, "陈出借"},
        {3, lender, finLine, "R9-1", 1, 0, 250, 0, " ", lender, "陈出借"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        XJPostRecord r;
        r.BillType = c.type;
        r.PartyID = c.party;
        r.MainID = c.mainId;
        r.Total = 250;
        r.BankID = 2;
        r.BankName = QStringLiteral("工行");
        r.TgtBankName = QStringLiteral("建行");
        r.Desp = QStringLiteral("备注");
        ASSERT_TRUE(DealAXJDetail(r));
        const auto x = readJournalLine(c.type, c.mainId);
        ASSERT_TRUE(x.has_value());
        EXPECT_EQ(x->BillID, QString::fromUtf8(c.billId));
        EXPECT_EQ(x->SZType, c.szType);
        EXPECT_EQ(x->SRTotal, c.sr);
        EXPECT_EQ(x->ZCTotal, c.zc);
        EXPECT_EQ(x->ClientID, c.clientId);
        EXPECT_EQ(x->ClientName, QString::fromUtf8(c.clientName));
        EXPECT_EQ(x->ProvID, c.provId);
        EXPECT_EQ(x->ProvName, QString::fromUtf8(c.provName));
        EXPECT_EQ(x->BankID, 2);
        EXPECT_EQ(x->BankName, QStringLiteral("工行"));
        EXPECT_EQ(x->TgtBankName, QStringLiteral("建行"));
        EXPECT_EQ(x->Desp, QStringLiteral("备注"));
        // The journal time is set when the line is written, since the record passed in carries
        // none.
        EXPECT_TRUE(x->OcrTime.isValid());
    }
}

// A second payment on the same line replaces that line's journal entry rather than adding one. The
// entry shows the second amount and account, not the sum 750, while each payment still posts its
// own outflow to its own account.
TEST_F(PostingTest, TwoPartialPaymentsOnOneLineKeepOneJournalLineWithTheSecondPayment) {
    state().params.UseXJBank = 1;
    state().params.UseXJMX = 1;
    const qint64 first = addBank(QStringLiteral("工行"));
    const qint64 second = addBank(QStringLiteral("农行"));
    const FinancingPosting fin{5, QStringLiteral("R001"), addLender(QStringLiteral("陈")), 0, {},
                               {}};
    XJPostRecord r;
    r.BillType = XJFinancingPayment;
    r.PartyID = fin.lenderId;
    r.BankID = first;
    ASSERT_TRUE(postFinancingPayment(r, fin, 21, 300));
    r.BankID = second;
    r.BankName = QStringLiteral("农行");
    ASSERT_TRUE(postFinancingPayment(r, fin, 21, 450));
    EXPECT_EQ(count(QStringLiteral("TXJDetail")), 1);
    const auto x = readJournalLine(XJFinancingPayment, 21);
    ASSERT_TRUE(x.has_value());
    EXPECT_EQ(x->ZCTotal, 450);
    EXPECT_EQ(x->BankID, second);
    EXPECT_EQ(x->BankName, QStringLiteral("农行"));
    // Both payments still left the accounts.
    EXPECT_EQ(readBankTotal(first)->Total, -300);
    EXPECT_EQ(readBankTotal(second)->Total, -450);
}

// The record's BillType must match the post function. A repayment record passed to postLoanPayout
// is refused, and no journal line is written.
TEST_F(PostingTest, JournalPostingNeedsTheTypeTheDialogChose) {
    state().params.UseXJMX = 1;
    XJPostRecord repaymentRecord;
    repaymentRecord.BillType = XJLoanRepayment;
    EXPECT_FALSE(postLoanPayout(repaymentRecord, {7, QStringLiteral("D1"), 3, 100, {}, {}}));
    EXPECT_EQ(count(QStringLiteral("TXJDetail")), 0);
}

// A refused journal insert makes DealAXJDetail return false and show the store-error message
// through the prompts.
TEST_F(PostingTest, RefusedJournalWriteShowsTheStoreMessage) {
    ASSERT_TRUE(
        DM().db().exec(QStringLiteral("Create Trigger failJournal Before Insert On TXJDetail "
                                      "Begin Select Raise(Abort, 'refused'); End")));
    XJPostRecord line;
    line.BillType = XJLoanPayout;
    line.MainID = 1;
    EXPECT_FALSE(DealAXJDetail(line));
    EXPECT_EQ(home.prompts().messages(), QStringList{QStringLiteral("存储数据发生错误！")});
}

// After the movement insert is refused, the balance row keeps both its total and its income from
// the earlier posting, so the balance is not updated without its line.
TEST_F(PostingTest, RefusedMovementLineKeepsTheBalanceAsItWas) {
    const qint64 bank = addBank(QStringLiteral("工行"));
    ASSERT_TRUE(DealABankDetail(bank, 0, 1000, {}, 0, {}, {}, 0, 0));
    ASSERT_TRUE(
        DM().db().exec(QStringLiteral("Create Trigger failMovement Before Insert On TBankDetail "
                                      "Begin Select Raise(Abort, 'refused'); End")));
    EXPECT_FALSE(DealABankDetail(bank, 1, 300, {}, 0, {}, {}, 0, 0));
    EXPECT_EQ(readBankTotal(bank)->Total, 1000);
    EXPECT_EQ(readBankTotal(bank)->InComeTotal, 1000);
}

// A business save and its postings land together or not at all.
class PostingTransactionTest : public LedgerTest {
  protected:
    // The opening adjustment of 1000 gives exactly one movement line, which
    // expectOnlyTheOpeningBalance counts on.
    void SetUp() override {
        state().params.UseXJBank = 1;
        state().params.UseXJMX = 1;
        bank = addBank(QStringLiteral("工行"));
        ASSERT_TRUE(postAdjustment(bank, 1000, QStringLiteral("T1"), {}, {}));
        journal.BillType = XJLoanPayout;
        journal.BankID = bank;
        journal.PartyID = addBorrower(QStringLiteral("王"));
    }
    // Stores a loan, posts its payout, then runs the rest of the save.
    bool saveLoan(const std::function<bool()>& restOfSave) {
        Transaction tx(DM().db());
        const qint64 id =
            insert(QStringLiteral("Insert into TDKMain (BillID,Total) values ('D1',400)"), {});
        return postLoanPayout(journal, {id, QStringLiteral("D1"), journal.PartyID, 400, {}, {}}) &&
               restOfSave() && tx.commit();
    }
    // Checks the state left after a rolled-back save: no loan, no journal line, and only the
    // opening movement with its balance of 1000.
    void expectOnlyTheOpeningBalance() {
        EXPECT_EQ(count(QStringLiteral("TDKMain")), 0);
        EXPECT_EQ(count(QStringLiteral("TXJDetail")), 0);
        EXPECT_EQ(readBankDetails(bank).size(), 1);
        EXPECT_EQ(readBankTotal(bank)->Total, 1000);
    }
    qint64 bank = 0;
    XJPostRecord journal;
};

TEST_F(PostingTransactionTest, CommittedSaveKeepsRecordAndPostings) {
    ASSERT_TRUE(saveLoan([] { return true; }));
    EXPECT_EQ(count(QStringLiteral("TDKMain")), 1);
    // The payout of 400 from the 1000 opening leaves 600. The journal line is keyed by MainID 1,
    // the first TDKMain row.
    EXPECT_EQ(readBankTotal(bank)->Total, 600);
    ASSERT_TRUE(readJournalLine(XJLoanPayout, 1).has_value());
    EXPECT_EQ(readJournalLine(XJLoanPayout, 1)->BillID, QStringLiteral("D1"));
}

TEST_F(PostingTransactionTest, FailedBusinessSaveLeavesNoLedgerRow) {
    EXPECT_FALSE(saveLoan([] {
        // Inserting into a column that does not exist fails, which stands for a business save that
        // goes wrong after the posting.
        return DM().db().exec(QStringLiteral("Insert into TDKYDDetail (NoSuchColumn) values (1)"));
    }));
    expectOnlyTheOpeningBalance();
}

TEST_F(PostingTransactionTest, FailedPostingRollsBackTheBusinessSave) {
    // A refusal on either ledger table must undo the loan row too. The trigger is dropped after
    // each pass so the next pass can create one under the same name.
    for (const char* table : {"TXJDetail", "TBankDetail"}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(DM().db().exec(QStringLiteral("Create Trigger refuse Before Insert On ") +
                                   QLatin1String(table) +
                                   QStringLiteral(" Begin Select Raise(Abort, 'x'); End")));
        EXPECT_FALSE(saveLoan([] { return true; }));
        expectOnlyTheOpeningBalance();
        ASSERT_TRUE(DM().db().exec(QStringLiteral("Drop Trigger refuse")));
    }
}

}  // namespace
}  // namespace kelvane::test
