/*
 * The updater's window drives UpdateProcedure step by step. After the first show it connects to
 * the database. Then, on a timer, it checks whether the server resolves and takes either the
 * online path (fetch list, verify, take folder, download) or the offline path (a package the user
 * picks). Both paths end in applyAndFinish. Every failure goes through end, which shows the
 * message and calls endProgram_ with false; only success calls it with true. Status text goes to
 * Label2 and download progress to ProgressBar1.
 */
#include "updater/update_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/desktop.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"
#include "updater/update_procedure.h"

namespace kelvane {

namespace {

// Each step starts this long after the previous one, through a single-shot timer once control is
// back in the event loop.
constexpr int kStepDelayMs = 500;
const QString kTitle = QStringLiteral("塔瑟民间借贷管理软件自动升级");

}  // namespace

TfrmServerUpdate::TfrmServerUpdate(const QString& programFolder,
                                   std::function<void(bool)> endProgram)
    : endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("TfrmServerUpdate"));
    setWindowTitle(kTitle);
    applyProgramFont(this);
    // The default ending starts the sibling workstation program after a successful update when it
    // exists, then exits with code 0 either way.
    if (!endProgram_)
        endProgram_ = [](bool updated) {
            const QString workstation = siblingProgram(QStringLiteral("Kelvane"));
            if (updated && QFileInfo::exists(workstation))
                startProgram(workstation);
            QCoreApplication::exit(0);
        };

    pages_ = new QStackedWidget(this);
    auto* connecting = new QWidget(pages_);
    connecting->setObjectName(QStringLiteral("连接数据库"));
    Label1 = namedLabel(connecting, QStringLiteral("Label1"), QStringLiteral("正在连接数据库……"));
    Label1->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(connecting))->addWidget(Label1);
    auto* downloading = new QWidget(pages_);
    downloading->setObjectName(QStringLiteral("下载更新文件"));
    Label2 =
        namedLabel(downloading, QStringLiteral("Label2"), QStringLiteral("正在下载更新目录文件……"));
    ProgressBar1 = new QProgressBar(downloading);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto* downloadLayout = new QVBoxLayout(downloading);
    downloadLayout->addWidget(Label2);
    downloadLayout->addWidget(ProgressBar1);
    pages_->addWidget(connecting);
    pages_->addWidget(downloading);
    (new QVBoxLayout(this))->addWidget(pages_);
    // The minimum width fits 36 CJK characters in the label's font.
    setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QString(36, QChar(0x4e2d))));

    UpdateProcedure::Observer observer;
    observer.status = [this](const QString& text) {
        Label2->setText(text);
        // processEvents lets the new text paint during the procedure's blocking steps.
        QApplication::processEvents();
    };
    // The bar counts in units of 100 bytes.
    observer.progress = [this](qint64 received, qint64 expected) {
        // An unknown size (negative) becomes 0. For example, 250000 expected and 125000 received
        // give a maximum of 2500 and a value of 1250.
        ProgressBar1->setMaximum(int(qMax<qint64>(expected, 0) / 100));
        ProgressBar1->setValue(int(received / 100));
    };
    procedure_ = std::make_unique<UpdateProcedure>(programFolder, observer);
}

TfrmServerUpdate::~TfrmServerUpdate() = default;

void TfrmServerUpdate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // started_ makes the sequence run on the first show only.
    if (started_)
        return;
    started_ = true;
    QTimer::singleShot(kStepDelayMs, this, &TfrmServerUpdate::connectDatabase);
}

void TfrmServerUpdate::end(const QString& message) {
    if (!message.isEmpty())
        prompts().message(this, message);
    // false is passed on every path through here, including a quiet cancel with an empty message.
    endProgram_(false);
}

void TfrmServerUpdate::connectDatabase() {
    if (const QString failed = procedure_->openDatabase(); !failed.isEmpty()) {
        Label1->setText(QStringLiteral("连接数据库失败."));
        return end(failed);
    }
    Label1->setText(QStringLiteral("数据库连接成功！"));
    if (const QString failed = procedure_->readCurrentVersion(); !failed.isEmpty())
        return end(failed);
    // Switches to the download page, where Label2 receives the statuses from here on.
    pages_->setCurrentIndex(1);
    QTimer::singleShot(kStepDelayMs, this, &TfrmServerUpdate::fetchUpdates);
}

void TfrmServerUpdate::fetchUpdates() {
    Label2->setText(QStringLiteral("正在连接到Internet......"));
    QApplication::processEvents();
    // online reads serverAddress again, and both reads come from the same setting.
    if (UpdateProcedure::serverReachable(UpdateProcedure::serverAddress()))
        online();
    else
        offline();
}

void TfrmServerUpdate::online() {
    const QUrl base = UpdateProcedure::serverAddress();
    QString failed = procedure_->fetchList(base);
    if (failed.isEmpty())
        failed = procedure_->loadList(procedure_->downloadFolder());
    if (failed.isEmpty())
        failed = procedure_->takeProgramFolder();
    if (!failed.isEmpty())
        return end(failed);
    // The title shows both versions, which are known only after loadList.
    setWindowTitle(QStringLiteral("塔瑟民间借贷管理软件单机版自动升级  ") +
                   procedure_->currentVersion() + QStringLiteral(" To ") +
                   procedure_->newVersion());
    if (failed = procedure_->downloadFiles(base); !failed.isEmpty())
        return end(failed);
    applyAndFinish();
}

void TfrmServerUpdate::offline() {
    prompts().message(this, QStringLiteral("域名解析失败！确认您的电脑已经连接到Internet"));
    // Declining here, or cancelling the file dialog, ends quietly with no message.
    if (!prompts().question(this,
                            QStringLiteral("不能联网的情况下，可以通过其他渠道获得更新包文件！"
                                           "可以直接选择更新包\r是否选择更新包？")))
        return end(QString());
    const QString list = prompts().openFile(this, QStringLiteral("选择更新目录文件"),
                                            QStringLiteral("UpdateCnt.txt|UpdateCnt.txt"));
    if (list.isEmpty())
        return end(QString());
    // The package folder is the one holding the chosen list, which must have UpdateCnt.sum and its
    // signature beside it.
    QString failed = procedure_->loadList(QFileInfo(list).absolutePath());
    // Files are never replaced under a running workstation, whatever the source.
    if (failed.isEmpty())
        failed = procedure_->takeProgramFolder();
    if (!failed.isEmpty())
        return end(failed);
    applyAndFinish();
}

void TfrmServerUpdate::applyAndFinish() {
    if (const QString failed = procedure_->apply(); !failed.isEmpty())
        return end(failed);
    prompts().message(this, QStringLiteral("升级已完成！"));
    // Only this path passes true, which with the default ending restarts the workstation.
    endProgram_(true);
}

}  // namespace kelvane
