/*
 * The program's main window: it builds one page per kPages entry in a tab widget whose tabs are
 * hidden, then a toolbar, drop-down menus, a tray menu and a navigation panel, and maps each
 * caption to a command lambda in commands_. Every button, menu entry and navigation item reaches
 * its work through runCommand, which maps the caption through the alias table first. The
 * constructor builds everything. FormCreate then presets filters and loads the parameters,
 * startFirstQuery starts the loan query, and the first activation finishes that query and adds the
 * tray icon. grids_ collects every list grid, so money format, column widths and font size are
 * applied to all of them in one loop.
 */
#include "workbench/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "credit/credit_grade_window.h"
#include "credit/scoring_item_window.h"
#include "financing/lender_window.h"
#include "frame/about_dialog.h"
#include "frame/data_module.h"
#include "frame/desktop.h"
#include "frame/parameters_dialog.h"
#include "frame/password_change_dialog.h"
#include "frame/password_gate.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/program_icon.h"
#include "frame/prompt_service.h"
#include "frame/startup_log.h"
#include "frame/window_font.h"
#include "grid/list_grid.h"
#include "guidance/guide_window.h"
#include "guidance/hint_window.h"
#include "ledger/bank_list.h"
#include "loans/overdue_interest.h"
#include "maintenance/database_maintenance.h"
#include "maintenance/rebuild_dialog.h"
#include "parties/client_list.h"
#include "parties/employee_window.h"
#include "templates/template_library.h"
#include "workbench/cash_bank_pages.h"
#include "workbench/collection_calendar_page.h"
#include "workbench/collection_schedule_page.h"
#include "workbench/financing_register_page.h"
#include "workbench/loan_register_page.h"
#include "workbench/navigation_panel.h"
#include "workbench/payment_details_page.h"
#include "workbench/payment_schedule_page.h"
#include "workbench/repayment_details_page.h"
#include "workbench/statistics_pages.h"

namespace kelvane {

namespace {

// The object name and caption of one top-level page; an entry's position in kPages is its tab
// index, which the Page* constants select.
struct PageEntry {
    const char* name;
    const char* caption;
};

// Ten pages in tab order; addTab in buildPages follows this order, so reordering entries changes
// which page each Page* index shows.
constexpr PageEntry kPages[TfrmJDMain::PageCount] = {
    {"TabSheet1", "借贷登记"},  {"TabSheet2", "催款日程"},       {"TabSheet3", "催款日程表"},
    {"TabSheet4", "融资登记"},  {"TabSheet5", "利息支付日程表"}, {"TabSheet6", "统计"},
    {"TabSheet10", "回款明细"}, {"TabSheet11", "支付明细"},      {"TabSheet13", "现金银行"},
    {"TabSheet19", "现金对帐"},
};

// Entries of the toolbar, menus and navigation panel that do the same thing
// under another caption.
const QHash<QString, QString>& commandAliases() {
    // A function-local static, built on the first call and shared after that.
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("借款登记"), QStringLiteral("贷款登记")},
        {QStringLiteral("借款人"), QStringLiteral("借款人资料")},
        {QStringLiteral("借款人信息维护"), QStringLiteral("借款人资料")},
        {QStringLiteral("出借人"), QStringLiteral("出借人资料")},
        {QStringLiteral("出借人信息维护"), QStringLiteral("出借人资料")},
        {QStringLiteral("职员/代理人信息"), QStringLiteral("职员/代理人资料")},
        {QStringLiteral("参数设置"), QStringLiteral("系统参数设置")},
        {QStringLiteral("使用向导"), QStringLiteral("使用向导-动画演示")},
        {QStringLiteral("（使用向导）动画教程"), QStringLiteral("使用向导-动画演示")},
        {QStringLiteral("在线升级"), QStringLiteral("在线升级更新")},
        {QStringLiteral("关于.."), QStringLiteral("关于...")},
        {QStringLiteral("现金银行"), QStringLiteral("现金银行总帐/明细")},
    };
    return aliases;
}

// Captions that are not in the alias table come back unchanged, e.g. "借款人" becomes "借款人资料" while
// "贷款登记" stays as it is.
QString canonical(const QString& caption) {
    return commandAliases().value(caption, caption);
}

// Edition 2 gets an empty tooltip, editions 1 and 3 their edition title, and every other edition
// the fixed program name.
QString trayTooltip(int edition) {
    switch (edition) {
        case 2:
            return QString();
        case 1:
        case 3:
            return editionTitle(edition);
        default:
            return QStringLiteral("塔瑟民间借贷管理软件");
    }
}

}  // namespace

// Puts the chosen picture at RPT/Splash.BMP in the program folder; true when the picture is in
// place afterwards.
bool replaceSplashPicture(const QString& source) {
    const QString target = ProgramPath(QStringLiteral("RPT/Splash.BMP"));
    // Picking the current picture copies nothing. When neither file exists, both canonical paths
    // are empty and compare equal, so the result is false.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return QFileInfo::exists(source);
    // Copy beside the target first, so a failed copy keeps the old picture.
    const QString temporary = target + QStringLiteral(".new");
    // QFile::copy does not overwrite an existing file, so a ".new" file left by an earlier attempt
    // is removed first.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return false;
    // QFile::rename also refuses to overwrite, so the old picture has to go before the new one
    // takes its name.
    QFile::remove(target);
    return QFile::rename(temporary, target);
}

