#pragma once

#include <QString>

namespace kelvane {

// The in-memory copy of the installation's settings row (TPara).
struct Parameters {
    qint64 ID = 0;
    QString EntName;
    QString SoftName = QStringLiteral("民间借贷管理软件");
    QString SFCode;
    QString FRName;
    QString Address;
    QString Tele;
    QString BillFormatD = QStringLiteral("D[YYYY][MM][DD][IIII]");
    QString BillFormatR = QStringLiteral("R[YYYY][MM][DD][IIII]");
    int TQHintDays = 10;
    int YQLXCalc = 0;
    int PreRec = 0;
    int UseXJBank = 0;
    int UseXJMX = 0;
    int JSDay1 = 0;
    int MonthLXType = 0;
    int TotalGZ = 0;
    int SWRLXStyle = 0;
    double TCRate = 0;
    int PZLeftStep = 0;
    double ZJRate = 0;
    QString LogPass;
    // Display format of money columns, derived from TotalGZ at every load.
    QString MoneyFormat = QStringLiteral("0.00");
};

class Database;

// The one reader of the TPara row, in one statement: text null = empty, integers
// and rates null = 0; without a row the defaults above stay. False on a
// database error (parameters left as they were).
bool readParameters(Database& db, Parameters& parameters);

// "#,##0" when TotalGZ is 1, else "#,##0.00".
QString moneyFormatFor(int totalGZ);

}  // namespace kelvane
