/*
 * Builds and runs the dialog that edits one lender. The constructor lays out the inputs, FormShow
 * loads a stored lender or starts a new one, and save gathers the inputs back through edited(),
 * checks them with checkLender and stores them with FinancingStore. lender_ holds the record as
 * loaded, so fields no input shows keep their values when it is stored again. saved_ and whether
 * the save button is visible decide if closing asks first. EditAProvider and ViewAProvider each
 * wrap one dialog, for editing and for the read-only view.
 */
#include "financing/lender_editor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "financing/financing_store.h"
#include "financing/lender_register.h"
#include "frame/data_module.h"
#include "frame/enter_moves_focus.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "parties/pinyin_code.h"

namespace kelvane {

namespace {

// Most characters EditDesp keeps; longer text is cut back as it is typed or pasted.
constexpr int kDespLength = 100;

}  // namespace

TfrmProviderEdit::TfrmProviderEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmProviderEdit"));
    setWindowTitle(QStringLiteral("新增／修改出借人信息"));
    applyProgramFont(this);

    // One entry per line edit: where the pointer is stored, its object name, its label and the
    // length handed to namedEdit. The array order is the order on screen.
    struct Input {
        QLineEdit** edit;
        const char* name;
        const char* label;
        int length;
    };
    const Input inputs[] = {
        {&EditName, "EditName", "出借人名称", 50},
        {&EditCode, "EditCode", "出借人简码", 30},
        {&EditHYCode, "EditHYCode", "会员编码", 30},
        {&EditZJCode, "EditZJCode", "身份证号", 30},
        {&EditMobileCode, "EditMobileCode", "手机号码", 30},
        {&EditFax, "EditFax", "传    真", 20},
        {&EditTele, "EditTele", "联系电话", 30},
        {&EditAddress, "EditAddress", "联系地址", 50},
        {&EditLinkerName, "EditLinkerName", "联 系 人", 10},
        {&EditPostCode, "EditPostCode", "邮政编码", 10},
        {&EditCompany, "EditCompany", "工作单位", 30},
        {&EditHomtPage, "EditHomtPage", "联系网址", 30},
        {&EditEMail, "EditEMail", "电子邮件", 20},
        {&EditBank, "EditBank", "开户银行", 40},
        {&EditKHR, "EditKHR", "开 户 人", 30},
        {&EditBankno, "EditBankno", "银行帐号", 40},
        {&EditTaxno, "EditTaxno", "税    号", 30},
    };
    auto* grid = new QGridLayout;
    int cell = 0;
    // Places a label and its input in the next free cell, two cells per grid row, labels in even
    // columns and inputs in odd ones: cell 5 goes to row 2, label in column 2, input in column 3.
    const auto place = [&](const QString& label, QWidget* input) {
        grid->addWidget(new QLabel(label, this), cell / 2, (cell % 2) * 2);
        grid->addWidget(input, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    };
    for (const Input& in : inputs) {
        *in.edit = namedEdit(this, QLatin1String(in.name), in.length);
        place(QString::fromUtf8(in.label), *in.edit);
        // The sex box goes straight after the ID-number edit, so it takes the next cell in the
        // same flow instead of coming at the end.
        if (in.edit == &EditZJCode) {
            cmbXB =
                namedComboBox(this, QStringLiteral("cmbXB"),
                              {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("组织")});
            place(QStringLiteral("性别"), cmbXB);
        }
    }
    cmbSex = namedComboBox(this, QStringLiteral("cmbSex"),
                           {QStringLiteral("外拆"), QStringLiteral("自有")});
    place(QStringLiteral("融资类别"), cmbSex);
    EditCode->setToolTip(QStringLiteral("缺省为客户名称的拼音首字母简写"));
    EditDesp = new QPlainTextEdit(this);
    EditDesp->setObjectName(QStringLiteral("EditDesp"));
    EditDesp->setMaximumHeight(70);
    // Cutting with setPlainText fires textChanged again, but the text is then at the limit, so the
    // second call changes nothing.
    connect(EditDesp, &QPlainTextEdit::textChanged, this, [this] {
        if (EditDesp->toPlainText().size() > kDespLength)
            EditDesp->setPlainText(EditDesp->toPlainText().left(kDespLength));
    });
    // By now 19 cells are used (17 edits and two boxes), so (19 + 1) / 2 puts the remarks on row
    // 10, the first row below them; an even count such as 18 gives row 9, again the first free
    // row. The remarks box spans columns 1 to 3.
    grid->addWidget(new QLabel(QStringLiteral("其他信息"), this), (cell + 1) / 2, 0);
    grid->addWidget(EditDesp, (cell + 1) / 2, 1, 1, 3);
    // The short code follows the name until one is typed.
    connect(EditName, &QLineEdit::editingFinished, this, [this] {
        // Only an empty short code is filled, so a code typed or loaded earlier survives a later
        // change of name.
        if (EditCode->text().isEmpty())
            EditCode->setText(GetPYCode(EditName->text()));
    });

    cmdSave = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("保存(&S)"));
    QPushButton* cancel =
        namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消(&X)"));
    connect(cmdSave, &QPushButton::clicked, this, &TfrmProviderEdit::save);
    connect(cancel, &QPushButton::clicked, this, &TfrmProviderEdit::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({cmdSave, cancel}));
    EnterMovesFocus::installOn(this);
    keepWithinScreen(this);
}