// The order matters: buildPages creates PageControl1, which buildNavigation puts into the
// splitter. buildMenus finds the drop-down buttons by object name, so the toolbar must already
// exist. enableCommandEntries runs last, after the toolbar and menu builders have recorded every
// entry in entryCommands_.
TfrmJDMain::TfrmJDMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TfrmJDMain"));
    buildPages();
    buildToolBar();
    buildMenus();
    buildNavigation();
    registerCommands();
    enableCommandEntries();
}

TfrmJDMain::~TfrmJDMain() {
    RemoveIcon();
}

// Adds a button under the toolbar's icon size with its caption under the picture. A non-empty
// command is recorded in entryCommands_ and run on click; an empty one leaves the click free,
// which buildMenus uses to open a drop-down menu.
QToolButton* TfrmJDMain::addToolButton(const char* name, const QString& caption, const QIcon& icon,
                                       const QString& command) {
    auto* b = new QToolButton(ToolBar);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    // Pictures that come only in a smaller size are enlarged to the toolbar's, so
    // every picture has the same size and every caption the same line.
    const QSize size = ToolBar->iconSize();
    // QIcon::pixmap may return a picture smaller than the size asked for; scaling keeps the aspect
    // ratio, so a non-square picture can still differ in one dimension.
    QPixmap picture = icon.pixmap(size);
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    b->setIcon(QIcon(picture));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    ToolBar->addWidget(b);
    if (!command.isEmpty()) {
        entryCommands_.insert(b, command);
        connect(b, &QToolButton::clicked, this, [this, command] { runCommand(command); });
    }
    return b;
}

// The entry's own caption is its command; runCommand maps it through the aliases, so e.g. "参数设置"
// runs "系统参数设置".
QAction* TfrmJDMain::addMenuEntry(QMenu* menu, const QString& caption) {
    QAction* a = menu->addAction(caption);
    entryCommands_.insert(a, caption);
    connect(a, &QAction::triggered, this, [this, caption] { runCommand(caption); });
    return a;
}

// The hidden tab bar leaves showPage as the only way to switch pages. The statistics and cash-bank
// pages build their own layouts; the others get one filling widget each.
void TfrmJDMain::buildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (const PageEntry& entry : kPages) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(entry.name));
        PageControl1->addTab(page, QString::fromUtf8(entry.caption));
    }
    PageControl1->tabBar()->hide();

    buildStatisticsPages();
    buildCashBankPages();

    // A page that holds one widget filling it.
    const auto fill = [this](int page, QWidget* content) {
        auto* layout = new QVBoxLayout(PageControl1->widget(page));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    };
    // Each page widget is created with its tab as parent, then placed in a layout on that same
    // tab. Every grid that has to follow the money format, widths and font is appended to grids_.
    loanRegister_ = new LoanRegisterPage(PageControl1->widget(PageLoans));
    fill(PageLoans, loanRegister_);
    grids_ << loanRegister_->grid();
    calendar_ = new CollectionCalendarPage(PageControl1->widget(PageCalendar));
    fill(PageCalendar, calendar_);
    collection_ = new CollectionSchedulePage(PageControl1->widget(PageCollection));
    fill(PageCollection, collection_);
    grids_ << collection_->grid();
    repayments_ = new RepaymentDetailsPage(PageControl1->widget(PageRepayments));
    fill(PageRepayments, repayments_);
    grids_ << repayments_->grid();
    financing_ = new FinancingRegisterPage(PageControl1->widget(PageFinancing));
    fill(PageFinancing, financing_);
    grids_ << financing_->grid();
    paymentSchedule_ = new PaymentSchedulePage(PageControl1->widget(PageFinancingSchedule));
    fill(PageFinancingSchedule, paymentSchedule_);
    grids_ << paymentSchedule_->grid();
    payments_ = new PaymentDetailsPage(PageControl1->widget(PagePayments));
    fill(PagePayments, payments_);
    grids_ << payments_->grid();
    // Asking for a project's financings from the loan register switches to the financing page
    // before filtering it.
    connect(loanRegister_, &LoanRegisterPage::financingOfProjectRequested, this,
            [this](const QString& project) {
                showPage(PageFinancing);
                financing_->showProject(project);
            });
}

