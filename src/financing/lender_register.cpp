/*
 * Queries and changes on the TProvider lender table for the lender screens. It also holds the
 * checks run before deleting a lender class or a lender, and builds the data for the
 * identity-document print. Each function takes the Database to work on and keeps no state.
 */
#include "financing/lender_register.h"

#include "frame/database.h"
#include "frame/like_pattern.h"

namespace kelvane {

bool queryLenders(Database& db, const QString& classCode, const QString& nameFilter,
                  GridRows& rows) {
    // The statement ends in "where 1=1", so each filter can be appended as " and ..." whether or
    // not an earlier one was. params follow the placeholders in order: with class "01" and a
    // filter they hold "01", then the same containing pattern twice, once for the name and once
    // for the short code.
    QString where;
    QVariantList params;
    if (!classCode.isEmpty()) {
        where += QStringLiteral(" and TypeCode=?");
        params << classCode;
    }
    if (!nameFilter.isEmpty()) {
        where +=
            QStringLiteral(" and (ClientName like ? escape '\\' Or ClientCode like ? escape '\\')");
        params << likeContaining(nameFilter) << likeContaining(nameFilter);
    }
    return queryGridRows(db,
                         QStringLiteral("Select TProvider.*, case Sex when 0 then '男' when 1 "
                                        "then '女' when 2 then '组织' else '' end as SexName from "
                                        "TProvider where 1=1") +
                             where + QStringLiteral(" Order by ClientCode"),
                         params, rows);
}

QVector<GridColumn> lenderColumns() {
    using namespace columns;
    return {text("ClientName", "出借人名称", 110),
            text("HYCode", "会员编号"),
            text("ClientCode", "简码"),
            text("Tele", "电话", 100),
            text("MobileCode", "手机号", 100),
            text("ZJCode", "身份证号", 140),
            text("Bank", "开户银行", 110),
            text("KHR", "开户人"),
            text("BankNo", "银行帐号", 150),
            text("TaxCode", "税号"),
            text("Address", "联系地址", 150),
            text("Company", "工作单位", 110),
            text("EMail", "电子邮件"),
            text("HomePage", "主页"),
            text("Fax", "传真"),
            text("PostCode", "邮政编码"),
            text("Desp", "备注", 120)};
}

QString lenderClassDeleteRefusal(Database& db, const QString& classCode) {
    Statement st(db, QStringLiteral("Select count(*) from TProvider where TypeCode=?"),
                 {classCode});
    // A failed count is returned as a refusal, so a class is never deleted without a good check.
    // Only lenders whose TypeCode equals the code exactly are counted.
    if (!st.next())
        return QStringLiteral("删除数据发生错误，可能该分类已经被使用。");
    return st.integer(0) > 0 ? QStringLiteral("选定分类下有出借人资料，不能删除！") : QString();
}

QString checkLender(const Lender& lender) {
    // A name of spaces alone counts as empty.
    if (lender.ClientName.trimmed().isEmpty())
        return QStringLiteral("拆借人名称必须输入！");
    return QString();
}

QString lenderDeleteRefusal(Database& db, qint64 lenderId) {
    Statement used(db, QStringLiteral("Select count(*) from TRZMain where ClientID=?"), {lenderId});
    // As with classes, a failed count refuses the deletion.
    if (!used.next())
        return kLenderDeleteFailed;
    if (used.integer(0) > 0)
        return QStringLiteral("该融资人已经有帐务数据产生，不能直接删除，您只能修改该融资人的名称");
    return QString();
}

bool deleteLender(Database& db, qint64 lenderId) {
    return db.exec(QStringLiteral("Delete from TProvider where ID=?"), {lenderId});
}

OutsideLender outsideLenderOf(const Lender& lender) {
    OutsideLender o;
    o.ProvID = lender.ID;
    o.Name = lender.ClientName;
    o.SFCode = lender.ZJCode;
    o.Tele = lender.Tele;
    o.MobileCode = lender.MobileCode;
    o.Address = lender.Address;
    o.Company = lender.Company;
    return o;
}

bool moveLender(Database& db, qint64 lenderId, const QString& classCode) {
    return db.exec(QStringLiteral("Update TProvider set TypeCode=? where ID=?"),
                   {classCode, lenderId});
}

// The TPara row goes into the report values under names prefixed "TPara.", and the lender rows
// become the report lines unchanged. A failed TPara read gives nullopt with the error set by
// select.
std::optional<ReportData> lenderIdentityReport(Database& db, const QList<QVariantMap>& lenders,
                                               QString* error) {
    QueryResult para;
    if (!db.select(QStringLiteral("Select * from TPara"), {}, para, error))
        return std::nullopt;
    ReportData data;
    addReportRow(para, QStringLiteral("TPara."), data.values);
    data.lines = lenders;
    return data;
}

}  // namespace kelvane
