/*
 * Shows the due-items reminder as a frameless, always-on-top tool window near the bottom-right
 * corner of the primary screen's work area. ShowDueItemsHint reads the counts through
 * countDueItems and, only when that succeeds, beeps and shows a self-deleting TfrmHint. The window
 * closes on a click on its body or labels, while its button runs the caller's schedule action
 * first. paintEvent draws the rounded card that the translucent background leaves visible.
 */
#include "guidance/hint_window.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// Distance of the hint from the right and bottom edges of the screen's work area.
constexpr int kRightGap = 5;
constexpr int kBottomGap = 30;

}  // namespace

TfrmHint::TfrmHint(const DueItemCounts& counts, std::function<void()> viewSchedule, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TfrmHint"));
    setWindowTitle(QStringLiteral("当日事务提醒"));
    // This keeps the area outside paintEvent's rounded rectangle see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    applyProgramFont(this);
    setToolTip(QStringLiteral("鼠标单击关闭本提示"));

    auto* title = namedLabel(this, QStringLiteral("lblTitle"), QStringLiteral("收款付款提醒"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("color: red;"));
    lblWarn = namedLabel(this, QStringLiteral("lblWarn"), dueItemsText(counts));
    QPushButton* view = namedButton(this, QStringLiteral("cmdView"), QStringLiteral("查看日程"));
    // viewSchedule is copied into the slot. An empty function is skipped, and the hint still
    // closes.
    connect(view, &QPushButton::clicked, this, [this, viewSchedule] {
        if (viewSchedule)
            viewSchedule();
        close();
    });
    // Clicks on the labels reach the window, which closes.
    for (QLabel* l : {title, lblWarn})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addWidget(title);
    layout->addWidget(lblWarn);
    layout->addWidget(view, 0, Qt::AlignRight);
    // adjustSize must come first, because the position below uses the final width and height.
    adjustSize();

    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Example: a work area 1920 wide at x 0 and a hint 300 wide give x = 1920 - 300 - 5 = 1615.
    move(work.x() + work.width() - width() - kRightGap,
         work.y() + work.height() - height() - kBottomGap);
}

void TfrmHint::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    close();
}

void TfrmHint::paintEvent(QPaintEvent*) {
    // A note card of our own in place of a shaped picture.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 150, 40), 2));
    p.setBrush(QColor(255, 248, 210));
    p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 12, 12);
}

bool ShowDueItemsHint(QWidget* owner, std::function<void()> viewSchedule) {
    // When the counts cannot be read, nothing is shown and no beep sounds.
    const auto counts = countDueItems(DM().db(), QDate::currentDate());
    if (!counts)
        return false;
    QApplication::beep();
    auto* hint = new TfrmHint(*counts, std::move(viewSchedule), owner);
    hint->setAttribute(Qt::WA_DeleteOnClose);
    hint->show();
    return true;
}

}  // namespace kelvane
