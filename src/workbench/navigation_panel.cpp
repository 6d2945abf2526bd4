/*
 * Builds a collapsible side menu from a fixed table: a title row with a hide button, then for each
 * group a bold header button and a list of flat item buttons. Only one group's list is laid out
 * and shown at a time. Clicking a header re-lays the panel with that group open, and clicking an
 * item emits its caption. The panel's event filter bolds and tints an item while the mouse is over
 * it.
 */
#include "workbench/navigation_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

const QColor kHover(251, 241, 232);

// setStyleSheet replaces the whole sheet, so both branches repeat the alignment, padding and
// border. Only the background differs, along with the bold font set above.
void setHovered(QPushButton* item, bool hovered) {
    QFont f = item->font();
    f.setBold(hovered);
    item->setFont(f);
    item->setStyleSheet(hovered ? QStringLiteral("text-align:left; padding-left:18px; border:none;"
                                                 "background-color:%1;")
                                      .arg(kHover.name())
                                : QStringLiteral("text-align:left; padding-left:18px; border:none;"
                                                 "background:transparent;"));
}

}  // namespace

// A function-local static is built once, on the first call. The constructor and openGroup index it
// by the same zero-based position as headers_ and lists_.
const QVector<NavigationGroup>& NavigationPanel::groups() {
    static const QVector<NavigationGroup> g = {
        {QStringLiteral("贷款管理"),
         {QStringLiteral("贷款登记"), QStringLiteral("催款日程"), QStringLiteral("催款日程表"),
          QStringLiteral("回款明细"), QStringLiteral("借款人资料")}},
        {QStringLiteral("拆借融资管理"),
         {QStringLiteral("拆借融资登记"), QStringLiteral("付款日程表"), QStringLiteral("支付明细"),
          QStringLiteral("出借人资料")}},
        {QStringLiteral("统计分析"),
         {QStringLiteral("贷款日报"), QStringLiteral("拆借日报"), QStringLiteral("资金日报"),
          QStringLiteral("利润分析"), QStringLiteral("现金银行总帐/明细"),
          QStringLiteral("现金银行调帐")}},
        {QStringLiteral("基本信息"),
         {QStringLiteral("借款人资料"), QStringLiteral("出借人资料"),
          QStringLiteral("职员/代理人资料"), QStringLiteral("合同模板管理"),
          QStringLiteral("银行帐号")}},
        {QStringLiteral("系统维护"),
         {QStringLiteral("系统参数设置"), QStringLiteral("登陆密码设置"),
          QStringLiteral("设置启动画面"), QStringLiteral("数据库备份"),
          QStringLiteral("数据库还原"), QStringLiteral("数据清除"),
          QStringLiteral("大小字体切换")}},
        {QStringLiteral("技术支持"),
         {QStringLiteral("使用向导-动画演示"), QStringLiteral("在线升级更新"),
          QStringLiteral("关于...")}},
    };
    return g;
}

NavigationPanel::NavigationPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NavigationPanel"));
    // A minimum width of 0 lets the panel shrink completely; the maximum caps it at 220 pixels.
    setMinimumWidth(0);
    setMaximumWidth(220);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(1);

    title_ = new QWidget(this);
    auto* titleRow = new QHBoxLayout(title_);
    titleRow->setContentsMargins(4, 2, 2, 2);
    titleRow->addWidget(new QLabel(QStringLiteral(" 功能导航菜单"), title_), 1);
    auto* hide = new QToolButton(title_);
    hide->setObjectName(QStringLiteral("btnHideNavigation"));
    hide->setText(QStringLiteral("<<"));
    hide->setToolTip(QStringLiteral("隐藏导航菜单"));
    // The button does not hide anything itself; it only emits hideRequested for the owner to act
    // on.
    connect(hide, &QToolButton::clicked, this, &NavigationPanel::hideRequested);
    titleRow->addWidget(hide);

    const auto& all = groups();
    for (int g = 0; g < all.size(); ++g) {
        auto* header = new QPushButton(all[g].header, this);
        header->setObjectName(QStringLiteral("NavGroup%1").arg(g + 1));
        header->setStyleSheet(QStringLiteral("text-align:left; padding:6px; font-weight:bold;"));
        // Groups are numbered from 1 in openGroup, so the header at index g opens group g + 1.
        connect(header, &QPushButton::clicked, this, [this, g] { openGroup(g + 1); });
        headers_ << header;

        auto* list = new QWidget(this);
        auto* items = new QVBoxLayout(list);
        items->setContentsMargins(0, 4, 0, 4);
        items->setSpacing(0);
        for (const QString& text : all[g].items) {
            auto* item = new QPushButton(text, list);
            item->setFlat(true);
            item->setCursor(Qt::PointingHandCursor);
            setHovered(item, false);
            // Each item's Enter and Leave events come to eventFilter below, which switches the
            // hover look.
            item->installEventFilter(this);
            // The caption is captured by value, so each button emits its own text.
            connect(item, &QPushButton::clicked, this, [this, text] { Q_EMIT itemClicked(text); });
            items->addWidget(item);
        }
        items->addStretch();
        lists_ << list;
    }
    openGroup(1);
}

void NavigationPanel::openGroup(int group) {
    // Out-of-range numbers, including 0, leave the layout and opened_ unchanged.
    if (group < 1 || group > headers_.size())
        return;
    opened_ = group;
    // Taking an item out of a layout hands it over; the widgets it held stay.
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    layout_->addWidget(title_);
    for (int g = 0; g < headers_.size(); ++g) {
        const bool open = g + 1 == group;
        headers_[g]->setText((open ? QStringLiteral("▶ ") : QStringLiteral("   ")) +
                             groups()[g].header);
        layout_->addWidget(headers_[g]);
        // With stretch 1 the open list takes the spare height. Opening group 3 gives title,
        // headers 1–3, list 3, then headers 4–6 pushed to the bottom.
        if (open)
            layout_->addWidget(lists_[g], 1);
        // Closed lists are still children of the panel, though out of the layout, so they must be
        // hidden explicitly.
        lists_[g]->setVisible(open);
    }
}

// Matching is by caption across every group. A caption listed in two groups, such as 借款人资料,
// changes in both.
void NavigationPanel::setItemEnabled(const QString& item, bool enabled) {
    for (QWidget* list : lists_)
        for (QPushButton* b : list->findChildren<QPushButton*>())
            if (b->text() == item)
                b->setEnabled(enabled);
}

bool NavigationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (auto* item = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::Enter)
            setHovered(item, true);
        else if (event->type() == QEvent::Leave)
            setHovered(item, false);
    }
    // Hover styling never consumes the event; it always passes on to the base filter.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvane
