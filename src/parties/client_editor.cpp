/*
 * Edits one borrower in a dialog of three pages: its own fields, its further contacts and its
 * attachment files. FormShow reads the borrower into borrower_ through loadBorrower and fills the
 * inputs. Contact and attachment changes go straight into borrower_'s lists, with the ids of
 * removed stored rows recorded for the store, while the field inputs are copied into borrower_
 * only by collectFields when the operator confirms. cmdEnsureClick checks the name, collects the
 * fields and stores everything at once; OpenClientEdit runs that sequence and gives the borrower's
 * id on success.
 */
#include "parties/client_editor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/date_text.h"
#include "frame/desktop.h"
#include "frame/enter_moves_focus.h"
#include "frame/prompt_service.h"
#include "frame/text_utils.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "parties/image_capture_dialog.h"
#include "parties/linker_dialog.h"
#include "parties/pinyin_code.h"
#include "parties/region_picker.h"

namespace kelvane {

namespace {

// The red star placed after the borrower name input, the one field cmdEnsureClick refuses when
// blank.
QLabel* requiredMark(QWidget* parent) {
    auto* star = new QLabel(QStringLiteral("*"), parent);
    star->setStyleSheet(QStringLiteral("color: red"));
    star->setToolTip(QStringLiteral("必须填写项目"));
    return star;
}

// Makes one item per cell starting at column 0; the row must already exist, so callers set the row
// count first.
void setGridRow(QTableWidget* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

// A stored value of a single space is shown as an empty input; any other text is shown as it is.
QString shownText(const QString& text) {
    return text == QLatin1String(" ") ? QString() : text;
}

}  // namespace

TfrmClient::TfrmClient(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmClient"));
    setWindowTitle(QStringLiteral("新增/修改借款人信息"));
    applyProgramFont(this);

    // The borrower, the contacts and the attachments each on a page of their own:
    // together they are taller than a laptop screen.
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // Each page is built by calling its build member on a fresh page widget, in this order, which
    // is also the order of the tabs.
    const struct {
        const char* caption;
        void (TfrmClient::*build)(QWidget*);
    } parts[] = {{"借款人基本资料", &TfrmClient::buildInputs},
                 {"其他联系人资料", &TfrmClient::buildLinkerGroup},
                 {"借款人相关附件文件", &TfrmClient::buildAttachmentGroup}};
    for (const auto& part : parts) {
        auto* page = new QWidget(pages);
        (this->*part.build)(page);
        pages->addTab(page, QString::fromUtf8(part.caption));
    }
    layout->addWidget(pages);
    auto* ensure = namedButton(this, QStringLiteral("cmdEnsure"), QStringLiteral("确认"));
    auto* cancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    connect(ensure, &QPushButton::clicked, this, &TfrmClient::cmdEnsureClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ensure);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Installed after all pages are built, so it covers every input made above.
    EnterMovesFocus::installOn(this);
}

void TfrmClient::buildInputs(QWidget* page) {
    auto* grid = new QGridLayout;
    int row = 0;
    int column = 0;
    // Two label/input pairs per line.
    const auto add = [&](const QString& label, QWidget* input) {
        // Fills grid columns 0-1 and then 2-3, and moves to the next line after the second pair:
        // the first call lands in row 0 columns 0-1, the second in row 0 columns 2-3, the third in
        // row 1 columns 0-1.
        grid->addWidget(new QLabel(label, this), row, column * 2);
        grid->addWidget(input, row, column * 2 + 1);
        column = 1 - column;
        if (column == 0)
            ++row;
    };

    EditName = namedEdit(this, QStringLiteral("EditName"), 150);
    auto* nameBox = new QWidget(this);
    auto* nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->addWidget(EditName);
    nameRow->addWidget(requiredMark(nameBox));
    add(QStringLiteral("借 款 人"), nameBox);
    EditCode = namedEdit(this, QStringLiteral("EditCode"));
    add(QStringLiteral("简    码"), EditCode);
    EditNameJC = namedEdit(this, QStringLiteral("EditNameJC"), 150);
    add(QStringLiteral("简    称"), EditNameJC);
    cmbAreaClass = namedComboBox(this, QStringLiteral("cmbAreaClass"),
                                 {QStringLiteral("本省市"), QStringLiteral("其他省市"),
                                  QStringLiteral("境外(含港、澳、台)")});
    add(QStringLiteral("区域类别"), cmbAreaClass);

    EditCity = namedEdit(this, QStringLiteral("EditCity"));
    sbCustCity = new QToolButton(this);
    sbCustCity->setObjectName(QStringLiteral("sbCustCity"));
    sbCustCity->setText(QStringLiteral("..."));
    // The city button starts disabled; areaClassChanged and fillInputs enable it only for area
    // class index 1 (其他省市).
    sbCustCity->setEnabled(false);
    auto* cityBox = new QWidget(this);
    auto* cityRow = new QHBoxLayout(cityBox);
    cityRow->setContentsMargins(0, 0, 0, 0);
    cityRow->addWidget(EditCity);
    cityRow->addWidget(sbCustCity);
    add(QStringLiteral("所 在 地"), cityBox);

    EditLinkName = namedEdit(this, QStringLiteral("EditLinkName"), 150);
    add(QStringLiteral("联 系 人"), EditLinkName);
    cmbSex = namedComboBox(this, QStringLiteral("cmbSex"),
                           {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("组织")});
    add(QStringLiteral("性别"), cmbSex);
    EditMobile = namedEdit(this, QStringLiteral("EditMobile"), 150);
    add(QStringLiteral("联系手机"), EditMobile);
    EditSFSn = namedEdit(this, QStringLiteral("EditSFSn"), 150);
    add(QStringLiteral("身份证号"), EditSFSn);
    EditTel = namedEdit(this, QStringLiteral("EditTel"), 150);
    add(QStringLiteral("联系电话"), EditTel);
    EditEMail = namedEdit(this, QStringLiteral("EditEMail"), 150);
    add(QStringLiteral("电子邮件"), EditEMail);
    EditFax = namedEdit(this, QStringLiteral("EditFax"), 150);
    add(QStringLiteral("传    真"), EditFax);
    EditAddress = namedEdit(this, QStringLiteral("EditAddress"), 100);
    add(QStringLiteral("联系地址"), EditAddress);
    EditPostCode = namedEdit(this, QStringLiteral("EditPostCode"));
    add(QStringLiteral("邮政编码"), EditPostCode);
    EditHomepage = namedEdit(this, QStringLiteral("EditHomepage"));
    add(QStringLiteral("网    址"), EditHomepage);
    EditBank = namedEdit(this, QStringLiteral("EditBank"), 20);
    add(QStringLiteral("开户银行"), EditBank);
    EditBankNo = namedEdit(this, QStringLiteral("EditBankNo"), 20);
    add(QStringLiteral("银行帐号"), EditBankNo);
    EditFR = namedEdit(this, QStringLiteral("EditFR"));
    add(QStringLiteral("法    人"), EditFR);
    EditZCZB = namedEdit(this, QStringLiteral("EditZCZB"));
    add(QStringLiteral("注册资本"), EditZCZB);
    EditJYFW = namedEdit(this, QStringLiteral("EditJYFW"));
    add(QStringLiteral("经营范围"), EditJYFW);
    EditCompany = namedEdit(this, QStringLiteral("EditCompany"));
    add(QStringLiteral("工作单位"), EditCompany);

    cmbSXType = namedComboBox(
        this, QStringLiteral("cmbSXType"),
        {QStringLiteral("不限制"), QStringLiteral("可循环授信"), QStringLiteral("非循环授信")});
    add(QStringLiteral("授信方式"), cmbSXType);
    // The listed amounts come from creditLineAmounts; the validator lets the operator type any
    // other amount of up to 12 digits, or leave it empty.
    cmbSXimit = namedComboBox(this, QStringLiteral("cmbSXimit"), creditLineAmounts());
    cmbSXimit->setEditable(true);
    cmbSXimit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,12}")), cmbSXimit));
    // Clearing the text after the items are added keeps a new borrower from taking the first
    // listed amount as its credit line.
    cmbSXimit->setCurrentText(QString());
    add(QStringLiteral("授信额度"), cmbSXimit);