// A failed read is told by the error text, not by the empty optional: nullopt with no error means
// the ID is not stored (as with -1), and the dialog starts a new record.
bool TfrmProviderEdit::FormShow(qint64 id, const QString& classCode) {
    classCode_ = classCode;
    QString error;
    const std::optional<Lender> found = FinancingStore(DM().db()).loadLender(id, &error);
    if (!error.isEmpty()) {
        prompts().message(this, QStringLiteral("读取本地数据发生错误！"),
                          PromptService::Icon::Error);
        return false;
    }
    lender_ = found.value_or(Lender());
    if (!found) {
        setWindowTitle(QStringLiteral("新增出借人纪录"));
        // A new lender is filed under the class it was added from and starts with the web address
        // prefix filled in.
        lender_.TypeCode = classCode;
        lender_.HomePage = QStringLiteral("http://");
    } else {
        setWindowTitle(QStringLiteral("修改出借人记录"));
    }
    const Lender& l = lender_;
    const std::pair<QLineEdit*, const QString*> texts[] = {{EditName, &l.ClientName},
                                                           {EditCode, &l.ClientCode},
                                                           {EditHYCode, &l.HYCode},
                                                           {EditZJCode, &l.ZJCode},
                                                           {EditMobileCode, &l.MobileCode},
                                                           {EditFax, &l.Fax},
                                                           {EditTele, &l.Tele},
                                                           {EditAddress, &l.Address},
                                                           {EditLinkerName, &l.LinkName},
                                                           {EditPostCode, &l.PostCode},
                                                           {EditCompany, &l.Company},
                                                           {EditHomtPage, &l.HomePage},
                                                           {EditEMail, &l.EMail},
                                                           {EditBank, &l.Bank},
                                                           {EditKHR, &l.KHR},
                                                           {EditBankno, &l.BankNo},
                                                           {EditTaxno, &l.TaxCode}};
    for (const auto& [edit, value] : texts)
        edit->setText(*value);
    // Stored values outside the boxes' items are clamped to the nearest one: a Sex of 5 shows the
    // third item, a negative MainType the first.
    cmbXB->setCurrentIndex(qBound(0, l.Sex, 2));
    cmbSex->setCurrentIndex(qBound(0, l.MainType, 1));
    EditDesp->setPlainText(l.Desp);
    return true;
}

void TfrmProviderEdit::setReadOnly() {
    cmdSave->hide();
}

// Starts from lender_, so the ID and any field without an input are kept; a record with no class
// takes the one FormShow was given.
Lender TfrmProviderEdit::edited() const {
    Lender l = lender_;
    if (l.TypeCode.isEmpty())
        l.TypeCode = classCode_;
    l.ClientName = EditName->text();
    l.ClientCode = EditCode->text();
    l.HYCode = EditHYCode->text();
    l.ZJCode = EditZJCode->text();
    l.Sex = cmbXB->currentIndex();
    l.MobileCode = EditMobileCode->text();
    l.Fax = EditFax->text();
    l.Tele = EditTele->text();
    l.Address = EditAddress->text();
    l.LinkName = EditLinkerName->text();
    l.PostCode = EditPostCode->text();
    l.Company = EditCompany->text();
    l.HomePage = EditHomtPage->text();
    l.EMail = EditEMail->text();
    l.Bank = EditBank->text();
    l.KHR = EditKHR->text();
    l.BankNo = EditBankno->text();
    l.TaxCode = EditTaxno->text();
    l.MainType = cmbSex->currentIndex();
    l.Desp = EditDesp->toPlainText();
    return l;
}

// A refusal from checkLender is shown and focus goes back to the name, the only field it checks.
// Only the duplicate-name refusal reaches the user as the store words it; every other store
// failure gets one generic message.
void TfrmProviderEdit::save() {
    Lender l = edited();
    const QString refusal = checkLender(l);
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        EditName->setFocus();
        return;
    }
    QString error;
    if (!FinancingStore(DM().db()).saveLender(l, &error)) {
        if (error == kLenderNameTaken)
            prompts().message(this, error);
        else
            prompts().message(this, QStringLiteral("存储数据发生错误!"),
                              PromptService::Icon::Error);
        return;
    }
    // lender_ takes the stored copy, so lenderId() reports the ID as saveLender left it.
    lender_ = l;
    // Keeps reject from asking about unsaved changes once the record is stored.
    saved_ = true;
    accept();
}

// Asks before closing unless the record was saved or the save button is hidden (the read-only
// view); answering no leaves the dialog open. Esc and the window's close button also end up here.
void TfrmProviderEdit::reject() {
    if (!saved_ && cmdSave->isVisible() &&
        !prompts().question(this, QStringLiteral("可能有数据没有保存，您确认不保存退出吗？"),
                            PromptService::Icon::Warning))
        return;
    QDialog::reject();
}

// Nothing is returned when the lender could not be read or the dialog was cancelled; otherwise the
// stored lender's ID.
std::optional<qint64> EditAProvider(QWidget* parent, const QString& classCode, qint64 id) {
    TfrmProviderEdit editor(parent);
    if (!editor.FormShow(id, classCode) || editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.lenderId();
}

void ViewAProvider(QWidget* parent, qint64 id) {
    TfrmProviderEdit editor(parent);
    // An empty class code is enough here: with the save button hidden nothing is stored, so
    // edited() is never called.
    if (!editor.FormShow(id, QString()))
        return;
    editor.setReadOnly();
    editor.exec();
}

}  // namespace kelvane
