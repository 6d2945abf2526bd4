/*
 * Turns a loan contract's data into the list of "[<name>]" placeholders and the texts that replace
 * them. Helpers build a person's number line and information block, and GetYDText writes one
 * repayment sentence per period of the schedule. contractPlaceholders collects the borrower,
 * co-borrowers, guarantors and lenders, appends the plain placeholders, and then appends the
 * chained ones. A chained placeholder gets one entry per value, and every entry but the last ends
 * with the placeholder again. Replacing the entries one after another in list order therefore
 * expands the chain into all of its values.
 */
#include "loans/contract_placeholders.h"

#include "frame/capitals.h"
#include "frame/number_format.h"

namespace kelvane {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Optional texts are stored as a single space when left empty.
QString shown(const QString& text) {
    return text == QLatin1String(" ") ? QString() : text;
}

QString amountText(double value) {
    return formatNumber(value, QStringLiteral("0.00"));
}

// A cent is the smallest amount that counts, so a sub-cent interest or principal drops its clause
// from the sentence.
bool counts(double amount) {
    return amount >= 0.01;
}

// One person as the information blocks and number lines name them.
struct Person {
    QString name;
    QString idNumber;
    QString phone;
    QString address;
    QString company;
};

QString numberLine(const Person& p) {
    // The name is used untrimmed here while the ID number is trimmed; infoBlock trims both.
    return p.name + QLatin1Char('\t') + QStringLiteral("身份证号：") + p.idNumber.trimmed();
}

QString infoBlock(const QString& title, const Person& p) {
    return title + p.name.trimmed() + kLineEnd + QStringLiteral("身份证号码：") +
           p.idNumber.trimmed() + kLineEnd + QStringLiteral("联系电话：") + shown(p.phone) +
           kLineEnd + QStringLiteral("现住址：") + shown(p.address) + kLineEnd +
           QStringLiteral("工作单位：") + shown(p.company);
}

Person personOf(const LoanParty& party) {
    return {party.Name, party.SFCode, party.Tele, party.Address, party.Company};
}

// Co-borrowers' names are trimmed in the name lists; guarantors' stay as typed.
QString listedName(const LoanParty& party) {
    return party.UType == 0 ? party.Name.trimmed() : party.Name;
}

void add(PlaceholderList& list, const char* name, const QString& value) {
    list.append({QStringLiteral("[<") + QString::fromUtf8(name) + QStringLiteral(">]"), value});
}

void addChain(PlaceholderList& list, const char* name, const QStringList& values,
              const QString& separator) {
    const QString placeholder =
        QStringLiteral("[<") + QString::fromUtf8(name) + QStringLiteral(">]");
    // A chain without values still clears its placeholder: a contract must not
    // go out with the bare placeholder in it.
    if (values.isEmpty()) {
        list.append({placeholder, QString()});
        return;
    }
    // Example: values A, B, C with separator "," give "A,[<x>]", then "B,[<x>]", then "C".
    // Replaced in turn, the text becomes "A,B,C".
    for (qsizetype i = 0; i < values.size(); ++i)
        list.append({placeholder, i + 1 < values.size() ? values.at(i) + separator + placeholder
                                                        : values.at(i)});
}

QString paymentBracket(double interest, double principal) {
    // 合计 is written only when principal counts. For example interest 50 with no principal gives
    // "(￥：50.00元)；", and interest 50 with principal 1000 gives "(合计￥：1050.00元)；".
    return QStringLiteral("(") + (counts(principal) ? QStringLiteral("合计") : QString()) +
           QStringLiteral("￥：") + amountText(interest + principal) + QStringLiteral("元)；");
}

QString periodSentence(const QDate& dueBy, const QDate& from, const QDate& to, double interest,
                       double principal) {
    QString s;
    // With no interest, the sentence begins directly with ";支付本金…" and has no date. With neither
    // amount, it is only the bracket.
    if (counts(interest))
        s += QStringLiteral("在") + contractDateText(dueBy) + QStringLiteral("前支付从") +
             contractDateText(from) + QStringLiteral("起至") + contractDateText(to) +
             QStringLiteral("止期间的利息人民币:") + AmountToCapitalsZheng(interest);
    if (counts(principal))
        s += QStringLiteral(";支付本金人民币:") + AmountToCapitalsZheng(principal);
    return s + paymentBracket(interest, principal);
}

}  // namespace

