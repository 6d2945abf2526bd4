/*
 * Exercises the loan collection features against a database: the due-date calendar, the collection
 * schedule and reminder list, the repayment details report and the follow-up notes kept on
 * schedule lines. Every test that uses DM() first creates a test::TempHome, then seeds borrowers
 * with addBorrower and loans with addLoan, which saves a whole contract through LoanStore. Query
 * results come back as GridRows and are compared one column at a time through column(). The
 * calendar layout test and the note history test call functions that take plain values, so they
 * need no database.
 */
#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "loans/collection_calendar.h"
#include "loans/collection_queries.h"
#include "loans/follow_up_notes.h"
#include "loans/loan_store.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Code is derived from the id, so id 2 gets "C2". The mobile text is stored as given, which lets a
// test seed a number that is not a mobile number.
void addBorrower(int id, const char* name, const char* mobile) {
    ASSERT_TRUE(DM().ExecASQL(
        QStringLiteral("Insert into TBuy (ID, Name, Code, Mobile) values (?, ?, ?, ?)"),
        {id, QString::fromUtf8(name), QStringLiteral("C%1").arg(id), QLatin1String(mobile)}));
}

// One schedule line to seed. By default nothing is repaid, the state is Unpaid and no repayment
// date is set, so {date, amount} describes an open line.
struct LineDue {
    QDate due;
    double payTotal;
    double ghTotal = 0;
    int ghStu = Unpaid;
    QDate repaidOn = {};
};

// A loan of the borrower with one line per entry (principal only).
qint64 addLoan(const char* billId, qint64 clientId, const QList<LineDue>& lines, int szStu = 0,
               int wasteStu = 0) {
    // Every seeded loan has CheckStu 1. The handler and the rates 10 and 5 feed the commission
    // columns checked in RepaymentDetails, and szStu and wasteStu let a test mark a loan doubtful,
    // dead or wasted.
    LoanContract c;
    c.loan.BillID = QLatin1String(billId);
    c.loan.ClientID = clientId;
    c.loan.CheckStu = 1;
    c.loan.SZStu = szStu;
    c.loan.WasteStu = wasteStu;
    c.loan.YWJB = QStringLiteral("张经办");
    c.loan.YWYRate = 10;
    c.loan.DLRRate = 5;
    int index = 0;
    for (const LineDue& s : lines) {
        LoanLine l;
        // Lines are numbered from 1 in the order given.
        l.SortIdx = ++index;
        l.YDDate = s.due;
        // Principal equals the total, so every seeded line is principal only.
        l.PayBJ = s.payTotal;
        l.PayTotal = s.payTotal;
        // The received amount is stored both as total and as interest received, so commissions
        // apply to the whole received amount.
        l.GHTotal = s.ghTotal;
        l.GHLX = s.ghTotal;
        l.GHStu = s.ghStu;
        // An invalid repaidOn leaves GHDate unset, as for a line never repaid.
        if (s.repaidOn.isValid())
            l.GHDate = s.repaidOn.startOfDay();
        c.lines << l;
    }
    QString error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void. The ID is read from the contract after save.
    EXPECT_TRUE(LoanStore(DM().db()).save(c, &error)) << error.toStdString();
    return c.loan.ID;
}

QStringList column(const GridRows& rows, const char* field) {
    QStringList values;
    // A field missing from the result gives an empty string per row, so a wrong column name fails
    // the comparison instead of indexing out of range.
    const qsizetype i = rows.fields.indexOf(QLatin1String(field));
    for (const QVariantList& row : rows.rows)
        values << (i < 0 ? QString() : row[i].toString());
    return values;
}

}  // namespace

