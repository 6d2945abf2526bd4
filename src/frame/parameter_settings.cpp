#include "frame/parameter_settings.h"

#include "frame/data_module.h"
#include "frame/message_templates.h"
#include "frame/number_format.h"
#include "frame/text_utils.h"

namespace kelvane {

namespace {

QString column(const char* name) {
    return DM().GetDataBySQL(QStringLiteral("Select %1 from TPara").arg(QLatin1String(name)));
}

int code(const char* name) {
    const QString text = column(name);
    return text.isEmpty() ? 0 : text.toInt();
}

// A masked number field: its normalised text, 0 when that is not a number.
double maskedNumber(const QString& text) {
    bool ok = false;
    const double value = NormalizeNumberText(text).toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace

ParaSetFields readParaSetFields() {
    ParaSetFields f;
    f.EntName = column("EntName");
    f.SoftName = column("SoftName");
    f.SFCode = column("SFCode");
    f.FRName = column("FRName");
    f.Address = column("Address");
    f.Tele = column("Tele");
    f.BillFormatD = column("BillFormatD");
    f.BillFormatR = column("BillFormatR");
    f.TQHintDays = column("TQHintDays");
    // A rate column reads back as "12.0"; the field shows "12".
    const QString tc = column("TCRate");
    f.TCRate = tc.isEmpty() ? tc : QString::number(tc.toDouble(), 'g', 15);
    f.PZLeftStep = column("PZLeftStep");
    const QString zj = column("ZJRate");
    f.ZJRate = formatNumber(zj.isEmpty() ? 0 : zj.toDouble(), QStringLiteral("0.00"));
    f.YQLXCalc = code("YQLXCalc");
    f.UseXJBank = code("UseXJBank");
    f.JSDay1 = code("JSDay1");
    f.UseXJMX = code("UseXJMX");
    f.MonthLXType = code("MonthLXType");
    f.TotalGZ = code("TotalGZ");
    f.SWRLXStyle = code("SWRLXStyle");
    f.PreRec = code("PreRec");
    f.smsText = loadSmsTemplate();
    f.iouText = loadIouTemplate();
    return f;
}

ParaSetSave saveParaSetFields(const ParaSetFields& f) {
    const QString tc = f.TCRate.trimmed().isEmpty() ? QStringLiteral("0") : f.TCRate.trimmed();
    bool tcOk = false;
    const double tcRate = tc.toDouble(&tcOk);
    if (!tcOk || tcRate < 0 || tcRate > 999)
        return ParaSetSave::BadCommissionRate;

    const bool stored = DM().ExecASQL(
        QStringLiteral("Update TPara Set EntName=?,SoftName=?,SFCode=?,FRName=?,Address=?,"
                       "Tele=?,BillFormatD=?,BillFormatR=?,TQHintDays=?,YQLXCalc=?,PreRec=?,"
                       "UseXJBank=?,UseXJMX=?,JSDay1=?,MonthLXType=?,TotalGZ=?,SWRLXStyle=?,"
                       "TCRate=?,PZLeftStep=?,ZJRate=?"),
        {f.EntName.trimmed(),
         f.SoftName.isEmpty() ? QStringLiteral(" ") : f.SoftName,
         f.SFCode,
         f.FRName,
         f.Address,
         f.Tele,
         f.BillFormatD,
         f.BillFormatR,
         qint64(maskedNumber(f.TQHintDays)),
         f.YQLXCalc,
         f.PreRec,
         f.UseXJBank,
         f.UseXJMX,
         f.JSDay1,
         f.MonthLXType,
         f.TotalGZ,
         f.SWRLXStyle,
         tcRate,
         qint64(maskedNumber(f.PZLeftStep)),
         maskedNumber(f.ZJRate)});
    if (!stored || !saveSmsTemplate(f.smsText) || !saveIouTemplate(f.iouText))
        return ParaSetSave::StoreError;
    DM().closePara();
    DM().openPara();
    return ParaSetSave::Saved;
}

}  // namespace kelvane