QString contractDateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy年M月d日"));
}

QStringList GetYDText(const QDate& loanDate, const QList<LoanLine>& lines) {
    QStringList sentences;
    if (lines.isEmpty())
        return sentences;
    if (lines.first().YDDate == loanDate) {
        // Each sentence pays, by its date, the interest of the period that starts
        // there together with that date's principal.
        QDate start = loanDate;
        double principal = lines.first().PayBJ;
        double interest = lines.first().PayLX;
        for (qsizetype k = 1; k < lines.size(); ++k) {
            const LoanLine& line = lines.at(k);
            sentences << periodSentence(start, start, line.YDDate, interest, principal);
            start = line.YDDate;
            principal = line.PayBJ;
            interest = line.PayLX;
        }
        // A schedule whose only line falls on the loan date yields no sentences.
        if (lines.size() > 1) {
            QString last = QStringLiteral("在") + contractDateText(start) + QStringLiteral("前");
            if (counts(interest))
                last += QStringLiteral("支付利息人民币:") + AmountToCapitalsZheng(interest);
            if (counts(principal))
                last += QStringLiteral("支付本金人民币:") + AmountToCapitalsZheng(principal);
            sentences << last + paymentBracket(interest, principal);
        }
        return sentences;
    }
    // Otherwise each line pays, by its own date, the interest from the previous line's date (the
    // loan date for the first line) up to its own date.
    QDate start = loanDate;
    for (const LoanLine& line : lines) {
        sentences << periodSentence(line.YDDate, start, line.YDDate, line.PayLX, line.PayBJ);
        start = line.YDDate;
    }
    return sentences;
}

