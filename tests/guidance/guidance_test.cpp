// The guide with its regions and help pages, and the due-items hint.
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/date_text.h"
#include "guidance/due_items.h"
#include "guidance/guide_chart.h"
#include "guidance/guide_window.h"
#include "guidance/hint_window.h"
#include "test_support.h"
#include "workbench/main_window.h"

using namespace kelvane;

namespace {

// Catches the web addresses the code under test opens.
class OpenedAddresses : public QObject {
    Q_OBJECT
  public:
    // With a handler set for https, QDesktopServices::openUrl calls open() instead of a browser.
    // The destructor removes it so later code gets the default again.
    OpenedAddresses() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~OpenedAddresses() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QStringList urls;
  public Q_SLOTS:
    void open(const QUrl& url) { urls << url.toString(); }
};

// GHStu is the repayment state; the test below counts 1 as repaid and 2 as partly repaid.
void loanLine(int mainId, const QDate& due, int ghStu) {
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TDKYDDetail (MainID, BillID, YDDate, GHStu) values (?, "
                      "'D', ?, ?)",
                      {mainId, dateText(due), ghStu}));
}

// Same as loanLine for financing lines, all under main record 1.
void financingLine(const QDate& due, int ghStu) {
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TRZDetail (MainID, BillID, YDDate, GHStu) values (1, 'R', ?, ?)",
                      {dateText(due), ghStu}));
}

}  // namespace

TEST(DueItems, CountsOpenLinesByWhenTheyFallDue) {
    test::TempHome home;
    const QDate t(2024, 3, 10);
    // An empty optional means the counts could not be read. With no lines every count is 0.
    auto counts = countDueItems(DM().db(), t);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(dueItemsText(*counts),
              "贷款-本日-0笔;贷款-近周-0笔\n贷款-近月-0笔;贷款-逾期-0笔\n"
              "拆借-本日-0笔;拆借-近周-0笔\n拆借-近月0笔\n");

    // SZStu 1 and 2 mark the doubtful and dead loans left out below; only lines under main record
    // 1 are counted.
    ASSERT_TRUE(
        DM().ExecASQL("Insert into TDKMain (ID, BillID, SZStu) values (1, 'D1', 0), "
                      "(2, 'D2', 1), (3, 'D3', 2)"));
    // Windows from day t: today is t, the near week is t to t+6, the near month t to t+30, and
    // overdue is before t. Loans: today 2, week 3, month 5, overdue 1. Financing: today 1, week 1,
    // month 2.
    loanLine(1, t, 0);              // today, week, month
    loanLine(1, t, 2);              // partly repaid still counts
    loanLine(1, t, 1);              // repaid: not counted
    loanLine(1, t.addDays(-1), 0);  // overdue only
    loanLine(1, t.addDays(6), 0);   // week and month
    loanLine(1, t.addDays(7), 0);   // month only
    loanLine(1, t.addDays(30), 0);  // month only
    loanLine(1, t.addDays(31), 0);  // beyond the month
    loanLine(2, t, 0);              // doubtful loan: left out
    loanLine(3, t.addDays(-5), 0);  // dead loan: left out
    financingLine(t, 0);
    financingLine(t.addDays(20), 0);  // month, not week
    financingLine(t.addDays(-3), 0);  // financing has no overdue count
    financingLine(t.addDays(2), 1);   // paid

    counts = countDueItems(DM().db(), t);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(dueItemsText(*counts),
              "贷款-本日-2笔;贷款-近周-3笔\n贷款-近月-5笔;贷款-逾期-1笔\n"
              "拆借-本日-1笔;拆借-近周-1笔\n拆借-近月2笔\n");
}

