#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace kelvane {

class Database;

// "批量支付确认": marks chosen lines of the payment schedule paid in full, one
// after the other. Each line stands on its own: it is stored with its contract's
// totals in its own transaction, and what was confirmed before a stop stays
// confirmed. It takes no money in or out of the ledger (that is what the single
// confirmation in the financing editor is for) and keeps the lines' remarks.

inline const QString kBatchPaymentQuestion =
    QStringLiteral("您确认鼠标拖选选定的付款约定已经支付完毕吗？");
inline const QString kBatchPaymentStoreFailure = QStringLiteral("存储数据过程中出现错误！");

// A row of the payment schedule as the batch reads it.
struct ScheduledPayment {
    qint64 lineId = 0;
    qint64 contractId = 0;  // MainID
    QString billId;
    QString lender;
    QDate due;  // YDDate
};

// CheckPrevYD: the contract's unpaid lines agreed before `due`; -1 when it
// cannot be read.
int earlierUnpaidLines(Database& db, const QString& billId, const QDate& due);
QString earlierUnpaidMessage(const ScheduledPayment& row, int count);

struct BatchPaymentResult {
    int confirmed = 0;  // lines stored as paid
    QString stop;       // why the batch ended early, empty when it ran through
};

// Confirms the rows in order, each as paid in full at `now`. Stops at the first
// row with an earlier unpaid line of its contract, or at a database failure.
BatchPaymentResult confirmScheduledPayments(Database& db, const QVector<ScheduledPayment>& rows,
                                            const QDateTime& now);

}  // namespace kelvane