PlaceholderList contractPlaceholders(const ContractDocumentInput& input) {
    const Loan& loan = input.contract.loan;
    const Parameters& para = input.params;
    const ContractBorrower& b = input.borrower;
    // The main borrower's phone is the mobile number taken from the borrower record.
    const Person borrower{b.name, b.idNumber, b.mobile, b.address, b.company};

    // The main borrower heads every name, number and block list and counts as a borrower; the
    // guarantor lists start empty.
    QStringList borrowerNames{b.name}, guarantorNames, everybodyNames{b.name};
    QStringList borrowerLines{numberLine(borrower)}, guarantorLines,
        everybodyLines{numberLine(borrower)};
    QStringList borrowerBlocks{infoBlock(QStringLiteral("借款人："), borrower)}, guarantorBlocks,
        everybodyBlocks{infoBlock(QStringLiteral("借款人（保证人）："), borrower)};
    // Every party joins the combined lists. UType 0 also joins the borrower lists, and any other
    // value joins the guarantor lists.
    for (const LoanParty& party : input.contract.parties) {
        const Person p = personOf(party);
        everybodyNames << listedName(party);
        everybodyLines << numberLine(p);
        everybodyBlocks << infoBlock(QStringLiteral("借款人（保证人）："), p);
        if (party.UType == 0) {
            borrowerNames << listedName(party);
            borrowerLines << numberLine(p);
            borrowerBlocks << infoBlock(QStringLiteral("借款人："), p);
        } else {
            guarantorNames << listedName(party);
            guarantorLines << numberLine(p);
            guarantorBlocks << infoBlock(QStringLiteral("担保人："), p);
        }
    }
    QStringList lenderSummaries, lenderBlocks;
    for (const OutsideLender& l : input.contract.lenders) {
        lenderSummaries << QStringLiteral("出借人：") + l.Name + QStringLiteral(" 证件号码：") +
                               l.SFCode + QStringLiteral(" 出借金额：") +
                               formatNumber(l.Total, QStringLiteral("0"));
        lenderBlocks << QStringLiteral("出借人：") + l.Name + kLineEnd +
                            QStringLiteral(" 证件号码：") + l.SFCode + kLineEnd +
                            QStringLiteral(" 联系电话：") + l.MobileCode + kLineEnd +
                            QStringLiteral(" 现住址：") + l.Address + kLineEnd +
                            QStringLiteral(" 工作单位：") + l.Company;
    }
    // With no lenders, the 第三方出借人 placeholders take the fields of a default-constructed
    // OutsideLender.
    const OutsideLender firstLender =
        input.contract.lenders.isEmpty() ? OutsideLender{} : input.contract.lenders.first();

    // For the custom unit the text is the step in days; for example StepSays 15 gives "15天". Other
    // types take their caption.
    const QString unit = loan.LLType == UnitCustom
                             ? QString::number(loan.StepSays) + QStringLiteral("天")
                             : rateUnitCaptions().value(loan.LLType);
    // ZJRate is a percentage of the loan total; for example 100000 at 1.5 gives 1500.00.
    const double fee = loan.Total * para.ZJRate / 100;

    PlaceholderList list;
    add(list, "贷款单号", loan.BillID);
    add(list, "单位名称", para.EntName);
    add(list, "单位证件号", para.SFCode);
    add(list, "法人代表", para.FRName);
    add(list, "单位联系地址", para.Address);
    add(list, "单位联系电话", para.Tele);
    add(list, "借款方姓名", b.name);
    add(list, "借款方身份证号", b.idNumber);
    add(list, "借款方营业执照号", b.idNumber);
    // The placeholder menu offers the borrower's employer, so it gets a value too.
    add(list, "借款方工作单位", shown(b.company));
    add(list, "借款用途", loan.UseFor);
    add(list, "借款金额", amountText(loan.Total));
    add(list, "借款金额大写", AmountToCapitalsZheng(loan.Total));
    add(list, "利率类别", unit);
    add(list, "利率", amountText(loan.LLRate));
    add(list, "逾期利率", amountText(loan.LLRateYQ));
    // Example: an overdue rate of 1.8 over a rate of 1.2 gives 0.60.
    add(list, "逾期加收利率", amountText(loan.LLRateYQ - loan.LLRate));
    add(list, "放款日期", contractDateText(loan.JDStart));
    add(list, "归还截止日期", contractDateText(loan.JDEnd));
    add(list, "当前日期", contractDateText(input.today));
    add(list, "抵押资产", loan.MortgageAssets);
    add(list, "第三方出借人姓名", firstLender.Name);
    add(list, "第三方出借人证件号码", firstLender.SFCode);
    add(list, "第三方出借人联系电话", firstLender.MobileCode);
    add(list, "第三方出借人地址", firstLender.Address);
    add(list, "第三方出借人工作单位", firstLender.Company);
    // These lists are joined into one text; an empty list simply gives empty text.
    add(list, "借款方姓名组合", borrowerNames.join(QLatin1Char(',')));
    add(list, "保证人姓名组合", guarantorNames.join(QLatin1Char(',')));
    add(list, "借款方姓名_证件组合", borrowerLines.join(kLineEnd));
    add(list, "保证人姓名_证件组合", guarantorLines.join(kLineEnd));
    add(list, "多户联保姓名_证件组合", everybodyLines.join(kLineEnd));
    add(list, "中介费率", amountText(para.ZJRate));
    add(list, "中介费", amountText(fee));
    add(list, "中介费大写", AmountToCapitalsZheng(fee));
    addChain(list, "多户联保姓名组合", everybodyNames, QStringLiteral(","));
    // The repayment terms count from the loan's start date JDStart, one chained entry per
    // sentence, separated by CR LF.
    addChain(list, "还贷约定", GetYDText(loan.JDStart, input.contract.lines), kLineEnd);
    addChain(list, "多户联保信息组合", everybodyBlocks, kLineEnd);
    addChain(list, "借款方信息组合", borrowerBlocks, kLineEnd);
    addChain(list, "保证人信息组合", guarantorBlocks, kLineEnd);
    addChain(list, "出借人证件资金组合", lenderSummaries, kLineEnd);
    addChain(list, "出借人信息组合", lenderBlocks, kLineEnd);
    return list;
}

}  // namespace kelvane