// 1 February 2024 is a Thursday, weekday 4 counting Sunday as 0, so its column is 8. 1 March 2025
// is a Saturday, column 12, and its 31 days end in row 6. Today is the 3rd, so only days[2] is
// flagged.
TEST(CollectionCalendar, LaysOutMonthsOnTheirWeekdays) {
    struct Case {
        int year, month;
        int days;
        int firstColumn;  // 2 × weekday of the 1st, Sunday first
        int lastRow;
    };
    const Case cases[] = {
        {2024, 2, 29, 8, 5},   // leap February from a Thursday
        {2026, 2, 28, 0, 4},   // starts on a Sunday: column 0 of week 1
        {2025, 3, 31, 12, 6},  // 31 days from a Saturday reach week 6
    };
    for (const Case& c : cases) {
        const CalendarMonth m = layOutMonth(c.year, c.month, QDate(c.year, c.month, 3), {});
        ASSERT_EQ(m.days.size(), c.days) << c.year << "-" << c.month;
        EXPECT_EQ(m.days.first().row, 1);
        EXPECT_EQ(m.days.first().dayColumn, c.firstColumn);
        EXPECT_EQ(m.days.last().row, c.lastRow);
        EXPECT_EQ(m.days.last().date, QDate(c.year, c.month, c.days));
        EXPECT_TRUE(m.days[2].today);
        EXPECT_FALSE(m.days[1].today);
    }
}

TEST(CollectionCalendar, ShowsWhatIsLeftOnEachDayAndOffersTheWholeAmount) {
    test::TempHome home;
    addBorrower(1, "王芳", "13800000001");
    addBorrower(2, "李强", "13800000002");
    const QDate d(2024, 3, 5);
    // On 5 March, D1 owes 1000 with 400 repaid, leaving 600, and D2 owes 250. D3 and D4 fall on
    // the same day but are doubtful and wasted, so the day counts two customers.
    addLoan("D1", 1, {{d, 1000, 400, PartlyRepaid}, {d.addDays(1), 1000, 1000, Repaid}});
    addLoan("D2", 2, {{d, 250}});
    addLoan("D3", 2, {{d, 999}}, 1);     // doubtful
    addLoan("D4", 2, {{d, 999}}, 0, 1);  // wasted
    addLoan("D5", 2, {{QDate(2024, 4, 1), 999}});

    const CalendarMonth m =
        layOutMonth(2024, 3, QDate(2024, 3, 20), monthDueLines(DM().db(), QDate(2024, 3, 1)));
    const CalendarDay& day = m.days[4];
    ASSERT_EQ(day.date, d);
    EXPECT_EQ(day.dueText, QStringLiteral("需跟踪：2个顾客！\n◇王芳→600.00\n◇李强→250.00\n"));
    ASSERT_EQ(day.lines.size(), 2);
    // The menu caption shows the line's full amount, 1000.00, not the 600.00 still owed.
    EXPECT_EQ(dueLineMenuCaption(m.lines[day.lines[0]]), QStringLiteral("跟踪>>王芳→1000.00"));
    EXPECT_TRUE(m.days[5].dueText.isEmpty());  // the repaid line
    // Only D1's first line and D2's line remain. The repaid 6 March line, the doubtful and wasted
    // loans and D5 are all left out.
    EXPECT_EQ(m.lines.size(), 2);              // April's line is not March's
}

TEST(CollectionSchedule, ListsOpenLinesOfTheRangeNewestFirstWithTheirOverdueDays) {
    test::TempHome home;
    addBorrower(1, "王芳", "13800000001");
    addBorrower(2, "李_强", "13800000002");
    addLoan("D1", 1, {{QDate(2023, 12, 15), 100}, {QDate(2024, 3, 10), 200}});
    addLoan("D2", 2, {{QDate(2024, 3, 31), 300}, {QDate(2024, 3, 20), 50, 50, Repaid}});
    // State 2 keeps D3's open March line out of every result below.
    addLoan("D3", 2, {{QDate(2024, 3, 12), 999}}, 2);  // dead
    const QDate today(2024, 3, 15);

    CollectionFilter f;
    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    GridRows rows;
    ASSERT_TRUE(queryCollectionSchedule(DM().db(), f, today, rows));
    // Within March only open lines are listed, latest due date first: D2's 300 on the 31st, then
    // D1's 200 on the 10th. D2's repaid line is dropped.
    EXPECT_EQ(column(rows, "PayTotal"), (QStringList{"300", "200"}));
    // Overdue days run from the due date to today, the 15th: 15 − 10 = 5. A line not yet due shows
    // 0.
    EXPECT_EQ(column(rows, "YQDays"), (QStringList{"0", "5"}));
    EXPECT_EQ(column(rows, "Clientname"), (QStringList{"李_强", "王芳"}));

    f.includeOld = true;
    ASSERT_TRUE(queryCollectionSchedule(DM().db(), f, today, rows));
    EXPECT_EQ(column(rows, "PayTotal"), (QStringList{"300", "200", "100"}));
    // includeOld adds the December line from before the range: 16 days left in December, 31 in
    // January, 29 in leap February and 15 in March make 91.
    EXPECT_EQ(column(rows, "YQDays").last(), QStringLiteral("91"));

    // The name is matched as text: "_" is no wildcard.
    f.clientName = QStringLiteral("_");
    ASSERT_TRUE(queryCollectionSchedule(DM().db(), f, today, rows));
    EXPECT_EQ(column(rows, "Clientname"), (QStringList{"李_强"}));
}