// Five reports stacked under a hidden tab bar, chosen by a bar of buttons in Panel11. reports_,
// the caption array and the loop count of 5 must stay in the same order and size, because index i
// is the button, the tab and the statistics(i) command all at once.
void TfrmJDMain::buildStatisticsPages() {
    auto* statistics = PageControl1->widget(PageStatistics);
    Panel11 = new QWidget(statistics);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    auto* bar = new QHBoxLayout(Panel11);
    statisticsPages_ = new QTabWidget(statistics);
    statisticsPages_->setObjectName(QStringLiteral("PageControl2"));
    auto* loans = new DailyReportPage(DailyReportPage::Loans, statisticsPages_);
    auto* financings = new DailyReportPage(DailyReportPage::Financings, statisticsPages_);
    commission_ = new CommissionPage(statisticsPages_);
    // Only the commission report (index 4) has no statistics(sub) command in registerCommands; its
    // bar button is the only way to reach it.
    reports_ = {loans, financings, new FundReportPage(statisticsPages_),
                new ProfitPage(statisticsPages_), commission_};
    const char* reports[] = {"贷款日报", "拆借日报", "资金日报", "利润分析", "融资提成计算表"};
    for (int i = 0; i < 5; ++i) {
        const QString caption = QString::fromUtf8(reports[i]);
        statisticsPages_->addTab(reports_[i], caption);
        auto* b = new QPushButton(caption, Panel11);
        connect(b, &QPushButton::clicked, this, [this, i] { showReport(i); });
        bar->addWidget(b);
        grids_ << reports_[i]->grid();
    }
    bar->addStretch();
    statisticsPages_->tabBar()->hide();
    auto* statisticsLayout = new QVBoxLayout(statistics);
    statisticsLayout->addWidget(Panel11);
    statisticsLayout->addWidget(statisticsPages_, 1);
    // A detail request from a daily report opens the loan register or financing page, filtered to
    // that borrower or lender.
    connect(loans, &DailyReportPage::detailRequested, this, [this](const QString& borrower) {
        showPage(PageLoans);
        loanRegister_->showBorrowerLoans(borrower);
    });
    connect(financings, &DailyReportPage::detailRequested, this, [this](const QString& lender) {
        showPage(PageFinancing);
        financing_->showLenderContracts(lender);
    });
}

// sub must be a valid reports_ index, 0 to 4; the report is re-queried every time it is shown.
void TfrmJDMain::showReport(int sub) {
    statisticsPages_->setCurrentIndex(sub);
    reports_[sub]->runQuery();
}

// Two cash-bank tabs share one top-level page, while the journal has its own page. The account
// ledger has two grids, balances and movements, and both go into grids_.
void TfrmJDMain::buildCashBankPages() {
    cashBankPages_ = new QTabWidget(PageControl1->widget(PageCashBank));
    cashBankPages_->setObjectName(QStringLiteral("PageControl3"));
    accountLedger_ = new AccountLedgerPage(cashBankPages_);
    adjustments_ = new AdjustmentsPage(cashBankPages_);
    cashBankPages_->addTab(accountLedger_, QStringLiteral("现金银行总帐/明细帐"));
    cashBankPages_->addTab(adjustments_, QStringLiteral("现金银行调帐"));
    (new QVBoxLayout(PageControl1->widget(PageCashBank)))->addWidget(cashBankPages_);
    journal_ = new JournalPage(PageControl1->widget(PageJournal));
    (new QVBoxLayout(PageControl1->widget(PageJournal)))->addWidget(journal_);
    grids_ << accountLedger_->balances() << accountLedger_->movements() << adjustments_->grid()
           << journal_->grid();
}

// Page buttons are checkable and auto-exclusive among the toolbar's buttons, so checking one
// unchecks the previous one. Person and tool buttons are not checkable, and the three buttons with
// no command open the drop-down menus.
void TfrmJDMain::buildToolBar() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    QStyle* s = style();
    const QIcon pageIcon = s->standardIcon(QStyle::SP_FileDialogDetailedView);
    const QIcon personIcon = s->standardIcon(QStyle::SP_DirHomeIcon);
    auto page = [&](const char* name, const QString& caption) {
        QToolButton* b = addToolButton(name, caption, pageIcon, caption);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        return b;
    };

    addToolButton("ToolButton4", QStringLiteral("借款人"), personIcon, QStringLiteral("借款人"));
    // The button caption "借款登记" is an alias; its tooltip shows the command it runs.
    page("ToolButton2", QStringLiteral("借款登记"))->setToolTip(QStringLiteral("贷款登记"));
    page("ToolButton1", QStringLiteral("催款日程"));
    page("ToolButton3", QStringLiteral("催款日程表"));
    page("ToolButton8", QStringLiteral("回款明细"));
    ToolBar->addSeparator();
    addToolButton("ToolButton15", QStringLiteral("出借人"), personIcon, QStringLiteral("出借人"));
    page("ToolButton5", QStringLiteral("拆借融资登记"));
    page("ToolButton7", QStringLiteral("付款日程表"));
    page("ToolButton14", QStringLiteral("支付明细"));
    ToolBar->addSeparator();
    page("ToolButton19", QStringLiteral("往来对帐"));
    page("ToolButton17", QStringLiteral("现金银行"));
    page("TBCount", QStringLiteral("统计"));
    ToolBar->addSeparator();
    addToolButton("TBBase", QStringLiteral("基本信息"),
                  s->standardIcon(QStyle::SP_FileDialogInfoView), QString());
    addToolButton("ToolButton10", QStringLiteral("参数设置"),
                  s->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("参数设置"));
    addToolButton("TBDatabase", QStringLiteral("数据维护"), s->standardIcon(QStyle::SP_DriveHDIcon),
                  QString());
    addToolButton("ToolButton11", QStringLiteral("使用向导"),
                  s->standardIcon(QStyle::SP_MessageBoxQuestion), QStringLiteral("使用向导"));
    addToolButton("TBHelp", QStringLiteral("帮助"), s->standardIcon(QStyle::SP_DialogHelpButton),
                  QString());
    addToolButton("tbClose", QStringLiteral("退出"), s->standardIcon(QStyle::SP_DialogCloseButton),
                  QStringLiteral("退出"));
}

