/*
 * Builds the modal settings dialog: a grid of line edits and lists for the TPara fields, beside
 * two template editors with placeholder buttons. The constructor fills the controls from
 * readParaSetFields. On Save, fields() collects the texts and list indices into a ParaSetFields,
 * and saveParaSetFields stores them; the dialog closes only on success. A list's position is the
 * code that gets stored, so the order of each list's entries fixes what a stored value means. Both
 * template editors are held within kTemplateMaxLength, and the reminder editor ignores Enter.
 */
#include "frame/parameters_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

#include "frame/message_templates.h"
#include "frame/open_with_notice.h"
#include "frame/parameter_settings.h"
#include "frame/process_state.h"
#include "frame/prompt_service.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// The parameter help page on the maker's web site.
const char kHelpPage[] = "https://www.kelvane.cn/LDImage/ExdB_ParaDesp.htm";

// The edit is parented to the dialog, so it is destroyed with it.
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& pattern) {
    QLineEdit* edit = lineEdit(parent, name);
    // The validator is parented to the edit and destroyed with it. Every pattern used here lets
    // the field be empty.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& entries) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(entries);
    // A new list starts on entry 0 until showFields selects the stored code.
    combo->setCurrentIndex(0);
    return combo;
}

// Selects the entry at a stored code; a code with no entry leaves no selection.
void select(QComboBox* combo, int code) {
    // A stored 5 in a two-entry list gives index -1. fields() then reads that back as -1, and a
    // save writes -1.
    combo->setCurrentIndex(code >= 0 && code < combo->count() ? code : -1);
}

QPlainTextEdit* templateEdit(QWidget* parent, const char* name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Typing and pasting stop at the template's length limit.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        if (text.size() <= kTemplateMaxLength)
            return;
        QTextCursor cursor = edit->textCursor();
        // setPlainText puts the caret at the start, so its old position is kept, capped at the
        // limit. Pasting 300 characters that leave the caret at 300 ends with 280 characters and
        // the caret at 280.
        const int position = std::min(cursor.position(), kTemplateMaxLength);
        // setPlainText fires textChanged again, but the shortened text is within the limit, so the
        // nested call returns at once.
        edit->setPlainText(text.left(kTemplateMaxLength));
        cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    });
    return edit;
}

}  // namespace