TEST(CollectionSchedule, RemindsEachMobileNumberOnceWithAllItOwesUpToTheDayAfter) {
    test::TempHome home;
    addBorrower(1, "王芳", "13800000001");
    addBorrower(2, "王芳", "13900000009");  // same name: the first one's number is used
    addBorrower(3, "李强", "12345");        // not a mobile number
    addBorrower(4, "赵一", "15000000004");
    addLoan("D1", 1,
            {{QDate(2024, 3, 10), 100, 30, PartlyRepaid},
             {QDate(2024, 3, 11), 200},
             {QDate(2024, 3, 12), 400}});
    addLoan("D2", 1, {{QDate(2024, 3, 9), 1000, 1000, Repaid}, {QDate(2024, 3, 1), 5}});
    addLoan("D3", 3, {{QDate(2024, 3, 10), 100}});
    addLoan("D4", 4, {{QDate(2024, 3, 20), 80}});
    const QVector<ReminderRow> rows{
        {QStringLiteral("D1"), QStringLiteral("王芳"), QDate(2024, 3, 10)},
        {QStringLiteral("D3"), QStringLiteral("李强"), QDate(2024, 3, 10)},
        {QStringLiteral("D1"), QStringLiteral("王芳"), QDate(2024, 3, 12)},
        {QStringLiteral("D4"), QStringLiteral("赵一"), QDate(2024, 3, 20)},
    };
    // The first 王芳 row counts what is open up to the 11th: 100 − 30 = 70, plus 200 due on the
    // 11th, plus D2's open 5 from 1 March, gives 275. The 400 due on the 12th and D2's repaid line
    // are excluded. The second 王芳 row adds no line because her number is already listed, 李强 is
    // skipped for his number, and 赵一 owes 80.
    EXPECT_EQ(reminderRecipients(DM().db(), rows),
              (QStringList{QStringLiteral("13800000001\t王芳\t2024年03月10日\t275.00元"),
                           QStringLiteral("15000000004\t赵一\t2024年03月20日\t80.00元")}));
}

TEST(RepaymentDetails, ListsRepaymentsByStateWithTheirCommissions) {
    test::TempHome home;
    addBorrower(1, "王芳", "13800000001");
    // The third line is due in March but repaid on 2 April. No state below lists it, so the March
    // range is applied to the repayment date.
    addLoan("D1", 1,
            {{QDate(2024, 3, 1), 100, 100, Repaid, QDate(2024, 3, 2)},
             {QDate(2024, 3, 5), 100, 40, PartlyRepaid, QDate(2024, 3, 6)},
             {QDate(2024, 3, 9), 100, 100, Repaid, QDate(2024, 4, 2)}});
    RepaymentDetailsFilter f;
    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    const struct {
        int state;
        QStringList received;
    } cases[] = {{RepaymentDetailsFilter::FullyRepaid, {"100"}},
                 {RepaymentDetailsFilter::PartlyRepaid, {"40"}},
                 {RepaymentDetailsFilter::AnyRepaid, {"100", "40"}}};
    for (const auto& c : cases) {
        f.state = c.state;
        GridRows rows;
        ASSERT_TRUE(queryRepaymentDetails(DM().db(), f, rows));
        EXPECT_EQ(column(rows, "GHTotal"), c.received) << c.state;
    }
    GridRows rows;
    // The handler filter matches part of the name: "张" finds "张经办", while "李" finds nothing.
    f.handler = QStringLiteral("张");
    ASSERT_TRUE(queryRepaymentDetails(DM().db(), f, rows));
    EXPECT_EQ(column(rows, "YWTC"), (QStringList{"10", "4"}));  // interest received × 10 %
    // The agent share uses DLRRate 5: 100 gives 5 and 40 gives 2.
    EXPECT_EQ(column(rows, "DLTC"), (QStringList{"5", "2"}));
    EXPECT_EQ(column(rows, "YWJB").first(), QStringLiteral("张经办"));
    f.handler = QStringLiteral("李");
    ASSERT_TRUE(queryRepaymentDetails(DM().db(), f, rows));
    EXPECT_TRUE(rows.rows.isEmpty());
}