// PopupMenu4 holds the base-data entries, PopupMenu2 the database entries and PopupMenu3 the help
// entries; mnuPop becomes the tray icon's context menu.
void TfrmJDMain::buildMenus() {
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    for (const char* entry :
         {"借款人信息维护", "出借人信息维护", "职员/代理人信息", "信用评分项目标准", "等级分数设定",
          "合同模板管理", "银行帐号", "登陆密码设置", "延期利息全部重新计算"})
        addMenuEntry(PopupMenu4, QString::fromUtf8(entry));
    // The font submenu itself is not recorded in entryCommands_, so enableCommandEntries never
    // disables it, only its two entries.
    QMenu* fonts = PopupMenu4->addMenu(QStringLiteral("大小字体切换"));
    addMenuEntry(fonts, QStringLiteral("默认字体-小号"));
    addMenuEntry(fonts, QStringLiteral("常用字体-大号"));
    addMenuEntry(PopupMenu4, QStringLiteral("设置启动画面"));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    addMenuEntry(PopupMenu2, QStringLiteral("数据库备份"));
    addMenuEntry(PopupMenu2, QStringLiteral("数据库还原"));
    PopupMenu2->addSeparator();
    addMenuEntry(PopupMenu2, QStringLiteral("数据清除"));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    addMenuEntry(PopupMenu3, QStringLiteral("（使用向导）动画教程"));
    addMenuEntry(PopupMenu3, QStringLiteral("在线升级"));
    PopupMenu3->addSeparator();
    addMenuEntry(PopupMenu3, QStringLiteral("计算器"));
    PopupMenu3->addSeparator();
    addMenuEntry(PopupMenu3, QStringLiteral("关于.."));

    // Each drop-down opens just below its toolbar button.
    const std::pair<const char*, QMenu*> dropDowns[] = {
        {"TBBase", PopupMenu4}, {"TBDatabase", PopupMenu2}, {"TBHelp", PopupMenu3}};
    // The buttons are looked up by the names buildToolBar gave them. The structured binding is
    // copied into its own capture because C++17 lambdas cannot capture structured bindings. Each
    // menu opens 5 px right of the button's left edge, just below it.
    for (const auto& [name, menu] : dropDowns) {
        auto* button = ToolBar->findChild<QToolButton*>(QLatin1String(name));
        connect(button, &QToolButton::clicked, this, [button, menu = menu] {
            menu->popup(button->mapToGlobal(QPoint(5, button->height())));
        });
    }

    mnuPop = new QMenu(this);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    QAction* toggle =
        mnuPop->addAction(QStringLiteral("显示/隐藏(&H)"), this, &TfrmJDMain::toggleHidden);
    toggle->setObjectName(QStringLiteral("mnuFormStu"));
    // The tray icon is removed before closing; closeEvent calls RemoveIcon again.
    QAction* quit = mnuPop->addAction(QStringLiteral("退出 塔瑟借贷管理"), this, [this] {
        RemoveIcon();
        close();
    });
    quit->setObjectName(QStringLiteral("MenuItem8"));
}

