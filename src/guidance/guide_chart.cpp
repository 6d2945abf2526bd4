/*
 * Holds the guide chart's clickable regions in one table and paints the business-flow picture from
 * that same table. makeRegions lays out nineteen flow boxes in three columns plus a grid of
 * feature boxes. guideRegions builds the table once, and guideRegion finds an entry by number.
 * drawGuideChart paints the heading and column bands, then arrows placed from region rectangles,
 * then the boxes. helpPageAddress turns a region's page name into a local path or a site address.
 */
#include "guidance/guide_chart.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include "frame/program_folder.h"
#include "frame/settings.h"

namespace kelvane {

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 520;
constexpr int kBoxW = 130;
constexpr int kBoxH = 40;

QRect box(int x, int y, int w = kBoxW, int h = kBoxH) {
    return QRect(x, y, w, h);
}

// Help regions carry a page and an empty message, and note regions the reverse. The box fill and
// clickRegion both tell the two apart by whether message is empty.
GuideRegion help(int n, QRect r, const char* caption, const char* page) {
    return {n, r, QString::fromUtf8(caption), QString::fromLatin1(page), QString()};
}

GuideRegion note(int n, QRect r, const char* caption, const char* message) {
    return {n, r, QString::fromUtf8(caption), QString(), QString::fromUtf8(message)};
}

// The three columns of the flow (funds in, the firm, loans out) and the strip
// of feature pages below them.
QList<GuideRegion> makeRegions() {
    // These are the x positions of the left, middle and right columns; the 150-wide boxes at x 215
    // and 600 sit between them.
    const int lx = 40, mx = 415, rx = 790;
    QList<GuideRegion> r = {
        help(1, box(lx, 70), "出借人资料", "RZ.htm"),
        help(2, box(lx, 125), "拆借融资登记", "RZ.htm"),
        help(3, box(lx, 180), "生成付息计划", "RZ.htm"),
        help(4, box(lx, 235), "付款日程表", "RZ.htm"),
        help(5, box(lx, 290), "利息支付确认", "RZ.htm"),
        help(6, box(lx, 345), "支付明细", "RZ.htm"),
        note(7, box(215, 125, 150, kBoxH), "借入资金合计",
             "进入拆借融资登记，取消登记时间过滤，则可查询总借入资金，也可按业务员/拆借类别分别"
             "统计查询！"),
        note(8, box(mx, 70), "其他费用", "其他费用管理暂未纳入本软件！"),
        help(9, box(600, 235, 150, kBoxH), "催款日程", "DK_DQ.htm"),
        note(10, box(mx, 345), "资金日报", "进入统计报表，查询资金日报！"),
        help(11, box(600, 290, 150, kBoxH), "催款日程表", "DK_DQ.htm"),
        help(12, box(rx, 290), "回款确认", "DK_DQ.htm"),
        help(13, box(rx, 345), "回款明细", "DK_DQ.htm"),
        help(14, box(rx, 70), "借款人资料", "DK.htm"),
        help(15, box(rx, 125), "贷款登记", "DK.htm"),
        help(16, box(rx, 180), "生成还款计划", "DK.htm"),
        help(17, box(rx, 235), "放款入帐", "DK.htm"),
        help(18, box(600, 345, 150, kBoxH), "催款通知", "DK_DQ.htm"),
        help(19, box(600, 180, 150, kBoxH), "逾期未还", "DK_DQ.htm"),
    };
    struct Feature {
        int n;
        const char* caption;
        const char* page;
    };
    const Feature features[] = {
        {20, "展期续借", "Exd1_XQ.htm"},       {21, "预先扣息", "Exd3_YXJ.htm"},
        {22, "单号规则", "Exd4_BillID.htm"},   {23, "重新约定归还", "Exd2_CXYGH.htm"},
        {24, "现金银行", "Exd7_XJBank.htm"},   {26, "尾期计息", "ExdA_WRJX.htm"},
        {27, "结清转帐", "ExdC_JZZK.htm"},     {28, "合同模板", "ExdD_Contract.htm"},
        {29, "短信催款", "Exd8_SMS.htm"},      {30, "借出分期", "Exd9_JCFQ.htm"},
        {31, "按日计息", "Exd5_LxByDay.htm"},  {32, "图像采集", "ExdE_PicCap.htm"},
        {33, "逾期利息", "ExdF_YQLX.htm"},     {34, "业务提成", "ExdG__TC.htm"},
        {36, "参数说明", "ExdB_ParaDesp.htm"},
    };
    // Worked layout: 8 boxes of 104 plus 7 gaps of 8 take 888 pixels, so left = (960 - 888) / 2 =
    // 36. The 15 features fill row 0 with eight and row 1 with seven, at y 436 and 474, ending at
    // 504 inside the grey strip drawn from 410 to 512.
    const int perRow = 8, fw = 104, fh = 30, gap = 8, top = 436;
    const int left = (kWidth - perRow * fw - (perRow - 1) * gap) / 2;
    int i = 0;
    for (const Feature& f : features) {
        const QRect rect(left + (i % perRow) * (fw + gap), top + (i / perRow) * (fh + gap), fw, fh);
        r.append(help(f.n, rect, f.caption, f.page));
        ++i;
    }
    return r;
}

// Draws the shaft, then two 9-pixel barbs from the tip. The line running from to back toward from
// is turned 25 degrees each way, so the head points at to whatever the direction.
void arrow(QPainter& p, QPoint from, QPoint to) {
    p.drawLine(from, to);
    const QLineF line(to, from);
    QLineF side = line;
    side.setLength(9);
    for (qreal turn : {25.0, -25.0}) {
        QLineF s = side;
        s.setAngle(line.angle() + turn);
        p.drawLine(s);
    }
}

}  // namespace

