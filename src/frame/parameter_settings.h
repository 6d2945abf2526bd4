#pragma once

#include <QString>

namespace kelvane {

// The settings row (TPara) and the two text templates as the parameters dialog
// shows them: texts of its fields and positions of its lists (-1: none selected).
struct ParaSetFields {
    QString EntName;
    QString SoftName;
    QString SFCode;
    QString FRName;
    QString Address;
    QString Tele;
    QString BillFormatD;
    QString BillFormatR;
    QString TQHintDays;
    QString TCRate;
    QString PZLeftStep;
    QString ZJRate;  // "0.00"
    int YQLXCalc = 0;
    int PreRec = 0;
    int UseXJBank = 0;
    int UseXJMX = 0;
    int JSDay1 = 0;
    int MonthLXType = 0;
    int TotalGZ = 0;
    int SWRLXStyle = 0;
    QString smsText;
    QString iouText;
};

// Reads the settings row and the templates.
ParaSetFields readParaSetFields();

enum class ParaSetSave { Saved, BadCommissionRate, StoreError };

// Stores the fields into the settings row and the templates, then reopens dsPara.
// An empty display name is stored as a single space, the company name trimmed,
// empty or non-numeric number fields as 0; a commission rate that is not a number
// from 0 to 999 is refused and nothing is stored.
ParaSetSave saveParaSetFields(const ParaSetFields& fields);

}  // namespace kelvane