TfrmParaSet::TfrmParaSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmParaSet"));
    setWindowTitle(QStringLiteral("系统参数设置"));
    applyProgramFont(this);

    // Allows up to three digits or nothing, so a sign, a dot or a fourth digit cannot be typed.
    const QString threeDigits = QStringLiteral("\\d{0,3}");
    EditEntName = lineEdit(this, "EditEntName");
    EditSoftName = lineEdit(this, "EditSoftName");
    EditSFCode = lineEdit(this, "EditSFCode");
    EditFRName = lineEdit(this, "EditFRName");
    EditAddress = lineEdit(this, "EditAddress");
    EditTele = lineEdit(this, "EditTele");
    EditBillFormatD = lineEdit(this, "EditBillFormatD");
    EditBillFormatR = lineEdit(this, "EditBillFormatR");
    EditTQHIntDays = numberEdit(this, "EditTQHIntDays", threeDigits);
    // Three whole digits keep the commission rate at most 999, which is the upper bound that the
    // save check enforces.
    EditTCRate = numberEdit(this, "EditTCRate", threeDigits);
    EditPZLeftStep = numberEdit(this, "EditPZLeftStep", threeDigits);
    // Allows at most two digits on each side of an optional dot, as in "12.34" or "5.".
    EditZJRate = numberEdit(this, "EditZJRate", QStringLiteral("\\d{0,2}(\\.\\d{0,2})?"));

    // The entry order is the stored code: the first entry saves as 0, the third as 2.
    cmbYQLXCalc = list(this, "cmbYQLXCalc",
                       {QStringLiteral("逾期利息不纳入本金计息，仅按逾期利率计算逾期手续费-标准"),
                        QStringLiteral("利息纳入本金开始计算利息--不推荐"),
                        QStringLiteral("只当期应还本金自动按本单利率计算利息--常用/推荐")});
    cmbPreRec = list(
        this, "cmbPreRec",
        {QStringLiteral("不启用-拆借/借款立即生效"), QStringLiteral("启用-拆借/借款需审核才生效")});
    cmbUseXJBank =
        list(this, "cmbUseXJBank",
             {QStringLiteral("不启用"),
              QStringLiteral("启用-当融资/放贷/还款/付款 有发生的时候 ，需要指定发生银行")});
    cmbUseXJMX = list(this, "cmbUseXJMX",
                      {QStringLiteral("不启用"),
                       QStringLiteral("启用-当有资金变动发生时，自动生成往来变化明细，方便对帐")});
    QStringList days;
    // The day list runs from 0 to 28, so each index equals its day number.
    for (int d = 0; d <= 28; ++d)
        days << QString::number(d);
    cmbJSDay1 = list(this, "cmbJSDay1", days);
    cmbMonthLXType = list(this, "cmbMonthLXType",
                          {QStringLiteral("不论天数，直接按月(周期)利率计算利息"),
                           QStringLiteral("按实际天数，天数/30天*月利息(等额本息除外)")});
    cmbTotalGZ =
        list(this, "cmbTotalGZ", {QStringLiteral("保留2位小数"), QStringLiteral("不保留小数")});
    cmbSWRLXStyle =
        list(this, "cmbSWRLXStyle",
             {QStringLiteral("首日计息，尾日不计息"), QStringLiteral("首日计息，尾日也计息")});

    MemoSMS = templateEdit(this, "MemoSMS");
    // Only the reminder editor is filtered, so the IOU editor still takes Enter as a line break.
    MemoSMS->installEventFilter(this);
    MemoJT = templateEdit(this, "MemoJT");
    // The IOU editor always shows its scroll bar.
    MemoJT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Settings: label, control, unit or hint.
    auto* grid = new QGridLayout;
    int row = 0;
    // Returns the label so a caller can hide it along with its control.
    auto addRow = [&](const QString& label, QWidget* control, const QString& unit = QString()) {
        auto* l = new QLabel(label, this);
        grid->addWidget(l, row, 0);
        grid->addWidget(control, row, 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, this), row, 2);
        ++row;
        return l;
    };
    addRow(QStringLiteral("公司/贷款方名称"), EditEntName);
    addRow(QStringLiteral("软件显示名称"), EditSoftName);
    addRow(QStringLiteral("证件号码"), EditSFCode);
    addRow(QStringLiteral("法人代表"), EditFRName);
    addRow(QStringLiteral("联系地址"), EditAddress);
    addRow(QStringLiteral("联系电话"), EditTele);
    addRow(QStringLiteral("借款单号格式"), EditBillFormatD);
    addRow(QStringLiteral("拆借单号格式"), EditBillFormatR);
    addRow(QStringLiteral("催款提前提醒天数"), EditTQHIntDays, QStringLiteral("天"));
    addRow(QStringLiteral("延期利息计算方式"), cmbYQLXCalc);
    addRow(QStringLiteral("拆借预登记"), cmbPreRec);
    addRow(QStringLiteral("现金银行自动记帐"), cmbUseXJBank);
    addRow(QStringLiteral("往来对帐自动生成"), cmbUseXJMX);
    addRow(QStringLiteral("月支付结算日"), cmbJSDay1, QStringLiteral("仅针对融资分期付息"));
    addRow(QStringLiteral("周期利息计算"), cmbMonthLXType);
    addRow(QStringLiteral("每期金额4舍5入"), cmbTotalGZ);
    // Carried through unchanged; nothing uses it.
    QLabel* swrLabel = addRow(QStringLiteral("首尾计息规则"), cmbSWRLXStyle);
    // Hidden rows still round-trip: showFields selects the stored code and fields() reads it back
    // unchanged.
    swrLabel->hide();
    cmbSWRLXStyle->hide();
    addRow(QStringLiteral("提成比例"), EditTCRate, QStringLiteral("%"));
    addRow(QStringLiteral("凭证打印左边距"), EditPZLeftStep, QStringLiteral("毫米"));
    addRow(QStringLiteral("中介费率"), EditZJRate, QStringLiteral("%"));

    auto placeholderButton = [this](QPlainTextEdit* target, const QString& caption,
                                    const QString& placeholder, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Not auto-default, so a focused placeholder button does not take Enter away from Save.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, target, placeholder] { insertPlaceholder(target, placeholder); });
        return b;
    };
    auto* smsBox = new QGroupBox(QStringLiteral("催款短信内容"), this);
    auto* smsLayout = new QVBoxLayout(smsBox);
    smsLayout->addWidget(MemoSMS);
    auto* smsButtons = new QHBoxLayout;
    const QString smsCaptions[] = {QStringLiteral("插入顾客名称"), QStringLiteral("插入约定日期"),
                                   QStringLiteral("还贷金额")};
    const QString smsPlaceholders[] = {QStringLiteral("[顾客名称]"), QStringLiteral("[约定日期]"),
                                       QStringLiteral("[还贷金额]")};
    // The caption and placeholder arrays pair by index, and the buttons are named cmdSMSInsert1 to
    // cmdSMSInsert3.
    for (int i = 0; i < 3; ++i)
        smsButtons->addWidget(placeholderButton(MemoSMS, smsCaptions[i], smsPlaceholders[i],
                                                QStringLiteral("cmdSMSInsert%1").arg(i + 1)));
    smsLayout->addLayout(smsButtons);

    auto* jtBox = new QGroupBox(QStringLiteral("融资文本借条格式"), this);
    auto* jtLayout = new QHBoxLayout(jtBox);
    jtLayout->addWidget(MemoJT);
    auto* jtButtons = new QVBoxLayout;
    const QString jtCaptions[] = {QStringLiteral("出借人"),       QStringLiteral("截止日期"),
                                  QStringLiteral("借款金额"),     QStringLiteral("还款总额"),
                                  QStringLiteral("借款金额大写"), QStringLiteral("利率类别"),
                                  QStringLiteral("利率"),         QStringLiteral("借款日期")};
    for (int i = 0; i < 8; ++i)
        jtButtons->addWidget(placeholderButton(MemoJT, jtCaptions[i], u'[' + jtCaptions[i] + u']',
                                               QStringLiteral("cmdJTInsert%1").arg(i + 1)));
    jtLayout->addLayout(jtButtons);

    auto* cmdSH = new QPushButton(QStringLiteral("保存(&S)"), this);
    cmdSH->setObjectName(QStringLiteral("cmdSH"));
    cmdSH->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdSH, &QPushButton::clicked, this, &TfrmParaSet::cmdSHClick);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    // The help button is created only when the edition is 0.
    if (state().edition == 0) {
        auto* cmdHelp = new QPushButton(QStringLiteral("参数说明"), this);
        cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
        cmdHelp->setAutoDefault(false);
        connect(cmdHelp, &QPushButton::clicked, this,
                [this] { openHelpPageOrSayWhere(this, QLatin1String(kHelpPage)); });
        buttons->addWidget(cmdHelp);
    }
    buttons->addStretch();
    buttons->addWidget(cmdSH);
    buttons->addWidget(cmdCancel);

    auto* templates = new QVBoxLayout;
    templates->addWidget(smsBox);
    templates->addWidget(jtBox);
    auto* columns = new QHBoxLayout;
    columns->addLayout(grid);
    columns->addLayout(templates);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Filling runs last, after the length guards are connected. A stored template longer than
    // kTemplateMaxLength is therefore cut as soon as it is shown, and a later save writes the
    // shortened text.
    showFields(readParaSetFields());
}