    dtSXLimitDate = new QDateEdit(QDate::currentDate(), this);
    dtSXLimitDate->setObjectName(QStringLiteral("dtSXLimitDate"));
    dtSXLimitDateE = new QDateEdit(QDate::currentDate(), this);
    dtSXLimitDateE->setObjectName(QStringLiteral("dtSXLimitDateE"));
    for (QDateEdit* date : {dtSXLimitDate, dtSXLimitDateE}) {
        date->setDisplayFormat(dateFormat());
        date->setCalendarPopup(true);
        limitToStoredDates(date);
    }
    auto* period = new QWidget(this);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->addWidget(dtSXLimitDate);
    periodRow->addWidget(new QLabel(QStringLiteral("-"), period));
    periodRow->addWidget(dtSXLimitDateE);
    auto* note = new QLabel(QStringLiteral("授信期间仅针对非循环授信"), period);
    note->setStyleSheet(QStringLiteral("color: red"));
    periodRow->addWidget(note);
    // The period and its note take a whole line of their own.
    if (column != 0)
        ++row;
    column = 0;
    // With 23 inputs added above, the last sits alone in row 11 column 0, so column is 1, row
    // moves to 12 for the period, and the remarks come in row 13.
    grid->addWidget(new QLabel(QStringLiteral("授信期间"), this), row, 0);
    grid->addWidget(period, row++, 1, 1, 3);
    periodRow->addStretch();
    EditDesp = new QPlainTextEdit(this);
    EditDesp->setObjectName(QStringLiteral("EditDesp"));
    EditDesp->setMaximumHeight(60);
    grid->addWidget(new QLabel(QStringLiteral("备    注"), this), row, 0);
    grid->addWidget(EditDesp, row, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(grid);
    pageLayout->addStretch();

    // Changing any of these inputs rebuilds the short code from the borrower name alone, replacing
    // whatever the operator typed into EditCode.
    for (QLineEdit* edit :
         {EditName, EditNameJC, EditLinkName, EditTel, EditMobile, EditEMail, EditFax, EditSFSn})
        connect(edit, &QLineEdit::textChanged, this, &TfrmClient::refreshCode);
    connect(cmbAreaClass, &QComboBox::currentIndexChanged, this, &TfrmClient::areaClassChanged);
    connect(sbCustCity, &QToolButton::clicked, this, &TfrmClient::pickCity);
    // Double-clicking the city opens the picker only when the button would, that is for area class
    // index 1.
    onDoubleClick(EditCity, [this] {
        if (sbCustCity->isEnabled())
            pickCity();
    });
    // The remarks keep at most 5000 characters.
    connect(EditDesp, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = EditDesp->toPlainText();
        // Setting the cut text fires textChanged once more, but the text is then short enough to
        // stop there.
        if (text.size() > 5000)
            EditDesp->setPlainText(text.left(5000));
    });
}

void TfrmClient::buildLinkerGroup(QWidget* group) {
    gridLinker = readOnlyGrid(
        group, QStringLiteral("gridLinker"),
        {QStringLiteral("姓名"), QStringLiteral("职务"), QStringLiteral("电子邮件"),
         QStringLiteral("办公电话"), QStringLiteral("移动电话"), QStringLiteral("传真")});
    auto* add = namedButton(group, QStringLiteral("cmdLinkerAdd"), QStringLiteral("增加"));
    auto* edit = namedButton(group, QStringLiteral("cmdLinkerEdit"), QStringLiteral("修改"));
    auto* remove = namedButton(group, QStringLiteral("cmdLinkerDelete"), QStringLiteral("删除"));
    connect(add, &QPushButton::clicked, this, &TfrmClient::linkerAdd);
    connect(edit, &QPushButton::clicked, this, &TfrmClient::linkerEdit);
    connect(remove, &QPushButton::clicked, this, &TfrmClient::linkerDelete);
    connect(gridLinker, &QTableWidget::cellDoubleClicked, this, &TfrmClient::linkerEdit);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, edit, remove})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* row = new QHBoxLayout(group);
    row->addWidget(gridLinker);
    row->addLayout(buttons);
}