TEST(FollowUpNotes, PutsTheNewestNoteOnTopAndDropsTheOldestWhenFull) {
    const QDate day(2024, 3, 5);
    EXPECT_EQ(historyWithNote(QString(), day, QStringLiteral("电话未接")),
              QStringLiteral("24-03-05 电话未接"));
    const QString two =
        historyWithNote(QStringLiteral("24-03-05 电话未接"), day, QStringLiteral("已答应周五还款"));
    EXPECT_EQ(two, QStringLiteral("24-03-05 已答应周五还款\r\n24-03-05 电话未接"));

    QString history;
    // Forty notes on successive days overflow the capacity. The last is dated 5 March plus 39
    // days, 13 April, and sits first, while the oldest has been dropped.
    for (int i = 0; i < 40; ++i)
        history = historyWithNote(history, day.addDays(i), QStringLiteral("第%1次催款").arg(i));
    EXPECT_LE(history.size(), kNoteHistoryCapacity);
    EXPECT_TRUE(history.startsWith(QStringLiteral("24-04-13 第39次催款\r\n")));
    EXPECT_FALSE(history.contains(QStringLiteral("第0次")));
    // A note as long as the input allows still fits on its own.
    EXPECT_LE(historyWithNote(history, day, QString(kLongestNote, u'字')).size(),
              kNoteHistoryCapacity);
}

TEST(FollowUpNotes, StoresTheNoteOnTheLineAndShowsWhatIsOwed) {
    test::TempHome home;
    addBorrower(1, "王芳", "13800000001");
    addBorrower(2, "王芳", "13900000009");
    // The loan belongs to the second 王芳, yet the view below shows the first one's number.
    addLoan("D1", 2, {{QDate(2024, 3, 10), 100, 30, PartlyRepaid}});
    // Overwriting the amounts gives known dues: principal 80 − 30 = 50, interest 20 − 0 = 20, and
    // the extension amount is YCGHLX, 7.
    ASSERT_TRUE(DM().ExecASQL(
        QStringLiteral("Update TDKYDDetail set PayBJ=80, PayLX=20, GHBJ=30, GHLX=0, YCGHLX=7")));
    const qint64 line =
        DM().GetDataBySQL(QStringLiteral("Select ID from TDKYDDetail")).toLongLong();
    const FollowUpView before = followUpViewOf(DM().db(), line);
    EXPECT_EQ(before.borrower, QStringLiteral("王芳"));
    EXPECT_EQ(before.telephone, QStringLiteral("13800000001"));
    EXPECT_DOUBLE_EQ(before.principalDue, 50);
    EXPECT_DOUBLE_EQ(before.interestDue, 20);
    EXPECT_DOUBLE_EQ(before.extensionDue, 7);

    const QDateTime now(QDate(2024, 3, 12), QTime(10, 30));
    // The history read before is passed in, so the new note is put on top of it. The follow-up
    // time goes into RecentTZDate.
    ASSERT_TRUE(
        storeFollowUpNote(DM().db(), line, before.history, QStringLiteral("上门催收"), now));
    EXPECT_EQ(followUpViewOf(DM().db(), line).history, QStringLiteral("24-03-12 上门催收"));
    EXPECT_EQ(DM().GetDataBySQL(QStringLiteral("Select RecentTZDate from TDKYDDetail")),
              QStringLiteral("2024-03-12 10:30:00"));
}
