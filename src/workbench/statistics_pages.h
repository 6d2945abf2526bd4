#pragma once

#include <QWidget>

#include "workbench/statistics/commission_table.h"
#include "workbench/statistics/daily_reports.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kelvane {

class ListGrid;

// One report of the statistics page: its inputs, "统计(&C)" and a read-only
// list with "发送Excel" and "打印列表".
class StatisticsReportPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    virtual ListGrid* grid() const = 0;
    // Computes the report; a failure shows "读取数据库发生错误！" where the
    // report reports its errors and leaves the list empty.
    virtual void runQuery() = 0;
    // The report's dates as the main window presets them.
    virtual void presetDates(const QDate& today) = 0;

  protected:
    // The row of "统计(&C)", "发送Excel" and "打印列表" after the inputs.
    void addActions(QBoxLayout* row, const QString& computeName, ListGrid* list);
};

// "贷款日报" or "拆借日报": one row per borrower or lender.
class DailyReportPage : public StatisticsReportPage {
    Q_OBJECT
  public:
    enum Kind { Loans, Financings };
    DailyReportPage(Kind kind, QWidget* parent = nullptr);

    ListGrid* grid() const override { return grid_; }
    void runQuery() override;
    void presetDates(const QDate& today) override;
    DailyReportInput input() const;

  Q_SIGNALS:
    // "查看明细": the register of the party's contracts.
    void detailRequested(const QString& party);

  private:
    void showDetail();
    void showChart();

    Kind kind_;
    QDateEdit* reference_ = nullptr;
    QLineEdit* party_ = nullptr;
    ListGrid* grid_ = nullptr;
};

// "资金日报": eighteen rows of the whole business.
class FundReportPage : public StatisticsReportPage {
    Q_OBJECT
  public:
    explicit FundReportPage(QWidget* parent = nullptr);
    ListGrid* grid() const override { return DBGridEh7; }
    void runQuery() override;
    void presetDates(const QDate& today) override;

  private:
    QDateEdit* dtZJRB = nullptr;
    ListGrid* DBGridEh7 = nullptr;
};

// "利润分析": interest received against interest paid in a period.
class ProfitPage : public StatisticsReportPage {
    Q_OBJECT
  public:
    explicit ProfitPage(QWidget* parent = nullptr);
    ListGrid* grid() const override { return DBGridEh10; }
    void runQuery() override;
    void presetDates(const QDate& today) override;

  private:
    QDateEdit* dtLRStart = nullptr;
    QDateEdit* dtLREnd = nullptr;
    ListGrid* DBGridEh10 = nullptr;
};

// "融资提成计算表": commission of the financings running in a period.
class CommissionPage : public StatisticsReportPage {
    Q_OBJECT
  public:
    explicit CommissionPage(QWidget* parent = nullptr);
    ListGrid* grid() const override { return DBGridEh14; }
    void runQuery() override;
    void presetDates(const QDate& today) override;
    void setPickLists(const QStringList& handlers, const QStringList& projects);
    CommissionInput input() const;

  private:
    void openCurrent();

    QDateEdit* dtTCStart = nullptr;
    QDateEdit* dtTCEnd = nullptr;
    QComboBox* cmbYWJBTC = nullptr;
    QComboBox* cmbTZDirectTC = nullptr;
    QComboBox* cmbCalcStyle = nullptr;
    ListGrid* DBGridEh14 = nullptr;
};

}  // namespace kelvane