// The navigation panel and the title panel start hidden; only applyEditionLayout shows them, for
// edition 1. Navigation items go through runCommand just like toolbar and menu captions.
void TfrmJDMain::buildNavigation() {
    navigation_ = new NavigationPanel(this);
    navigation_->hide();
    connect(navigation_, &NavigationPanel::itemClicked, this,
            [this](const QString& item) { runCommand(item); });

    titlePanel_ = new QWidget(this);
    titlePanel_->setObjectName(QStringLiteral("TitlePanel"));
    auto* titleRow = new QHBoxLayout(titlePanel_);
    auto* title = new QLabel(titlePanel_);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    // The title is 8 points larger than the label's default font, and bold.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);
    titleRow->addWidget(title, 1);
    auto* closeButton = new QPushButton(QStringLiteral("关闭窗口"), titlePanel_);
    closeButton->setObjectName(QStringLiteral("SpeedButton27"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* helpButton = new QPushButton(QStringLiteral("帮助/演示"), titlePanel_);
    helpButton->setObjectName(QStringLiteral("SpeedButton28"));
    // "使用向导" is an alias for "使用向导-动画演示", so this button opens the same guide as the menu entry.
    connect(helpButton, &QPushButton::clicked, this,
            [this] { runCommand(QStringLiteral("使用向导")); });
    titleRow->addWidget(helpButton);
    titleRow->addWidget(closeButton);
    titlePanel_->hide();

    auto* central = new QWidget(this);
    auto* body = new QVBoxLayout(central);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(titlePanel_);
    // "<<" folds the panel to nothing; the splitter's handle stays at the edge,
    // so the operator can drag the panel back.
    navigationSplitter_ = new QSplitter(Qt::Horizontal, central);
    navigationSplitter_->setObjectName(QStringLiteral("NavigationSplitter"));
    navigationSplitter_->setHandleWidth(6);
    navigationSplitter_->addWidget(navigation_);
    navigationSplitter_->addWidget(PageControl1);
    // The pages take all extra width and cannot be collapsed, so only the navigation panel can
    // shrink to nothing.
    navigationSplitter_->setStretchFactor(1, 1);
    navigationSplitter_->setCollapsible(1, false);
    navigationSplitter_->handle(1)->setToolTip(QStringLiteral("拖动可显示或隐藏导航菜单"));
    connect(navigation_, &NavigationPanel::hideRequested, this, [this] {
        // Giving all of the splitter's width to the pages folds the navigation panel to zero
        // width.
        navigationSplitter_->setSizes({0, navigationSplitter_->width()});
    });
    body->addWidget(navigationSplitter_, 1);
    setCentralWidget(central);
}

// Fills commands_ with the canonical caption of each command and its action. The helper factories
// return lambdas that capture a page or sub-page index. statistics(sub) hides the report button
// bar, while "统计" shows it and re-runs whichever report is current.
void TfrmJDMain::registerCommands() {
    auto page = [this](int index) { return [this, index] { showPage(index); }; };
    auto statistics = [this](int sub) {
        return [this, sub] {
            showPage(PageStatistics);
            Panel11->hide();
            showReport(sub);
        };
    };
    auto cashBank = [this](int sub) {
        return [this, sub] {
            showPage(PageCashBank);
            // Both cash-bank pages reload their data before the tab is chosen, whichever tab was
            // asked for.
            accountLedger_->ReadyXJTotal();
            adjustments_->ReadyBankTZList();
            cashBankPages_->setCurrentIndex(sub);
        };
    };
    commands_ = {
        {QStringLiteral("贷款登记"), page(PageLoans)},
        {QStringLiteral("催款日程"),
         [this] {
             showPage(PageCalendar);
             calendar_->rebuild();
         }},
        {QStringLiteral("催款日程表"),
         [this] {
             showPage(PageCollection);
             collection_->showFirstTime();
         }},
        {QStringLiteral("回款明细"),
         [this] {
             showPage(PageRepayments);
             repayments_->showFirstTime();
         }},
        {QStringLiteral("延期利息全部重新计算"), [this] { CalcYQLX(); }},
        {QStringLiteral("拆借融资登记"),
         [this] {
             showPage(PageFinancing);
             financing_->runQuery();
         }},
        {QStringLiteral("付款日程表"),
         [this] {
             showPage(PageFinancingSchedule);
             paymentSchedule_->showFirstTime();
         }},
        {QStringLiteral("支付明细"),
         [this] {
             showPage(PagePayments);
             payments_->showFirstTime();
         }},
        {QStringLiteral("往来对帐"),
         [this] {
             showPage(PageJournal);
             journal_->showThisMonth();
         }},
        {QStringLiteral("现金银行总帐/明细"), cashBank(0)},
        {QStringLiteral("现金银行调帐"), cashBank(1)},
        {QStringLiteral("统计"),
         [this] {
             showPage(PageStatistics);
             Panel11->show();
             showReport(statisticsPages_->currentIndex());
         }},
        {QStringLiteral("贷款日报"), statistics(0)},
        {QStringLiteral("拆借日报"), statistics(1)},
        {QStringLiteral("资金日报"), statistics(2)},
        {QStringLiteral("利润分析"), statistics(3)},
        {QStringLiteral("默认字体-小号"), [this] { setLargeFont(false); }},
        {QStringLiteral("常用字体-大号"), [this] { setLargeFont(true); }},
        {QStringLiteral("大小字体切换"),
         [this] {
             // The marker file records the current choice, so this switches to the other font
             // size.
             setLargeFont(!QFileInfo::exists(ProgramPath(QStringLiteral("LargeFont.txt"))));
         }},
        {QStringLiteral("设置启动画面"), [this] { chooseSplashPicture(); }},
        {QStringLiteral("在线升级更新"), [this] { startUpdater(); }},
        {QStringLiteral("计算器"), [this] { startCalculator(); }},
        {QStringLiteral("关于..."), [this] { showAbout(); }},
        {QStringLiteral("退出"), [this] { close(); }},
        {QStringLiteral("系统参数设置"),
         [this] {
             // The parameters are reloaded after the dialog closes, so a changed program name or
             // money format reaches the title and every grid.
             OpenParaSet(this);
             // A wrong login password at the reload ends the program at once.
             if (!LoadParameters()) {
                 hide();
                 QCoreApplication::exit(0);
             }
         }},
        {QStringLiteral("登陆密码设置"), [this] { OpenPassSet(this); }},
        {QStringLiteral("使用向导-动画演示"), [this] { OpenGuide(this); }},
        {QStringLiteral("借款人资料"), [this] { OpenClientList(this); }},
        {QStringLiteral("出借人资料"), [this] { ShowProviderList(this); }},
        {QStringLiteral("职员/代理人资料"), [this] { OpenEmployeeList(this); }},
        {QStringLiteral("银行帐号"), [this] { ShowBankList(this); }},
        {QStringLiteral("合同模板管理"), [this] { OpenContractModel(this); }},
        {QStringLiteral("信用评分项目标准"), [this] { OpenXYClassBase(this); }},
        {QStringLiteral("等级分数设定"), [this] { OpenXYStandard(this); }},
        {QStringLiteral("数据库备份"), [this] { BackupDatabase(this); }},
        {QStringLiteral("数据库还原"),
         [this] {
             // After a restore the program ends at once, saving nothing over the restored files.
             if (RestoreDatabase(this)) {
                 hide();
                 QCoreApplication::exit(0);
             }
         }},
        {QStringLiteral("数据清除"),
         [this] {
             // After a successful rebuild the loan register is queried again to show the rebuilt
             // data.
             if (OpenReBulid(this))
                 loanRegister_->runQuery();
         }},
    };
}

// The keys of entryCommands_ are either menu QActions or toolbar QWidgets; qobject_cast picks the
// right setEnabled for each. Navigation items are checked against the same command lookup.
void TfrmJDMain::enableCommandEntries() {
    // Entries whose window does not exist yet stay visible but disabled.
    for (auto it = entryCommands_.constBegin(); it != entryCommands_.constEnd(); ++it) {
        const bool available = hasCommand(canonical(it.value()));
        if (auto* action = qobject_cast<QAction*>(it.key()))
            action->setEnabled(available);
        else if (auto* widget = qobject_cast<QWidget*>(it.key()))
            widget->setEnabled(available);
    }
    for (const NavigationGroup& group : NavigationPanel::groups())
        for (const QString& item : group.items)
            navigation_->setItemEnabled(item, hasCommand(canonical(item)));
}

// An unknown caption does nothing and returns false; the alias is resolved before the lookup.
bool TfrmJDMain::runCommand(const QString& caption) {
    const auto it = commands_.constFind(canonical(caption));
    if (it == commands_.constEnd())
        return false;
    it.value()();
    return true;
}

// The defaults set here stay in effect only if LoadParameters cannot open the parameter store,
// because it otherwise replaces st.params entirely. Returns false when the login check refuses,
// and then the rest of the setup is skipped.
bool TfrmJDMain::FormCreate() {
    ProcessState& st = state();
    st.params.TQHintDays = 10;
    st.params.MoneyFormat = QStringLiteral("0.00");
    loanRegister_->presetFilters(QDate::currentDate());
    st.params.BillFormatD = QStringLiteral("D[YYYY][MM][DD][IIII]");
    st.params.BillFormatR = QStringLiteral("R[YYYY][MM][DD][IIII]");
    firstActivation_ = true;
    // A LargeFont.txt marker in the program folder selects the 11-point size; without it the size
    // is 9.
    st.fontSize = QFileInfo::exists(ProgramPath(QStringLiteral("LargeFont.txt"))) ? 11 : 9;
    st.params.SoftName = QStringLiteral("民间借贷管理软件");
    fillPickLists();

    const QDate today = QDate::currentDate();
    calendar_->presetMonth(today);
    repayments_->presetRange(today);
    financing_->presetFilters(today);
    for (StatisticsReportPage* report : reports_)
        report->presetDates(today);
    accountLedger_->presetPeriod(today);
    adjustments_->presetFilters(today);
    paymentSchedule_->presetRange(today);
    payments_->presetRange(today);

    if (!LoadParameters())
        return false;
    // The collection range is preset after the parameters are loaded, because it depends on
    // TQHintDays from the database (default 10).
    collection_->presetRange(today, st.params.TQHintDays);
    applyEditionLayout();
    // Column widths are restored before the font size is applied to every grid.
    for (ListGrid* grid : grids_)
        grid->restoreWidths();
    applyFontSize();
    return true;
}

void TfrmJDMain::startFirstQuery() {
    loanRegister_->startFirstQuery();
}

// Fills the distinct handler, agent and project values into the process-wide pick lists. Loan
// handlers and agents come from TDKMain, financing handlers and projects from TRZMain, and each
// list is then given to the pages whose filters offer it.
void TfrmJDMain::fillPickLists() {
    PickLists& lists = state().pickLists;
    DM().GetDataBySQLToItems(QStringLiteral("Select Distinct YWJB from TDKMain Order by YWJB "),
                             lists.loanHandlers, true);
    DM().GetDataBySQLToItems(QStringLiteral("Select Distinct YWJB from TRZMain Order by YWJB "),
                             lists.financingHandlers, true);
    DM().GetDataBySQLToItems(QStringLiteral("Select Distinct DLR from TDKMain Order by DLR "),
                             lists.agents, true);
    DM().GetDataBySQLToItems(
        QStringLiteral("Select Distinct TZDirect from TRZMain Order by TZDirect "), lists.projects,
        true);
    loanRegister_->setPickLists(lists.loanHandlers, lists.agents);
    repayments_->setPickLists(lists.loanHandlers, lists.agents);
    financing_->setPickLists(lists.financingHandlers);
    commission_->setPickLists(lists.financingHandlers, lists.projects);
    paymentSchedule_->setProjects(lists.projects);
    payments_->setHandlers(lists.financingHandlers);
}

// When the parameter store is neither open nor can be opened, this returns true and the preset
// defaults stay. Otherwise it copies the stored parameters into the window title and into every
// grid's money format, then runs the login check.
bool TfrmJDMain::LoadParameters() {
    if (!DM().isParaOpen() && !DM().openPara())
        return true;
    ProcessState& st = state();
    st.params = DM().para();
    setWindowTitle(st.params.SoftName);
    st.applicationTitle = st.params.SoftName;
    if (auto* title = titlePanel_->findChild<QLabel*>(QStringLiteral("lblTitle")))
        title->setText(st.params.SoftName);
    for (ListGrid* grid : grids_)
        grid->model()->setMoneyFormat(st.params.MoneyFormat);
    if (!checkLoginAtStart(this))
        return false;

    // A new installation starts with its three contract templates.
    if (DM().GetDataBySQL(QStringLiteral("Select count(*) from TContractModel")) ==
        QLatin1String("0")) {
        for (int n = 1; n <= 3; ++n)
            DM().ExecASQL(
                QStringLiteral("Insert into TContractModel (ModName, ModType) values (?, 0)"),
                {QStringLiteral("合同模板%1").arg(n)});
    }
    return true;
}

// Edition 1 swaps the toolbar for the navigation panel and title panel and hides the cash-bank
// tabs. Editions 2 and 3 force the generic program name. Edition 2 also hides the tutorial and
// about entries and the guide button; actions are matched by their exact caption.
void TfrmJDMain::applyEditionLayout() {
    const int edition = state().edition;
    auto hideAction = [](QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                a->setVisible(false);
    };
    if (edition == 1) {
        ToolBar->hide();
        navigation_->show();
        titlePanel_->show();
        cashBankPages_->tabBar()->hide();
    } else if (edition == 2 || edition == 3) {
        state().applicationTitle = QStringLiteral("民间借贷管理软件");
        state().params.SoftName = QStringLiteral("民间借贷管理软件");
        setWindowTitle(state().params.SoftName);
        if (edition == 2) {
            hideAction(PopupMenu3, QStringLiteral("（使用向导）动画教程"));
            hideAction(PopupMenu3, QStringLiteral("关于.."));
            ToolBar->findChild<QToolButton*>(QStringLiteral("ToolButton11"))->hide();
        }
    }
}

void TfrmJDMain::applyFontSize() {
    applyProgramFont(this);
    for (ListGrid* grid : grids_)
        grid->applyFontSize(state().fontSize);
    fitToolBar();
}

// Always measures the roomy layout first, then goes compact only if that still overflows. Example:
// a roomy width of 900 in an 800-wide window turns compact. Widening the window to 1000 restores
// roomy, measures 900 ≤ 1000 and stays roomy.
void TfrmJDMain::fitToolBar() {
    // Roomy while every button fits across the window; else smaller icons and no
    // gaps or separators between the buttons, so that none goes behind the
    // overflow mark.
    if (!toolBarCompact_ && ToolBar->sizeHint().width() <= width())
        return;
    setToolBarCompact(false);
    setToolBarCompact(ToolBar->sizeHint().width() > width());
}

void TfrmJDMain::setToolBarCompact(bool compact) {
    toolBarCompact_ = compact;
    const int icon =
        style()->pixelMetric(compact ? QStyle::PM_SmallIconSize : QStyle::PM_ToolBarIconSize);
    ToolBar->setIconSize(QSize(icon, icon));
    // A negative spacing makes the layout fall back to the style's default spacing.
    ToolBar->layout()->setSpacing(compact ? 0 : -1);
    for (QAction* a : ToolBar->actions())
        if (a->isSeparator())
            a->setVisible(!compact);
}

void TfrmJDMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    fitToolBar();
}

// The marker file carries the choice to the next start, where FormCreate reads it. The file is
// written only when it does not exist yet; removing it selects the small font.
void TfrmJDMain::setLargeFont(bool large) {
    const QString marker = ProgramPath(QStringLiteral("LargeFont.txt"));
    if (large) {
        QFile f(marker);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("放款日期\r\n登记日期\r\n").toUtf8());
    } else {
        QFile::remove(marker);
    }
    state().fontSize = large ? 11 : 9;
    applyFontSize();
}