void TfrmClient::buildAttachmentGroup(QWidget* group) {
    gridFJ = readOnlyGrid(group, QStringLiteral("gridFJ"),
                          {QStringLiteral("附件名称"), QStringLiteral("附件类型")});
    auto* add = namedButton(group, QStringLiteral("cmdFJAdd"), QStringLiteral("新增文档"));
    auto* folder = namedButton(group, QStringLiteral("cmdFJImport"), QStringLiteral("目录导入"));
    auto* open = namedButton(group, QStringLiteral("cmdFJOpen"), QStringLiteral("查看/修改(&E)"));
    auto* remove = namedButton(group, QStringLiteral("cmdFJDelete"), QStringLiteral("删除(&D)"));
    auto* scan = namedButton(group, QStringLiteral("cmdScan"), QStringLiteral("证件扫描"));
    connect(scan, &QPushButton::clicked, this, &TfrmClient::attachmentScan);
    connect(add, &QPushButton::clicked, this, &TfrmClient::attachmentAdd);
    connect(folder, &QPushButton::clicked, this, &TfrmClient::attachmentImportFolder);
    connect(open, &QPushButton::clicked, this, &TfrmClient::attachmentOpen);
    connect(remove, &QPushButton::clicked, this, &TfrmClient::attachmentDelete);
    connect(gridFJ, &QTableWidget::cellDoubleClicked, this, &TfrmClient::attachmentOpen);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, folder, open, remove, scan})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* row = new QHBoxLayout(group);
    row->addWidget(gridFJ);
    row->addLayout(buttons);
}

