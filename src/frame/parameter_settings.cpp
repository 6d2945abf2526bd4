/*
 * Converts between the TPara settings row plus the two template files and the text-and-index form
 * that the parameters dialog edits. readParaSetFields reads through readParameters, so a failed
 * read leaves the row fields empty, while the templates still load. saveParaSetFields checks the
 * commission rate, writes the row with one UPDATE, writes both templates, then closes and reopens
 * dsPara.
 */
#include "frame/parameter_settings.h"

#include "frame/data_module.h"
#include "frame/message_templates.h"
#include "frame/number_format.h"
#include "frame/parameters.h"
#include "frame/text_utils.h"

namespace kelvane {

namespace {

// A masked number field: its normalised text, 0 when that is not a number.
double maskedNumber(const QString& text) {
    bool ok = false;
    const double value = NormalizeNumberText(text).toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace

ParaSetFields readParaSetFields() {
    ParaSetFields f;
    Parameters p;
    if (readParameters(DM().db(), p)) {
        f.EntName = p.EntName;
        f.SoftName = p.SoftName;
        f.SFCode = p.SFCode;
        f.FRName = p.FRName;
        f.Address = p.Address;
        f.Tele = p.Tele;
        f.BillFormatD = p.BillFormatD;
        f.BillFormatR = p.BillFormatR;
        f.TQHintDays = QString::number(p.TQHintDays);
        // A rate shows as typed: 12, not 12.0.
        f.TCRate = QString::number(p.TCRate, 'g', 15);
        f.PZLeftStep = QString::number(p.PZLeftStep);
        // ZJRate is shown with two decimals, so 1.5 appears as "1.50".
        f.ZJRate = formatNumber(p.ZJRate, QStringLiteral("0.00"));
        f.YQLXCalc = p.YQLXCalc;
        f.UseXJBank = p.UseXJBank;
        f.JSDay1 = p.JSDay1;
        f.UseXJMX = p.UseXJMX;
        f.MonthLXType = p.MonthLXType;
        f.TotalGZ = p.TotalGZ;
        f.SWRLXStyle = p.SWRLXStyle;
        f.PreRec = p.PreRec;
    }
    f.smsText = loadSmsTemplate();
    f.iouText = loadIouTemplate();
    return f;
}

ParaSetSave saveParaSetFields(const ParaSetFields& f) {
    // A blank rate counts as "0". "12" passes, while "1000" or "abc" return before anything is
    // written.
    const QString tc = f.TCRate.trimmed().isEmpty() ? QStringLiteral("0") : f.TCRate.trimmed();
    bool tcOk = false;
    const double tcRate = tc.toDouble(&tcOk);
    if (!tcOk || tcRate < 0 || tcRate > 999)
        return ParaSetSave::BadCommissionRate;

    // The statement has no WHERE clause, so it sets these columns on every TPara row.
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
    // The checks short-circuit: a failed UPDATE skips both file writes, and a failed reminder
    // write skips the IOU write. The row may already be stored when a template write fails.
    if (!stored || !saveSmsTemplate(f.smsText) || !saveIouTemplate(f.iouText))
        return ParaSetSave::StoreError;
    // dsPara is reopened only after all three writes have succeeded.
    DM().closePara();
    DM().openPara();
    return ParaSetSave::Saved;
}

}  // namespace kelvane