void TfrmJDMain::showPage(int index) {
    PageControl1->setCurrentIndex(index);
}

// Every activation queues FormActivate, which runs after the event has been handled. Queuing it
// lets a blocking first-run dialog open outside the event handler.
bool TfrmJDMain::event(QEvent* e) {
    const bool handled = QMainWindow::event(e);
    // Without a window manager a shown window is never activated; the first show
    // counts as the first activation then.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && firstActivation_))
        QTimer::singleShot(0, this, &TfrmJDMain::FormActivate);
    return handled;
}

// Each activation opens navigation group 1. The first activation also shows the loan register,
// adds the tray icon, collects the first query, schedules the overdue run one second later and
// writes the NotFirst.txt marker on the first run, outside edition 3.
void TfrmJDMain::FormActivate() {
    navigation_->openGroup(1);
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    showPage(PageLoans);
    AddIcon();
    loanRegister_->finishFirstQuery();
    logStartupStep(QStringLiteral("main window shown with the loan register"));
    // Timer1: the overdue charges are brought up to date once a day, after the
    // window is there to show the progress.
    QTimer::singleShot(1000, this, &TfrmJDMain::runDailyOverdueInterest);
    const QString marker = ProgramPath(QStringLiteral("NotFirst.txt"));
    if (!QFileInfo::exists(marker) && state().edition != 3) {
        // The first run points to the guide only once there is a guide to open.
        const QString guide = QStringLiteral("使用向导");
        if (hasCommand(canonical(guide))) {
            prompts().message(
                this, QStringLiteral("您是首次运行本软件，点击确认按钮然后查看软件使用动画说明！"));
            runCommand(guide);
        }
        // The marker is written whether or not a guide was offered; its content is the loan grid's
        // export titles, one per line.
        QFile f(marker);
        if (f.open(QIODevice::WriteOnly))
            f.write(loanRegister_->grid()->exportTitles().join(QStringLiteral("\r\n")).toUtf8());
    }
    // The due-items hint can lead to the collection calendar, and its toolbar button is then
    // checked to match the page.
    ShowDueItemsHint(this, [this] {
        runCommand(QStringLiteral("催款日程"));
        ToolBar->findChild<QToolButton*>(QStringLiteral("ToolButton1"))->setChecked(true);
    });
}