bool TfrmClient::FormShow(qint64 id) {
    // An id without a row leaves borrower_ as a new borrower with id -1, which decides the title
    // and whether the inputs are filled.
    if (!loadBorrower(id, borrower_)) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    setWindowTitle(borrower_.id < 0 ? QStringLiteral("新增借款人信息")
                                    : QStringLiteral("查看/修改借款人信息"));
    // A new borrower keeps the inputs' starting values, such as empty texts and today's dates.
    if (borrower_.id >= 0)
        fillInputs();
    showLinkers();
    showAttachments();
    return true;
}

void TfrmClient::fillInputs() {
    const Borrower& b = borrower_;
    EditName->setText(b.Name);
    EditNameJC->setText(shownText(b.NameJC));
    cmbAreaClass->setCurrentIndex(b.AreaClass);
    EditCity->setText(shownText(b.City));
    EditLinkName->setText(shownText(b.LinkName));
    cmbSex->setCurrentIndex(b.Sex);
    EditMobile->setText(shownText(b.Mobile));
    EditSFSn->setText(shownText(b.SFCode));
    EditTel->setText(shownText(b.Tel));
    EditEMail->setText(shownText(b.EMail));
    EditFax->setText(shownText(b.Fax));
    EditAddress->setText(shownText(b.Address));
    EditPostCode->setText(shownText(b.PostCode));
    EditHomepage->setText(shownText(b.HomePage));
    EditBank->setText(shownText(b.Bank));
    EditBankNo->setText(shownText(b.BankNo));
    EditFR->setText(shownText(b.FR));
    EditZCZB->setText(shownText(b.ZCZB));
    EditJYFW->setText(shownText(b.JYFW));
    EditCompany->setText(shownText(b.Company));
    EditDesp->setPlainText(shownText(b.Desp));
    cmbSXType->setCurrentIndex(b.SXType);
    // A stored limit of 0 shows as "0", unlike a new borrower's empty text.
    cmbSXimit->setCurrentText(QString::number(b.SXLimit));
    for (const auto& [date, value] :
         {std::pair{dtSXLimitDate, b.SXLimitDate}, std::pair{dtSXLimitDateE, b.SXLimitDateE}}) {
        // An invalid stored date keeps the input's date of today.
        if (value.isValid())
            date->setDate(value);
    }
    // The stored short code wins over the one the filling above proposed.
    EditCode->setText(shownText(b.Code));
    // Makes the city button follow the stored area class: only index 1 enables it.
    sbCustCity->setEnabled(cmbAreaClass->currentIndex() == 1);
}

