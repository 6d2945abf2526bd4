/*
 * Tests the main window's creation, showing and closing inside a TempHome, which isolates files
 * and scripted prompts for each test. Each test constructs TfrmJDMain, requires FormCreate to
 * succeed (or checks that it fails), and then inspects side effects: parameters and seeded
 * templates, files written under the home, the page opened by each toolbar button, the tray
 * toggle, and the layout for a given edition and font. state().edition and the TPara row are set
 * before FormCreate because creation reads them.
 */
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSet>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "test_support.h"
#include "workbench/main_window.h"
#include "workbench/navigation_panel.h"

using namespace kelvane;

namespace {

// Creates, shows and closes a main window the way start-up does.
void runMainWindowOnce() {
    // The short wait lets queued start-up work, such as the first activation, run before the
    // window closes.
    TfrmJDMain w;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    QTest::qWait(20);
    w.close();
}

}  // namespace

TEST(MainWindow, EditionThreeSkipsTheFirstRunMessage) {
    test::TempHome home;
    state().edition = 3;
    runMainWindowOnce();
    EXPECT_TRUE(home.prompts().messages().isEmpty());
    // With edition 3 no first-run message appears, and no NotFirst.txt marker is written.
    EXPECT_FALSE(QFile::exists(home.file("NotFirst.txt")));
}

TEST(MainWindow, ParametersAreLoadedAtCreation) {
    test::TempHome home;
    // The parameter row is changed and reopened before creation; an existing LargeFont.txt is what
    // raises the font size to 11.
    ASSERT_TRUE(DM().ExecASQL("Update TPara Set SoftName=' ', TotalGZ=1, TQHintDays=7"));
    ASSERT_TRUE(DM().openPara());
    QFile(home.file("LargeFont.txt")).open(QIODevice::WriteOnly);

    TfrmJDMain w;
    ASSERT_TRUE(w.FormCreate());
    EXPECT_EQ(w.windowTitle(), " ");  // an empty display name leaves the caption blank
    EXPECT_EQ(state().params.MoneyFormat, "#,##0");
    EXPECT_EQ(state().params.TQHintDays, 7);
    EXPECT_EQ(state().fontSize, 11);
    // Creation seeds three ModType 0 contract templates, and the highest ID is the third.
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TContractModel where ModType=0"), "3");
    EXPECT_EQ(DM().GetDataBySQL("Select ModName from TContractModel order by ID desc"),
              "合同模板3");

    // A second load does not seed the templates again.
    ASSERT_TRUE(w.LoadParameters());
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TContractModel"), "3");
}