// Adds the tray icon at most once, and only where a system tray exists. A double click hides or
// shows the window; the context click activates the window while mnuPop opens.
void TfrmJDMain::AddIcon() {
    if (trayIcon_ || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    trayIcon_ = new QSystemTrayIcon(programIcon(), this);
    trayIcon_->setObjectName(QStringLiteral("TrayIcon"));
    trayIcon_->setToolTip(trayTooltip(state().edition));
    trayIcon_->setContextMenu(mnuPop);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    toggleHidden();
                else if (reason == QSystemTrayIcon::Context)
                    activateWindow();
            });
    trayIcon_->show();
}

void TfrmJDMain::RemoveIcon() {
    if (trayIcon_) {
        trayIcon_->hide();
        delete trayIcon_;
    }
}

// windowHidden_ changes only here, so it follows this toggle and not other ways of showing or
// hiding the window. When shown again, the window is centred in the primary screen's available
// area.
void TfrmJDMain::toggleHidden() {
    if (!windowHidden_) {
        hide();
    } else {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
        raise();
        activateWindow();
    }
    windowHidden_ = !windowHidden_;
}

// Column widths of every grid in grids_ are saved on each close; the close is never refused.
void TfrmJDMain::closeEvent(QCloseEvent* e) {
    RemoveIcon();
    for (ListGrid* grid : grids_)
        grid->saveWidths();
    e->accept();
}

