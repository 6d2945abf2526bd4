/*
 * Confirms chosen schedule rows one by one. For each row it first counts earlier unpaid lines of
 * the same bill. If there are none, it reloads the whole contract through FinancingStore, pays the
 * matching line in full, recomputes the contract totals and saves. The batch stops at the first
 * blocked row or failure. The result carries the count confirmed so far and the reason for
 * stopping.
 */
#include "financing/batch_payment.h"

#include "financing/financing_operations.h"
#include "financing/financing_store.h"
#include "frame/database.h"

namespace kelvane {

// Only lines with GHStu 0 and an agreed date before `due` are counted. A query that returns no row
// counts as 0.
int earlierUnpaidLines(Database& db, const QString& billId, const QDate& due) {
    QueryResult r;
    if (!db.select(QStringLiteral(
                       "Select Count(*) from TRZDetail where BillID=? and GHStu=0 and YDDate<?"),
                   {billId, due}, r))
        return -1;
    return r.rows.isEmpty() ? 0 : r.rows[0][0].toInt();
}

// Example: "单号：R001,顾客：张三 在2024-03-01 之前，还有2笔利息未支付！".
QString earlierUnpaidMessage(const ScheduledPayment& row, int count) {
    return QStringLiteral("单号：") + row.billId + QStringLiteral(",顾客：") + row.lender +
           QStringLiteral(" 在") + row.due.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" 之前，还有") + QString::number(count) +
           QStringLiteral("笔利息未支付！");
}

namespace {

enum class Confirmed { Stored, AlreadyPaid, Failed };

Confirmed confirmLine(FinancingStore& store, const ScheduledPayment& row, const QDateTime& now) {
    // The contract is loaded again for each row, so lines saved earlier in the same batch count as
    // paid.
    std::optional<FinancingContract> contract = store.load(row.contractId);
    if (!contract)
        return Confirmed::Failed;
    for (FinancingLine& line : contract->lines) {
        if (line.ID != row.lineId)
            continue;
        // A line paid since the list was read is left as it is.
        if (line.GHStu != Unpaid)
            return Confirmed::AlreadyPaid;
        // The line is paid and stamped first and the totals are recomputed after that. Only then
        // does the saved contract's total include this line.
        payLineInFull(line);
        line.GHDate = now;
        applyFinancingTotals(*contract);
        return store.save(*contract) ? Confirmed::Stored : Confirmed::Failed;
    }
    // A row whose line is not in the contract is skipped like a paid line, neither counted nor
    // stopping the batch.
    return Confirmed::AlreadyPaid;
}

}  // namespace

BatchPaymentResult confirmScheduledPayments(Database& db, const QVector<ScheduledPayment>& rows,
                                            const QDateTime& now) {
    BatchPaymentResult result;
    FinancingStore store(db);
    for (const ScheduledPayment& row : rows) {
        // The check runs before each confirmation, so rows of one bill must come earliest first.
        // With January then February, January is paid before February is checked, which then finds
        // 0. In the reverse order the batch stops at February, with 1 earlier unpaid line.
        const int earlier = earlierUnpaidLines(db, row.billId, row.due);
        if (earlier < 0) {
            result.stop = kBatchPaymentStoreFailure;
            return result;
        }
        if (earlier > 0) {
            result.stop = earlierUnpaidMessage(row, earlier);
            return result;
        }
        switch (confirmLine(store, row, now)) {
            case Confirmed::Stored:
                ++result.confirmed;
                break;
            case Confirmed::AlreadyPaid:
                // A line already paid neither counts nor stops the batch.
                break;
            case Confirmed::Failed:
                result.stop = kBatchPaymentStoreFailure;
                return result;
        }
    }
    return result;
}

}  // namespace kelvane