QSize guideChartSize() {
    return QSize(kWidth, kHeight);
}

const QList<GuideRegion>& guideRegions() {
    // Built on the first call only; the returned reference and the pointers handed out by
    // guideRegion stay valid for the rest of the run.
    static const QList<GuideRegion> regions = makeRegions();
    return regions;
}

// Uses a linear search over the table and returns nullptr for a number not in it.
const GuideRegion* guideRegion(int number) {
    for (const GuideRegion& r : guideRegions())
        if (r.number == number)
            return &r;
    return nullptr;
}

QImage drawGuideChart() {
    QImage image(guideChartSize(), QImage::Format_RGB32);
    image.fill(QColor(250, 248, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(150, 30, 30));
    p.drawText(QRect(0, 10, kWidth, 40), Qt::AlignCenter, QStringLiteral("民间借贷业务流程向导图"));

    // Column bands with their headings.
    struct Band {
        int x, w;
        const char* title;
        QColor colour;
    };
    const Band bands[] = {{25, 350, "资金来源：拆借融资", QColor(225, 238, 250)},
                          {400, 160, "本公司资金", QColor(235, 245, 225)},
                          {585, 360, "资金运用：贷款与催收", QColor(250, 235, 225)}};
    font.setPixelSize(14);
    p.setFont(font);
    // The bands are painted before the arrows and boxes so that everything drawn later sits on top
    // of them.
    for (const Band& b : bands) {
        p.setPen(Qt::NoPen);
        p.setBrush(b.colour);
        p.drawRoundedRect(QRect(b.x, 45, b.w, 355), 10, 10);
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRect(b.x, 47, b.w, 20), Qt::AlignCenter, QString::fromUtf8(b.title));
    }
    p.setBrush(QColor(240, 240, 240));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(25, 410, 920, 102), 10, 10);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRect(25, 412, 920, 22), Qt::AlignCenter,
               QStringLiteral("功能说明（点击查看帮助）"));

    // The flow between the boxes.
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // These helpers dereference guideRegion's result unchecked, so every number passed to them
    // must exist in the table.
    auto bottom = [](int n) {
        const QRect r = guideRegion(n)->rect;
        return QPoint(r.center().x(), r.bottom() + 1);
    };
    auto top = [](int n) {
        const QRect r = guideRegion(n)->rect;
        return QPoint(r.center().x(), r.top() - 1);
    };
    auto left = [](int n) {
        const QRect r = guideRegion(n)->rect;
        return QPoint(r.left() - 1, r.center().y());
    };
    auto right = [](int n) {
        const QRect r = guideRegion(n)->rect;
        return QPoint(r.right() + 2, r.center().y());
    };
    // Each column's boxes are numbered top to bottom, so linking n to n + 1 joins each box to the
    // one below it: 1 to 6 on the left, 14 to 17 on the right.
    for (int n : {1, 2, 3, 4, 5})
        arrow(p, bottom(n), top(n + 1));
    for (int n : {14, 15, 16})
        arrow(p, bottom(n), top(n + 1));
    arrow(p, bottom(12), top(13));
    arrow(p, bottom(19), top(9));
    arrow(p, bottom(9), top(11));
    arrow(p, right(11), left(12));
    arrow(p, bottom(11), top(18));
    arrow(p, right(2), left(7));
    // Ends on the left edge of box 10, eight pixels below its top, rather than at its centre.
    arrow(p, right(7), QPoint(guideRegion(10)->rect.left() - 1, guideRegion(10)->rect.top() + 8));
    // A loan paid out puts its due lines into the collection calendar.
    arrow(p, left(17), right(9));

    // The boxes themselves.
    font.setBold(false);
    for (const GuideRegion& r : guideRegions()) {
        // Feature boxes are told apart only by number, so feature numbers must stay at 20 or above
        // and flow numbers below 20.
        const bool feature = r.number >= 20;
        font.setPixelSize(feature ? 13 : 15);
        p.setFont(font);
        p.setPen(QPen(feature ? QColor(110, 110, 110) : QColor(40, 80, 140), 1.5));
        p.setBrush(r.message.isEmpty() ? QColor(255, 255, 255) : QColor(255, 250, 215));
        p.drawRoundedRect(r.rect, 6, 6);
        p.setPen(QColor(30, 30, 30));
        p.drawText(r.rect, Qt::AlignCenter, r.caption);
    }
    p.end();
    return image;
}

QString helpPageAddress(const QString& page) {
    // A file in the program's Help folder wins. Otherwise the configured site gets a trailing
    // slash when it lacks one, so a name such as RZ.htm is joined directly under the site.
    const QString local = ProgramPath(QStringLiteral("Help/") + page);
    if (QFileInfo::exists(local))
        return local;
    QString site = Settings::helpSiteAddress();
    if (!site.endsWith(u'/'))
        site += u'/';
    return site + page;
}

}  // namespace kelvane
