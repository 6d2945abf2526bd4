#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kelvane {

class AccountLedgerPage;
class AdjustmentsPage;
class CollectionCalendarPage;
class CommissionPage;
class JournalPage;
class StatisticsReportPage;
class CollectionSchedulePage;
class FinancingRegisterPage;
class ListGrid;
class LoanRegisterPage;
class PaymentDetailsPage;
class PaymentSchedulePage;
class RepaymentDetailsPage;
class NavigationPanel;

// The workbench: one window holding every register, calendar and report as a
// page, reached by the toolbar (or the navigation panel) and the drop-down menus.
class TfrmJDMain : public QMainWindow {
    Q_OBJECT
  public:
    enum Page {
        PageLoans = 0,
        PageCalendar,
        PageCollection,
        PageFinancing,
        PageFinancingSchedule,
        PageStatistics,
        PageRepayments,
        PagePayments,
        PageCashBank,
        PageJournal,
        PageCount
    };

    explicit TfrmJDMain(QWidget* parent = nullptr);
    ~TfrmJDMain() override;

    // Runs the creation steps; false when the program must end (wrong login password).
    bool FormCreate();
    // Reads the in-memory parameters and applies them; false when the program must end.
    bool LoadParameters();

    // Starts the loan register's first query in a worker thread, so that it
    // runs while the splash shows; the first activation takes its rows.
    void startFirstQuery();

    void showPage(int index);
    QTabWidget* pageControl() const { return PageControl1; }
    LoanRegisterPage* loanRegister() const { return loanRegister_; }
    CollectionCalendarPage* collectionCalendar() const { return calendar_; }
    CollectionSchedulePage* collectionSchedule() const { return collection_; }
    RepaymentDetailsPage* repaymentDetails() const { return repayments_; }
    FinancingRegisterPage* financingRegister() const { return financing_; }
    // The reports of the statistics page, by sub-page.
    StatisticsReportPage* statisticsReport(int sub) const { return reports_.value(sub); }
    AccountLedgerPage* accountLedger() const { return accountLedger_; }
    AdjustmentsPage* adjustments() const { return adjustments_; }
    JournalPage* journal() const { return journal_; }
    PaymentSchedulePage* paymentSchedule() const { return paymentSchedule_; }
    PaymentDetailsPage* paymentDetails() const { return payments_; }
    NavigationPanel* navigationPanel() const { return navigation_; }
    QSplitter* navigationSplitter() const { return navigationSplitter_; }
    const QList<ListGrid*>& grids() const { return grids_; }

    // Runs a command of the toolbar, menus or navigation panel by its caption;
    // false when the command does not exist (yet).
    bool runCommand(const QString& caption);
    bool hasCommand(const QString& caption) const { return commands_.contains(caption); }

    // Tray toggle: hides the window the first time, shows it the next.
    void toggleHidden();
    bool isHiddenToTray() const { return windowHidden_; }

    // Font size switch: large (11) or small (9); LargeFont.txt keeps it.
    void setLargeFont(bool large);
    void chooseSplashPicture();
    void startUpdater();
    void startCalculator();
    void showAbout();
    // "延期利息全部重新计算": brings every overdue charge up to date as of today,
    // showing its progress in the caption, then refreshes the loan register.
    void CalcYQLX();
    // The daily run after start-up: the recalculation unless it already ran today.
    void runDailyOverdueInterest();

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void buildPages();
    void buildStatisticsPages();
    void buildCashBankPages();
    // Shows a report of the statistics page and computes it.
    void showReport(int sub);
    void buildToolBar();
    void buildMenus();
    void buildNavigation();
    void registerCommands();
    void enableCommandEntries();
    void FormActivate();
    void applyEditionLayout();
    void fillPickLists();
    void applyFontSize();
    // Every toolbar button stays in view: compact icons when the window is narrow.
    void fitToolBar();
    void setToolBarCompact(bool compact);
    void AddIcon();
    void RemoveIcon();
    QToolButton* addToolButton(const char* name, const QString& caption, const QIcon& icon,
                               const QString& command);
    QAction* addMenuEntry(QMenu* menu, const QString& caption);

    QToolBar* ToolBar = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* statisticsPages_ = nullptr;
    QTabWidget* cashBankPages_ = nullptr;
    QWidget* Panel11 = nullptr;
    QWidget* titlePanel_ = nullptr;
    NavigationPanel* navigation_ = nullptr;
    QSplitter* navigationSplitter_ = nullptr;
    LoanRegisterPage* loanRegister_ = nullptr;
    CollectionCalendarPage* calendar_ = nullptr;
    CollectionSchedulePage* collection_ = nullptr;
    RepaymentDetailsPage* repayments_ = nullptr;
    FinancingRegisterPage* financing_ = nullptr;
    QList<StatisticsReportPage*> reports_;
    CommissionPage* commission_ = nullptr;
    AccountLedgerPage* accountLedger_ = nullptr;
    AdjustmentsPage* adjustments_ = nullptr;
    JournalPage* journal_ = nullptr;
    PaymentSchedulePage* paymentSchedule_ = nullptr;
    PaymentDetailsPage* payments_ = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QMenu* mnuPop = nullptr;
    QList<ListGrid*> grids_;
    QHash<QString, std::function<void()>> commands_;
    QHash<QObject*, QString> entryCommands_;  // toolbar buttons and menu entries
    QPointer<QSystemTrayIcon> trayIcon_;
    bool firstActivation_ = false;
    bool windowHidden_ = false;
    bool toolBarCompact_ = false;
};

// Copies a chosen picture over the splash picture of the program folder.
bool replaceSplashPicture(const QString& source);

}  // namespace kelvane