void TfrmClient::refreshCode() {
    EditCode->setText(GetPYCode(EditName->text()));
}

void TfrmClient::areaClassChanged(int index) {
    sbCustCity->setEnabled(index == 1);
}

void TfrmClient::pickCity() {
    const QString city = SelectCustArea(this);
    if (!city.isEmpty())
        EditCity->setText(city);
}

void TfrmClient::showLinkers() {
    // The row count is set first so setGridRow has rows to fill; rows beyond a shorter list are
    // dropped.
    gridLinker->setRowCount(int(borrower_.linkers.size()));
    for (int i = 0; i < borrower_.linkers.size(); ++i) {
        const BorrowerLinker& l = borrower_.linkers.at(i);
        setGridRow(gridLinker, i, {l.name, l.duty, l.email, l.workTel, l.mobile, l.fax});
    }
}

void TfrmClient::showAttachments() {
    gridFJ->setRowCount(int(borrower_.attachments.size()));
    for (int i = 0; i < borrower_.attachments.size(); ++i)
        setGridRow(gridFJ, i,
                   {borrower_.attachments.at(i).fjName, borrower_.attachments.at(i).exdName});
}

void TfrmClient::linkerAdd() {
    // The grid is rebuilt from the list and its last row selected.
    if (EditALinker(this, borrower_.linkers, 0, -1)) {
        showLinkers();
        gridLinker->selectRow(int(borrower_.linkers.size()) - 1);
    }
}

void TfrmClient::linkerEdit() {
    const int row = gridLinker->currentRow();
    // The current row is -1 when none is selected; it is passed to EditALinker as it is.
    if (EditALinker(this, borrower_.linkers, 1, row)) {
        showLinkers();
        gridLinker->selectRow(row);
    }
}

void TfrmClient::linkerDelete() {
    const int row = gridLinker->currentRow();
    if (row < 0 || row >= borrower_.linkers.size())
        return;
    const BorrowerLinker removed = borrower_.linkers.takeAt(row);
    // A contact not yet stored (id -1) is just dropped; a stored one's id is kept so the store
    // removes its row. Nothing is written before the operator confirms.
    if (removed.id >= 0)
        borrower_.removedLinkers.append(removed.id);
    showLinkers();
}

void TfrmClient::attachmentAdd() {
    const QString source =
        prompts().openFile(this, QStringLiteral("选择附件文件"), QStringLiteral("所有文件(*.*)"));
    if (source.isEmpty())
        return;
    // The file is copied as soon as it is chosen, before the borrower is confirmed; the new row
    // has id -1 until stored.
    const auto file = copyAttachmentFile(source, QDateTime::currentDateTime());
    if (!file) {
        prompts().message(this, QStringLiteral("复制选定的文件失败！"), PromptService::Icon::Error);
        return;
    }
    borrower_.attachments.append(*file);
    showAttachments();
}

void TfrmClient::attachmentScan() {
    const QString stored = scanIdentityDocument(this);
    if (stored.isEmpty())
        return;
    BorrowerAttachment file;
    // The name the scan gives back serves as both the shown name and the copy's name, with the
    // type fixed as JPG.
    file.fjName = file.fileName = stored;
    file.exdName = QStringLiteral("JPG");
    borrower_.attachments.append(file);
    showAttachments();
}

void TfrmClient::attachmentImportFolder() {
    const QString folder = prompts().folder(this, QStringLiteral("选择要导入的目录："));
    if (folder.isEmpty())
        return;
    // Files that could not be copied are left out without a message.
    borrower_.attachments.append(importAttachmentFolder(folder, QDateTime::currentDateTime()));
    showAttachments();
}