// An empty path means the file dialog was cancelled.
void TfrmJDMain::chooseSplashPicture() {
    const QString file =
        prompts().openFile(this, QStringLiteral("选择启动时的LOG图片"),
                           QStringLiteral("位图(*.BMP)|*.BMP *.bmp"), QStringLiteral("BMP"));
    if (file.isEmpty())
        return;
    if (replaceSplashPicture(file))
        prompts().message(this, QStringLiteral("启动图片设置成功！"));
    else
        prompts().message(this, QStringLiteral("启动图片设置失败！"), PromptService::Icon::Error);
}

// Nothing starts unless the operator confirms the warning. The updater is looked for beside the
// program, and a missing or unstartable file gives the same error.
void TfrmJDMain::startUpdater() {
    if (!prompts().question(
            this,
            QStringLiteral(
                "如果你的系统是Win7/Win8，且不是Administrator身份登陆！\r请在桌面选择["
                "民间借贷]快截方式，鼠标右键点击，选择以管理员身份运行，然后再升级！\r是否"
                "继续升级？"),
            PromptService::Icon::Warning))
        return;
    const QString updater = siblingProgram(QStringLiteral("Olvenup"));
    if (!QFileInfo::exists(updater) || !startProgram(updater))
        prompts().message(this, QStringLiteral("找不到升级程序 Olvenup，请重新安装本软件！"),
                          PromptService::Icon::Error);
}

void TfrmJDMain::startCalculator() {
    const QString calculator = findCalculator();
    if (calculator.isEmpty() || !startProgram(calculator))
        prompts().message(this, QStringLiteral("本机没有找到计算器程序！"),
                          PromptService::Icon::Warning);
}

// overdueRunDue decides from the database and today's date whether the daily run is still due.
void TfrmJDMain::runDailyOverdueInterest() {
    if (overdueRunDue(DM().db(), QDate::currentDate()))
        CalcYQLX();
}

// The count prompt only informs the operator; the run goes ahead even when the count is zero.
void TfrmJDMain::CalcYQLX() {
    const QDate today = QDate::currentDate();
    const int count = overdueLineCount(DM().db(), today);
    if (count > 0)
        prompts().message(this, QStringLiteral("有%1条贷款记录已经逾期未归还，请点确认软件自动按延"
                                               "期日利率生成逾期利息！")
                                    .arg(count));
    // The caption follows the run without repainting for every line; the window
    // repaints but takes no input while the run's transaction is open.
    QElapsedTimer sinceShown;
    sinceShown.start();
    // The title is updated at most once per 100 ms, except for the final call where done ≥ total.
    // The shown count is done + 1, capped at total: done 0 of 250 shows "1/250" and done 250 shows
    // "250/250". processEvents repaints but skips user input.
    const auto progress = [&](int done, int total) {
        if (done < total && sinceShown.elapsed() < 100)
            return;
        sinceShown.restart();
        setWindowTitle(QStringLiteral("贷款管理：逾期贷款利息更新 %1/%2")
                           .arg(qMin(done + 1, total))
                           .arg(total));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const OverdueRunSummary run =
        runOverdueInterest(DM().db(), today, QDateTime::currentDateTime(), progress);
    // When the run stores nothing, the error is shown and the register is left as it is.
    if (!run.stored) {
        prompts().message(this, QStringLiteral("逾期利息更新失败，数据未作改动：") + run.error,
                          PromptService::Icon::Error);
        return;
    }
    // The register is refreshed only if it has already been queried, so this run never starts a
    // first query.
    if (loanRegister_->grid()->hasQueried())
        loanRegister_->runQuery();
}

void TfrmJDMain::showAbout() {
    TfrmAbout about(this);
    about.exec();
}

}  // namespace kelvane