void TfrmParaSet::showFields(const ParaSetFields& v) {
    EditEntName->setText(v.EntName);
    EditSoftName->setText(v.SoftName);
    EditSFCode->setText(v.SFCode);
    EditFRName->setText(v.FRName);
    EditAddress->setText(v.Address);
    EditTele->setText(v.Tele);
    EditBillFormatD->setText(v.BillFormatD);
    EditBillFormatR->setText(v.BillFormatR);
    EditTQHIntDays->setText(v.TQHintDays);
    EditTCRate->setText(v.TCRate);
    EditPZLeftStep->setText(v.PZLeftStep);
    EditZJRate->setText(v.ZJRate);
    select(cmbYQLXCalc, v.YQLXCalc);
    select(cmbUseXJBank, v.UseXJBank);
    select(cmbJSDay1, v.JSDay1);
    select(cmbUseXJMX, v.UseXJMX);
    select(cmbMonthLXType, v.MonthLXType);
    select(cmbTotalGZ, v.TotalGZ);
    select(cmbSWRLXStyle, v.SWRLXStyle);
    select(cmbPreRec, v.PreRec);
    MemoSMS->setPlainText(v.smsText);
    MemoJT->setPlainText(v.iouText);
}

ParaSetFields TfrmParaSet::fields() const {
    ParaSetFields v;
    v.EntName = EditEntName->text();
    v.SoftName = EditSoftName->text();
    v.SFCode = EditSFCode->text();
    v.FRName = EditFRName->text();
    v.Address = EditAddress->text();
    v.Tele = EditTele->text();
    v.BillFormatD = EditBillFormatD->text();
    v.BillFormatR = EditBillFormatR->text();
    v.TQHintDays = EditTQHIntDays->text();
    v.TCRate = EditTCRate->text();
    v.PZLeftStep = EditPZLeftStep->text();
    v.ZJRate = EditZJRate->text();
    // currentIndex is -1 when a list has nothing selected, and that -1 is passed on to the save.
    v.YQLXCalc = cmbYQLXCalc->currentIndex();
    v.PreRec = cmbPreRec->currentIndex();
    v.UseXJBank = cmbUseXJBank->currentIndex();
    v.UseXJMX = cmbUseXJMX->currentIndex();
    v.JSDay1 = cmbJSDay1->currentIndex();
    v.MonthLXType = cmbMonthLXType->currentIndex();
    v.TotalGZ = cmbTotalGZ->currentIndex();
    v.SWRLXStyle = cmbSWRLXStyle->currentIndex();
    v.smsText = MemoSMS->toPlainText();
    v.iouText = MemoJT->toPlainText();
    return v;
}

