/*
 * Shows the system rebuild dialog. OpenReBulid first passes the ClearData password gate and then
 * runs the dialog modally. The dialog shows a fixed-size warning and three checkboxes, linked so
 * base data is cleared only together with both business groups. cmdSHClick maps the boxes to
 * ClearGroups, asks for confirmation, and calls clearDataGroups on the data module's connection.
 * accept is reached only after a successful clear, so OpenReBulid returns true only then.
 */
#include "maintenance/rebuild_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/password_gate.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "maintenance/data_clearing.h"

namespace kelvane {

namespace {

QCheckBox* namedCheckBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

}  // namespace

TfrmReBulid::TfrmReBulid(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmReBulid"));
    setWindowTitle(QStringLiteral("系统重建"));
    applyProgramFont(this);

    auto* warning = new QGroupBox(QStringLiteral("警告！！！"), this);
    auto* warningText = new QPlainTextEdit(warning);
    warningText->setReadOnly(true);
    warningText->setFocusPolicy(Qt::NoFocus);
    warningText->setPlainText(
        QStringLiteral("    系统重建将会将系统中所有信息清除，本功能仅用\n"
                       "于对期初测试、熟悉系统所产生的测试数据的清除。\n"
                       "    在执行本功能之前，建议首先在服务端备份数据库\n"
                       "。若由于没有备份数据而造成损失，开发商概不负责。"));
    // The four lines whole, without wrapping or scrolling.
    warningText->setLineWrapMode(QPlainTextEdit::NoWrap);
    warningText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    warningText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The size is taken from the text itself: the widest of the four lines, plus slack for margins
    // and frame.
    const QFontMetrics metrics = warningText->fontMetrics();
    int widest = 0;
    for (const QString& line : warningText->toPlainText().split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The slack is twice the document margin, twice the frame width, and one average character.
    // For example, a margin of 4, a frame of 1 and an average character of 7 give 17 pixels, so a
    // 400-pixel line needs a minimum width of 417.
    const int margins = int(2 * warningText->document()->documentMargin()) +
                        2 * warningText->frameWidth() + metrics.averageCharWidth();
    warningText->setMinimumWidth(widest + margins);
    // The 4 matches the four lines of the warning text. Changing the text means changing this
    // count.
    warningText->setFixedHeight(4 * metrics.lineSpacing() + margins);
    auto* warningLayout = new QVBoxLayout(warning);
    warningLayout->addWidget(warningText);

    cmkYW = namedCheckBox(this, "cmkYW", QStringLiteral("清除业务数据-贷款部分"));
    chkJB = namedCheckBox(this, "chkJB", QStringLiteral("清除基本信息(顾客/拆借人)"));
    chkRZ = namedCheckBox(this, "chkRZ", QStringLiteral("清除业务数据-外拆部分"));
    // Clearing the base data implies clearing all business data that refers to it.
    connect(chkJB, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            cmkYW->setChecked(true);
            chkRZ->setChecked(true);
        }
    });
    // Unchecking either business box clears JB, so base data is never cleared while its dependent
    // business data stays.
    for (QCheckBox* business : {cmkYW, chkRZ})
        connect(business, &QCheckBox::toggled, this, [this](bool on) {
            if (!on)
                chkJB->setChecked(false);
        });

    auto* cmdSH = namedButton(this, QStringLiteral("cmdSH"), QStringLiteral("系统重建"));
    auto* cancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消(&X)"));
    connect(cmdSH, &QPushButton::clicked, this, &TfrmReBulid::cmdSHClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(cmkYW);
    layout->addWidget(chkJB);
    layout->addWidget(chkRZ);
    layout->addLayout(buttonRow({cmdSH, cancel}));
}

void TfrmReBulid::cmdSHClick() {
    // The braces follow the ClearGroups field order: chkJB gives baseData, cmkYW gives loans, and
    // chkRZ gives financing.
    const ClearGroups groups{chkJB->isChecked(), cmkYW->isChecked(), chkRZ->isChecked()};
    if (!groups.any()) {
        prompts().message(this, QStringLiteral("至少需要选择一项清除项目！"));
        return;
    }
    if (!prompts().question(
            this, QStringLiteral("系统重建将清除所有数据，请确认您已经备份了数据库，是否继续？"),
            PromptService::Icon::Warning))
        return;
    // On failure the dialog stays open and nothing is accepted.
    if (!clearDataGroups(DM().db(), groups)) {
        prompts().message(this, QStringLiteral("删除数据发生错误！"), PromptService::Icon::Error);
        return;
    }
    prompts().message(this, QStringLiteral("系统重建完成！"));
    accept();
}

bool OpenReBulid(QWidget* parent) {
    if (!passPasswordGate(parent, PasswordGate::ClearData))
        return false;
    TfrmReBulid dialog(parent);
    // Only cmdSHClick's accept after a successful clear yields Accepted. Cancel and closing the
    // window reject.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kelvane