TEST(MainWindow, SavedWidthsComeBackUnchangedAfterAStartWithTheLargeFont) {
    test::TempHome home;
    QFile(home.file("LargeFont.txt")).open(QIODevice::WriteOnly);
    // Tab-separated widths with CRLF endings, as the grid file stores them.
    const QByteArray widths = "BillID\t160\r\nClientName\t97\r\n";
    {
        QFile f(home.file("DB/DBGridEh2.Txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(widths);
    }
    // Two starts in a row with the large font must each leave the saved widths as they were, so a
    // font-scaled width is never written back and compounded.
    for (int start = 1; start <= 2; ++start) {
        runMainWindowOnce();
        QFile f(home.file("DB/DBGridEh2.Txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Splitting on '\n' keeps each '\r', so rejoining the first two lines with '\n' rebuilds
        // the original bytes exactly.
        const QList<QByteArray> lines = f.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0] + '\n' + lines[1] + '\n', widths) << "after start " << start;
    }
}

TEST(MainWindow, ToolbarButtonsShowTheirPagesAndTheTrayMenuHidesAndShows) {
    test::TempHome home;
    TfrmJDMain w;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    // Processing events lets the first activation open the loan register before buttons are
    // clicked.
    QCoreApplication::processEvents();  // the first activation opens the loan register
    QTabWidget* pages = w.pageControl();
    // Pages are reached by the toolbar only: no tab row to click.
    EXPECT_FALSE(pages->tabBar()->isVisible());

    struct Case {
        const char* button;
        const char* page;
    };
    // The button caption and the page title may differ, e.g. the financing register button opens a
    // page with a shorter title.
    const Case cases[] = {
        {"催款日程", "催款日程"},     {"催款日程表", "催款日程表"},     {"回款明细", "回款明细"},
        {"拆借融资登记", "融资登记"}, {"付款日程表", "利息支付日程表"}, {"支付明细", "支付明细"},
        {"往来对帐", "现金对帐"},     {"现金银行", "现金银行"},         {"统计", "统计"},
        {"借款登记", "借贷登记"},
    };
    QSet<QWidget*> shown;
    for (const Case& c : cases) {
        QToolButton* button = nullptr;
        // The last button with a matching caption wins.
        for (QToolButton* b : w.findChildren<QToolButton*>())
            if (b->text() == QString::fromUtf8(c.button))
                button = b;
        ASSERT_NE(button, nullptr) << c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(pages->tabText(pages->currentIndex()), QString::fromUtf8(c.page)) << c.button;
        EXPECT_TRUE(pages->currentWidget()->isVisible()) << c.button;
        shown.insert(pages->currentWidget());
    }
    // Ten distinct widgets for ten buttons: no two buttons share a page.
    EXPECT_EQ(shown.size(), int(std::size(cases)));  // every button has a page of its own

    QAction* toggle = nullptr;
    // The tray toggle is found by its text, mnemonic included; triggering it twice hides and then
    // shows the window.
    for (QAction* a : w.findChildren<QAction*>())
        if (a->text() == QStringLiteral("显示/隐藏(&H)"))
            toggle = a;
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    EXPECT_FALSE(w.isVisible());
    toggle->trigger();
    EXPECT_TRUE(w.isVisible());
    w.close();
}

TEST(MainWindow, SplashPictureIsReplacedAndReported) {
    test::TempHome home;
    TfrmJDMain w;
    ASSERT_TRUE(w.FormCreate());
    const QString chosen = home.path() + "mine.bmp";
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BMpicture");
    f.close();
    // The file answer is queued before chooseSplashPicture asks; the chosen bytes must land
    // unchanged in RPT/Splash.bmp.
    home.prompts().answerFile(chosen);
    w.chooseSplashPicture();
    QFile splash(home.file("RPT/Splash.bmp"));
    ASSERT_TRUE(splash.open(QIODevice::ReadOnly));
    EXPECT_EQ(splash.readAll(), "BMpicture");
    EXPECT_TRUE(home.prompts().messages().contains("启动图片设置成功！"));
}

TEST(MainWindow, LoginPasswordIsAskedAtCreationAndAWrongOneEndsTheProgram) {
    struct Case {
        std::optional<QString> answer;
        bool goesOn;
    };
    // The check is case sensitive: only the exact text goes on, and a differently cased or
    // cancelled answer makes FormCreate return false with the wrong-password message.
    const Case cases[] = {
        {QString("Secret1"), true}, {QString("secret1"), false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        // Each round builds a fresh home and rewrites the clear-text password, so earlier rounds
        // do not affect it.
        test::TempHome home;
        // A clear-text password, as an older database holds it.
        ASSERT_TRUE(DM().ExecASQL("Update TPara Set LogPass='Secret1'"));
        ASSERT_TRUE(DM().openPara());
        home.prompts().answerText(c.answer);
        TfrmJDMain w;
        EXPECT_EQ(w.FormCreate(), c.goesOn);
        EXPECT_EQ(home.prompts().messages().contains("密码错误！"), !c.goesOn);
        // Whatever the answer, the clear text is gone from the database.
        EXPECT_NE(DM().GetDataBySQL("Select LogPass from TPara"), "Secret1");
    }
}

TEST(MainWindow, EditionOneNavigationFoldsAwayAndIsDraggedBack) {
    test::TempHome home;
    state().edition = 1;
    TfrmJDMain w;
    ASSERT_TRUE(w.FormCreate());
    w.resize(1366, 728);
    w.show();
    QTest::qWait(20);
    NavigationPanel* navigation = w.navigationPanel();
    ASSERT_TRUE(navigation->isVisible());
    ASSERT_GT(navigation->width(), 100);

    // Hiding the navigation collapses the splitter's first pane to zero width.
    navigation->findChild<QToolButton*>("btnHideNavigation")->click();
    QSplitter* splitter = w.navigationSplitter();
    EXPECT_EQ(splitter->sizes().value(0), 0);

    // The operator drags the handle from the left edge to the right.
    QSplitterHandle* handle = splitter->handle(1);
    ASSERT_TRUE(handle->isVisible());
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The move event is built by hand so it carries the held left button while dragging 180 pixels
    // to the right.
    QMouseEvent drag(QEvent::MouseMove, grip + QPoint(180, 0),
                     handle->mapToGlobal(grip + QPoint(180, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &drag);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(180, 0));
    EXPECT_GT(splitter->sizes().value(0), 100);
    EXPECT_GT(navigation->width(), 100);
    w.close();
}

TEST(MainWindow, OtherEditionsShowNeitherPanelNorHandle) {
    test::TempHome home;
    TfrmJDMain w;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    QTest::qWait(20);
    EXPECT_FALSE(w.navigationPanel()->isVisible());
    EXPECT_FALSE(w.navigationSplitter()->handle(1)->isVisible());
    w.close();
}

TEST(MainWindow, EveryToolbarButtonInViewOnALaptopScreenWithEitherFont) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large font" : "small font");
        test::TempHome home;
        if (large)
            QFile(home.file("LargeFont.txt")).open(QIODevice::WriteOnly);
        TfrmJDMain w;
        ASSERT_TRUE(w.FormCreate());
        w.resize(1366, 728);
        w.show();
        QTest::qWait(20);
        auto* bar = w.findChild<QToolBar*>("ToolBar");
        ASSERT_NE(bar, nullptr);
        int buttons = 0;
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            // Unnamed and qt_-prefixed buttons belong to the toolbar itself and are skipped; the
            // other 18 must be visible, end inside the bar's contents rect, and be at least as
            // wide as their caption.
            if (b->objectName().isEmpty() || b->objectName().startsWith("qt_"))
                continue;  // the toolbar's own overflow mark
            ++buttons;
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
            EXPECT_LE(b->geometry().right(), bar->contentsRect().right())
                << b->text().toStdString();
            // The caption is not cut.
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                << b->text().toStdString();
        }
        EXPECT_EQ(buttons, 18);
        w.close();
    }
}
