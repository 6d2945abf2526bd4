#include "frame/parameters.h"

namespace kelvane {

namespace {

QString textOf(const QVariantMap& row, const char* column) {
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

int intOf(const QVariantMap& row, const char* column) {
    return row.value(QLatin1String(column)).toInt();
}

double realOf(const QVariantMap& row, const char* column) {
    return row.value(QLatin1String(column)).toDouble();
}

}  // namespace

QString moneyFormatFor(int totalGZ) {
    return totalGZ == 1 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
}

Parameters Parameters::fromRow(const QVariantMap& row) {
    Parameters p;
    p.EntName = textOf(row, "EntName");
    p.SoftName = textOf(row, "SoftName");
    p.SFCode = textOf(row, "SFCode");
    p.FRName = textOf(row, "FRName");
    p.Address = textOf(row, "Address");
    p.Tele = textOf(row, "Tele");
    p.BillFormatD = textOf(row, "BillFormatD");
    p.BillFormatR = textOf(row, "BillFormatR");
    p.TQHintDays = intOf(row, "TQHintDays");
    p.YQLXCalc = intOf(row, "YQLXCalc");
    p.PreRec = intOf(row, "PreRec");
    p.UseXJBank = intOf(row, "UseXJBank");
    p.UseXJMX = intOf(row, "UseXJMX");
    p.JSDay1 = intOf(row, "JSDay1");
    p.MonthLXType = intOf(row, "MonthLXType");
    p.TotalGZ = intOf(row, "TotalGZ");
    p.SWRLXStyle = intOf(row, "SWRLXStyle");
    p.TCRate = realOf(row, "TCRate");
    p.PZLeftStep = intOf(row, "PZLeftStep");
    p.ZJRate = realOf(row, "ZJRate");
    p.LogPass = textOf(row, "LogPass");
    p.MoneyFormat = moneyFormatFor(p.TotalGZ);
    return p;
}

}  // namespace kelvane
