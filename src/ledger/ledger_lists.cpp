/*
 * Builds the SQL and grid columns of the ledger lists: account balances, postings of one account,
 * adjustments and journal lines. Each list pairs a query function with a column function, and the
 * field names in the columns must match the selected columns. The filtered lists build their where
 * clause by appending conditions and their parameters in the same order. Date ranges include the
 * start and exclude the day after the end, so the whole end day is covered.
 */
#include "ledger/ledger_lists.h"

#include "frame/like_pattern.h"

namespace kelvane {

namespace {

// A title filter for the name of a column containing what was typed.
void addContaining(const QString& condition, int uses, const QString& text, QString& where,
                   QVariantList& params) {
    // An empty text adds no condition, which leaves that filter off.
    if (text.isEmpty())
        return;
    where += condition;
    // One pattern is bound per placeholder, so uses must equal the number of ? marks in the
    // condition.
    for (int i = 0; i < uses; ++i)
        params << likeContaining(text);
}

// Money of a ledger list: wide enough for a business's whole balance.
GridColumn wideMoney(const char* field, const char* title, const char* sumFormat = nullptr) {
    GridColumn c = columns::money(field, title, sumFormat);
    // Only the width differs from the shared money column.
    c.width = 120;
    return c;
}

}  // namespace

bool queryAccountBalances(Database& db, GridRows& rows) {
    // Only enabled accounts that have a balance row are listed, because the inner join drops
    // accounts without one. Accounts with the same BankName are ordered by key.
    return queryGridRows(
        db,
        QStringLiteral("select T.*, B.BankName, B.BankNo, B.KHRName from TBankTotal T"
                       " join TBank B on B.ID=T.BankID where B.UseStu=0 order by B.BankName, B.ID"),
        {}, rows);
}

QVector<GridColumn> accountBalanceColumns() {
    using namespace columns;
    return {text("BankName", "开户行", 150), text("BankNo", "银行帐号", 160),
            text("KHRName", "开户人", 90), wideMoney("Total", "帐户金额", "0.00")};
}

bool queryAccountMovements(Database& db, qint64 bankId, const QDate& start, const QDate& end,
                           GridRows& rows) {
    // Parameters follow the placeholders: start, the day after end, then the account.
    return queryGridRows(db,
                         QStringLiteral("select * from TBankDetail where OcrTime>=? and OcrTime<?"
                                        " and BankID=? order by OcrTime desc, ID desc"),
                         {start, end.addDays(1), bankId}, rows);
}

QVector<GridColumn> accountMovementColumns() {
    using namespace columns;
    GridColumn moment = date("OcrTime", "发生时间", "yy-MM-dd HH:mm");
    moment.footer = FooterKind::Count;
    moment.footerFormat = QStringLiteral("合计0条");
    moment.width = 120;
    // The BillType titles are listed in code order starting from 0.
    return {
        moment,
        codes("BillType", "业务类别",
              {QStringLiteral("调帐"), QStringLiteral("外放贷款"), QStringLiteral("贷款归还"),
               QStringLiteral("融资收款"), QStringLiteral("融资付息"), QStringLiteral("撤消付息"),
               QStringLiteral("撤消回款"), QStringLiteral("贷单整撤"), QStringLiteral("融单整撤")}),
        text("BillID", "单号", 130),
        wideMoney("IncomeTotal", "收入"),
        wideMoney("OutTotal", "支出"),
        wideMoney("Total", "节余"),
        text("Desp", "备注", 200),
        text("YWJB", "业务经办", 80)};
}

AdjustmentFilter AdjustmentFilter::defaults(const QDate& today) {
    AdjustmentFilter f;
    // The default window is today and the 30 days before it, 31 days in all.
    f.start = today.addDays(-30);
    f.end = today;
    return f;
}

SqlStatement adjustmentListStatement(const AdjustmentFilter& f) {
    QString where;
    QVariantList params;
    if (f.byDate) {
        where += QStringLiteral(" and Z.OcrTime>=? and Z.OcrTime<?");
        params << f.start << f.end.addDays(1);
    }
    addContaining(QStringLiteral(" and Z.BillID like ? escape '\\'"), 1, f.billId, where, params);
    // The account filter matches the bank name or the number, so its text is bound twice.
    addContaining(QStringLiteral(" and Z.BankID in (select ID from TBank where BankName like ? "
                                 "escape '\\' or BankNo like ? escape '\\')"),
                  2, f.account, where, params);
    addContaining(QStringLiteral(" and Z.YWJB like ? escape '\\'"), 1, f.handler, where, params);
    // where 1=1 lets every optional condition begin with and. The left join keeps adjustments
    // whose account row is gone, with empty account columns.
    return {QStringLiteral("select Z.*, B.BankName, B.BankNo, B.KHRName from TBankTZ Z"
                           " left join TBank B on B.ID=Z.BankID where 1=1") +
                where + QStringLiteral(" order by Z.OcrTime desc, Z.ID desc"),
            params};
}

bool queryAdjustments(Database& db, const AdjustmentFilter& filter, GridRows& rows) {
    return queryGridRows(db, adjustmentListStatement(filter), rows);
}

QVector<GridColumn> adjustmentColumns() {
    using namespace columns;
    GridColumn bill = text("BillID", "调帐单号", 130);
    bill.footer = FooterKind::Count;
    bill.footerFormat = QStringLiteral("合计0条");
    return {bill,
            codes("TZType", "类别", {QStringLiteral("增加"), QStringLiteral("减少")}),
            date("OcrTime", "发生日期", "yyyy-MM-dd"),
            text("BankName", "开户行", 140),
            text("BankNo", "银行帐号", 150),
            text("KHRName", "开户人", 80),
            wideMoney("Total", "调帐金额", "0.00"),
            text("Desp", "备注", 200),
            text("YWJB", "经办人", 80)};
}

SqlStatement journalListStatement(const JournalFilter& f) {
    // The date range is always applied. Its placeholders come end first, then start, and the
    // parameter list follows that order.
    QString where = QStringLiteral(" and OcrTime<? and OcrTime>=?");
    QVariantList params{f.end.addDays(1), f.start};
    addContaining(QStringLiteral(" and (ClientName like ? escape '\\' or ProvName like ? "
                                 "escape '\\')"),
                  2, f.party, where, params);
    addContaining(QStringLiteral(" and BillID like ? escape '\\'"), 1, f.billId, where, params);
    return {QStringLiteral("select * from TXJDetail where 1=1") + where +
                QStringLiteral(" order by OcrTime desc, ID desc"),
            params};
}

bool queryJournal(Database& db, const JournalFilter& filter, GridRows& rows) {
    return queryGridRows(db, journalListStatement(filter), rows);
}

QVector<GridColumn> journalColumns() {
    using namespace columns;
    // The BillType titles follow journal types 0 to 3, the same order as the dialog's type combo;
    // SZType 0 is income and 1 is expense.
    return {text("BillID", "业务单号", 130),
            codes("BillType", "业务类型",
                  {QStringLiteral("外放贷款"), QStringLiteral("贷款归还"),
                   QStringLiteral("融资收款"), QStringLiteral("融资付息")}),
            codes("SZType", "收支方向", {QStringLiteral("收入"), QStringLiteral("支出")}),
            date("OcrTime", "发生日期", "yy-MM-dd"),
            text("ClientName", "借款人", 90),
            text("ProvName", "出借人", 90),
            wideMoney("SRTotal", "收入金额", "0.0"),
            wideMoney("ZCTotal", "支出金额", "0.0"),
            text("BankName", "我方银行|开户行", 120),
            text("BankNo", "我方银行|帐号", 140),
            text("BankKRH", "我方银行|开户人", 80),
            text("TgtBankName", "借款/出借人银行|开户行", 120),
            text("TgtBankNo", "借款/出借人银行|帐号", 140),
            text("TgtBankKRH", "借款/出借人银行|开户人", 80),
            text("Desp", "备注", 200)};
}

}  // namespace kelvane
