#pragma once

#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kelvane {

// The workbench: one window holding every register, calendar and report as a
// page, reached by the toolbar and the drop-down menus.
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

    void showPage(int index);
    QTabWidget* pageControl() const { return PageControl1; }

    // Tray toggle: hides the window the first time, shows it the next.
    void toggleHidden();
    bool isHiddenToTray() const { return windowHidden_; }

    void chooseSplashPicture();
    void startUpdater();
    void startCalculator();
    void showAbout();

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildToolBar();
    void buildMenus();
    void buildPages();
    void FormActivate();
    void applyEditionLayout();
    void fillPickLists();
    void AddIcon();
    void RemoveIcon();
    QToolButton* addToolButton(const char* name, const QString& caption, const QIcon& icon);

    QToolBar* ToolBar = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* statisticsPages_ = nullptr;
    QTabWidget* cashBankPages_ = nullptr;
    QComboBox* cmbYear = nullptr;
    QComboBox* cmbMonth = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QMenu* mnuPop = nullptr;
    QPointer<QSystemTrayIcon> trayIcon_;
    bool firstActivation_ = false;
    bool windowHidden_ = false;
};

// Copies a chosen picture over the splash picture of the program folder.
bool replaceSplashPicture(const QString& source);

}  // namespace kelvane