void TfrmParaSet::cmdSHClick() {
    // Only Saved closes the dialog. On either error it stays open with the operator's edits
    // intact.
    switch (saveParaSetFields(fields())) {
        case ParaSetSave::Saved:
            accept();
            return;
        case ParaSetSave::BadCommissionRate:
            prompts().message(this, QStringLiteral("提成比例必须是0到999之间的数字！"),
                              PromptService::Icon::Warning);
            // Focus goes back to the rate field, since it is the only field this check refuses.
            EditTCRate->setFocus();
            return;
        case ParaSetSave::StoreError:
            prompts().message(this, QStringLiteral("存储数据发生错误！"),
                              PromptService::Icon::Error);
            return;
    }
}

void TfrmParaSet::insertPlaceholder(QPlainTextEdit* target, const QString& placeholder) {
    // Going through the clipboard lets paste() replace any selection and trip the length guard.
    // The placeholder is left on the clipboard afterwards.
    QApplication::clipboard()->setText(placeholder);
    target->setFocus();
    target->paste();
}

bool TfrmParaSet::eventFilter(QObject* watched, QEvent* event) {
    // The reminder is one paragraph: Enter adds no line break there.
    if (watched == MemoSMS && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool OpenParaSet(QWidget* parent) {
    // The dialog lives on the stack; exec blocks until the dialog is accepted or rejected.
    TfrmParaSet dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kelvane