void TfrmClient::attachmentOpen() {
    const int row = gridFJ->currentRow();
    if (row < 0 || row >= borrower_.attachments.size())
        return;
    const QString path = attachmentPath(borrower_.attachments.at(row).fileName);
    // An empty path, given for a stored name that would lead outside DB/, opens nothing.
    if (!path.isEmpty())
        openWithDefaultProgram(path);
}

void TfrmClient::attachmentDelete() {
    const int row = gridFJ->currentRow();
    if (row < 0 || row >= borrower_.attachments.size())
        return;
    if (!prompts().question(this, QStringLiteral("您确认删除选定的附件吗？"),
                            PromptService::Icon::Warning))
        return;
    // Only the list changes here; a stored row's id is recorded so the store removes it.
    const BorrowerAttachment removed = borrower_.attachments.takeAt(row);
    if (removed.id >= 0)
        borrower_.removedAttachments.append(removed.id);
    showAttachments();
}

void TfrmClient::collectFields() {
    Borrower& b = borrower_;
    b.Name = EditName->text();
    b.Code = EditCode->text();
    b.NameJC = EditNameJC->text();
    b.City = EditCity->text();
    // These four are written as fixed values on every save, whatever the borrower held when read.
    b.SalerID = -1;
    b.LinkName = EditLinkName->text();
    b.Tel = EditTel->text();
    b.Mobile = EditMobile->text();
    b.EMail = EditEMail->text();
    b.Desp = EditDesp->toPlainText();
    b.Address = EditAddress->text();
    b.PostCode = EditPostCode->text();
    b.AreaClass = cmbAreaClass->currentIndex();
    b.Company = EditCompany->text();
    b.HomePage = EditHomepage->text();
    b.UserType = 0;
    b.TrackStu = 1;
    b.ClientType = 1;
    // Text that does not convert to a number gives 0, so an empty credit line stores 0.
    b.SXLimit = NormalizeNumberText(cmbSXimit->currentText()).toLongLong();
    b.SXType = cmbSXType->currentIndex();
    // Both dates are stored whatever the credit type, though the note on the form ties the period
    // to 非循环授信 only.
    b.SXLimitDate = dtSXLimitDate->date();
    b.SXLimitDateE = dtSXLimitDateE->date();
    b.SFCode = EditSFSn->text();
    b.Sex = cmbSex->currentIndex();
    b.Fax = EditFax->text();
    b.Bank = EditBank->text();
    b.BankNo = EditBankNo->text();
    b.FR = EditFR->text();
    b.ZCZB = EditZCZB->text();
    b.JYFW = EditJYFW->text();
}

void TfrmClient::cmdEnsureClick() {
    // The borrower's own id is passed so the borrower being edited does not count as a duplicate
    // of itself.
    switch (checkBorrowerName(EditName->text(), borrower_.id)) {
        case NameCheck::Empty:
            prompts().message(this, QStringLiteral("借款人名称不能为空！"));
            EditName->setFocus();
            return;
        case NameCheck::Duplicate:
            prompts().message(this, QStringLiteral("同名的借款人已经存在，请做一定的区分！"));
            return;
        case NameCheck::Ok:
            break;
    }
    // The fields are copied only after the name check passes, so a refused name leaves borrower_
    // untouched.
    collectFields();
    // On failure the dialog stays open with the operator's input, so confirming again retries the
    // store.
    if (!storeBorrower(borrower_)) {
        prompts().message(this, QStringLiteral("保存数据发生错误，可能与服务器的连接已经断开！"),
                          PromptService::Icon::Error);
        return;
    }
    accept();
}

std::optional<qint64> OpenClientEdit(QWidget* parent, qint64 id) {
    TfrmClient editor(parent);
    // FormShow runs before exec so a failed read never shows the dialog; nothing is given back for
    // a failed read or a cancel.
    if (!editor.FormShow(id) || editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.borrowerId();
}

}  // namespace kelvane
