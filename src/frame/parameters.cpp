/*
 * Maps the TPara settings row onto the Parameters struct through one static RowMapper keyed by ID.
 * After each read it derives the money display format. readParameters selects only the row with
 * the lowest ID. An empty table keeps the struct's defaults, and MoneyFormat is recomputed from
 * TotalGZ on every successful read.
 */
#include "frame/parameters.h"

#include "frame/row_mapper.h"

namespace kelvane {

namespace {

const RowMapper<Parameters>& parameterTable() {
    // Built once, on the first call, as a function-local static. MoneyFormat has no column because
    // it is derived rather than stored; ID is the key and appears only there.
    static const RowMapper<Parameters> t{
        QStringLiteral("TPara"), &Parameters::ID, {column("EntName", &Parameters::EntName),
                                                   column("SoftName", &Parameters::SoftName),
                                                   column("SFCode", &Parameters::SFCode),
                                                   column("FRName", &Parameters::FRName),
                                                   column("Address", &Parameters::Address),
                                                   column("Tele", &Parameters::Tele),
                                                   column("BillFormatD", &Parameters::BillFormatD),
                                                   column("BillFormatR", &Parameters::BillFormatR),
                                                   column("TQHintDays", &Parameters::TQHintDays),
                                                   column("YQLXCalc", &Parameters::YQLXCalc),
                                                   column("PreRec", &Parameters::PreRec),
                                                   column("UseXJBank", &Parameters::UseXJBank),
                                                   column("UseXJMX", &Parameters::UseXJMX),
                                                   column("JSDay1", &Parameters::JSDay1),
                                                   column("MonthLXType", &Parameters::MonthLXType),
                                                   column("TotalGZ", &Parameters::TotalGZ),
                                                   column("SWRLXStyle", &Parameters::SWRLXStyle),
                                                   column("TCRate", &Parameters::TCRate),
                                                   column("PZLeftStep", &Parameters::PZLeftStep),
                                                   column("ZJRate", &Parameters::ZJRate),
                                                   column("LogPass", &Parameters::LogPass)}};
    return t;
}

}  // namespace

QString moneyFormatFor(int totalGZ) {
    // Only the code 1 drops decimals; 0 and every other code keep two. This matches the dialog
    // list, where index 1 is the no-decimals entry.
    return totalGZ == 1 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
}

bool readParameters(Database& db, Parameters& parameters) {
    QList<Parameters> rows;
    if (!parameterTable().select(
            db, parameterTable().selectSql() + QStringLiteral(" Order by ID limit 1"), {}, rows))
        return false;
    // An empty result gives a freshly default-constructed struct, so the earlier contents are
    // replaced whenever the select succeeds.
    parameters = rows.isEmpty() ? Parameters() : rows.first();
    parameters.MoneyFormat = moneyFormatFor(parameters.TotalGZ);
    return true;
}

}  // namespace kelvane