TEST(DueItems, TheHintSitsBottomRightClosesOnAClickAndLeadsToTheSchedule) {
    test::TempHome home;
    QWidget owner;
    int viewed = 0;
    // The callback leads to the schedule. The call returns false when no hint can be shown.
    ASSERT_TRUE(ShowDueItemsHint(&owner, [&] { ++viewed; }));
    auto* hint = owner.findChild<TfrmHint*>("TfrmHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(hint->findChild<QLabel*>("lblWarn")->text().startsWith("贷款-本日-0笔"));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // availableGeometry leaves out the taskbar area. The hint's right edge sits 5 pixels inside it
    // and its bottom edge 30.
    EXPECT_EQ(hint->geometry().right(), work.right() - 5);
    EXPECT_EQ(hint->geometry().bottom(), work.bottom() - 30);

    // Clicking the message only closes the hint; the callback runs from the view button alone.
    QTest::mouseClick(hint->findChild<QLabel*>("lblWarn"), Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(viewed, 0);

    // The first hint may still exist hidden, so the visible one is picked among all the hints.
    ASSERT_TRUE(ShowDueItemsHint(&owner, [&] { ++viewed; }));
    QPointer<TfrmHint> second;
    for (TfrmHint* h : owner.findChildren<TfrmHint*>())
        if (h->isVisible())
            second = h;
    ASSERT_FALSE(second.isNull());
    second->findChild<QPushButton*>("cmdView")->click();
    EXPECT_EQ(viewed, 1);
    // QPointer becomes null once the widget is deleted, and QTRY_VERIFY waits for that deferred
    // deletion.
    QTRY_VERIFY(second.isNull());  // closed and gone

    // Without readable counts nothing is shown.
    DM().close();
    // Counting hints before the call means a hint created but hidden would still fail the check.
    const int before = int(owner.findChildren<TfrmHint*>().size());
    EXPECT_FALSE(ShowDueItemsHint(&owner, [] {}));
    EXPECT_EQ(owner.findChildren<TfrmHint*>().size(), before);
}

TEST(Guide, RegionsLeadToTheirHelpPagesOrHints) {
    struct Case {
        std::vector<int> regions;
        const char* page;
    };
    // Each entry lists every region whose button opens that Help page. Regions 7, 8 and 10 show a
    // message instead.
    const Case pages[] = {
        {{1, 2, 3, 4, 5, 6}, "RZ.htm"}, {{9, 11, 12, 13, 18, 19}, "DK_DQ.htm"},
        {{14, 15, 16, 17}, "DK.htm"},   {{20}, "Exd1_XQ.htm"},
        {{21}, "Exd3_YXJ.htm"},         {{22}, "Exd4_BillID.htm"},
        {{23}, "Exd2_CXYGH.htm"},       {{24}, "Exd7_XJBank.htm"},
        {{26}, "ExdA_WRJX.htm"},        {{27}, "ExdC_JZZK.htm"},
        {{28}, "ExdD_Contract.htm"},    {{29}, "Exd8_SMS.htm"},
        {{30}, "Exd9_JCFQ.htm"},        {{31}, "Exd5_LxByDay.htm"},
        {{32}, "ExdE_PicCap.htm"},      {{33}, "ExdF_YQLX.htm"},
        {{34}, "ExdG__TC.htm"},         {{36}, "ExdB_ParaDesp.htm"},
    };
    test::TempHome home;
    test::OpenedFiles opened;
    TfrmGuide guide;
    for (const Case& c : pages) {
        for (int n : c.regions) {
            opened.paths.clear();
            auto* button = guide.findChild<QPushButton*>(QStringLiteral("btnRegion%1").arg(n));
            ASSERT_NE(button, nullptr) << n;
            button->click();
            ASSERT_EQ(opened.paths.size(), 1) << n;
            // Pages open as local files under Help in the temporary home, caught by OpenedFiles.
            EXPECT_EQ(opened.paths[0], home.file(QStringLiteral("Help/") + c.page)) << n;
            // The shipped page is there and is a page in Chinese.
            QFile page(opened.paths[0]);
            ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << c.page;
            const QString html = QString::fromUtf8(page.readAll());
            EXPECT_TRUE(html.contains("<h1>")) << c.page;
            // A paragraph whose text before the next tag holds a CJK ideograph shows that the page
            // is in Chinese.
            EXPECT_TRUE(
                html.contains(QRegularExpression(QStringLiteral("<p>[^<]*[\\x{4e00}-\\x{9fff}]"))))
                << c.page;
        }
    }
    const std::pair<int, const char*> hints[] = {
        {7,
         "进入拆借融资登记，取消登记时间过滤，则可查询总借入资金，也可按业务员/"
         "拆借类别分别统计查询！"},
        {8, "其他费用管理暂未纳入本软件！"},
        {10, "进入统计报表，查询资金日报！"},
    };
    for (const auto& [n, text] : hints) {
        home.prompts().clear();
        opened.paths.clear();
        guide.findChild<QPushButton*>(QStringLiteral("btnRegion%1").arg(n))->click();
        EXPECT_EQ(home.prompts().messages(), QStringList{QString::fromUtf8(text)}) << n;
        EXPECT_TRUE(opened.paths.isEmpty()) << n;
    }

    // A page missing from the Help folder is read on the help site.
    qputenv("KELVANE_HELP_SITE", "https://help.example.cn/pages");
    // With the local DK.htm gone, region 15 must fall back to the site in KELVANE_HELP_SITE, with
    // the page name appended.
    ASSERT_TRUE(QFile::remove(home.file("Help/DK.htm")));
    OpenedAddresses web;
    guide.clickRegion(15);
    EXPECT_EQ(web.urls, QStringList{"https://help.example.cn/pages/DK.htm"});
    // Unset so later code finds pages locally again.
    qunsetenv("KELVANE_HELP_SITE");
}

TEST(Guide, TheShippedPictureIsTheChartTheRegionsCover) {
    test::TempHome home;
    const QImage shipped(home.file("RPT/Guide.bmp"));
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(shipped.size(), guideChartSize());
    const QRect picture(QPoint(0, 0), guideChartSize());
    // Regions lie inside the picture and never overlap, so each point of the picture belongs to at
    // most one region. Comparing numbers checks each pair once.
    for (const GuideRegion& a : guideRegions()) {
        EXPECT_TRUE(picture.contains(a.rect)) << a.number;
        for (const GuideRegion& b : guideRegions())
            if (a.number < b.number) {
                EXPECT_FALSE(a.rect.intersects(b.rect)) << a.number << " and " << b.number;
            }
    }
    test::OpenedFiles opened;
    TfrmGuide guide;
    guide.show();
    const auto* label = guide.findChild<QLabel*>("imgGuide");
    EXPECT_EQ(label->pixmap().size(), guideChartSize());
    // Return on a dialog can press a default button; no region page may open from it.
    QTest::keyClick(&guide, Qt::Key_Return);
    EXPECT_TRUE(opened.paths.isEmpty()) << "Enter opens no page";
    QTest::keyClick(&guide, Qt::Key_Escape);
    EXPECT_EQ(guide.result(), QDialog::Rejected);
}

TEST(Guide, TheMainWindowOpensItOnTheFirstRunAndShowsTheHintAtEveryStart) {
    test::TempHome home;
    // Both runs use the same home. The first finds no NotFirst.txt, shows the first-run message,
    // opens the guide and writes the file, so the second run does neither.
    for (bool first : {true, false}) {
        home.prompts().clear();
        TfrmJDMain w;
        ASSERT_TRUE(w.FormCreate());
        w.show();
        QTRY_VERIFY(w.findChild<TfrmHint*>("TfrmHint") != nullptr);
        EXPECT_EQ(w.findChild<TfrmGuide*>("TfrmGuide") != nullptr, first);
        EXPECT_EQ(home.prompts().messages().contains(
                      "您是首次运行本软件，点击确认按钮然后查看软件使用动画说明！"),
                  first);
        EXPECT_TRUE(QFile::exists(home.file("NotFirst.txt")));

        if (auto* guide = w.findChild<TfrmGuide*>("TfrmGuide"))
            guide->close();
        // The 使用向导 command opens the guide on any run.
        ASSERT_TRUE(w.runCommand("使用向导"));
        QTRY_VERIFY(w.findChild<TfrmGuide*>("TfrmGuide") != nullptr);
        w.findChild<TfrmGuide*>("TfrmGuide")->close();

        // The hint's view button switches the main window to the calendar page and checks
        // ToolButton1.
        w.findChild<TfrmHint*>("TfrmHint")->findChild<QPushButton*>("cmdView")->click();
        EXPECT_EQ(w.pageControl()->currentIndex(), int(TfrmJDMain::PageCalendar));
        EXPECT_TRUE(w.findChild<QToolButton*>("ToolButton1")->isChecked());
        w.close();
    }
}

#include "guidance_test.moc"
