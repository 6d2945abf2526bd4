// Every window built so far, at both font sizes, on a laptop screen less its
// taskbar: its minimum size fits and every button can be reached.
#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "credit/credit_grade_window.h"
#include "credit/evaluation_window.h"
#include "credit/scoring_item_editor.h"
#include "credit/scoring_item_window.h"
#include "credit/scoring_model.h"
#include "exchange/spreadsheet_import_window.h"
#include "financing/financing_editor.h"
#include "financing/lender_editor.h"
#include "financing/lender_window.h"
#include "financing/payment_dialog.h"
#include "frame/about_dialog.h"
#include "frame/data_module.h"
#include "frame/parameters_dialog.h"
#include "frame/password_change_dialog.h"
#include "frame/password_input_dialog.h"
#include "frame/process_state.h"
#include "frame/screen_fit.h"
#include "grid/list_grid_model.h"
#include "guidance/comparison_chart.h"
#include "guidance/guide_window.h"
#include "guidance/hint_window.h"
#include "ledger/adjustment_editor.h"
#include "ledger/bank_editor.h"
#include "ledger/bank_list.h"
#include "ledger/journal_dialog.h"
#include "ledger/remittance_account_dialog.h"
#include "loans/early_repayment_dialog.h"
#include "loans/example_loan.h"
#include "loans/follow_up_dialog.h"
#include "loans/input_float_dialog.h"
#include "loans/line_editor_dialog.h"
#include "loans/loan_editor.h"
#include "loans/loan_store.h"
#include "loans/party_dialog.h"
#include "loans/repayment_dialog.h"
#include "loans/schedule_dialog.h"
#include "maintenance/rebuild_dialog.h"
#include "messaging/account_dialog.h"
#include "messaging/iou_text_window.h"
#include "messaging/sms_send_window.h"
#include "parties/class_picker.h"
#include "parties/client_editor.h"
#include "parties/client_list.h"
#include "parties/employee_editor.h"
#include "parties/employee_window.h"
#include "parties/linker_dialog.h"
#include "parties/region_picker.h"
#include "templates/contract_generation_window.h"
#include "templates/template_edit_window.h"
#include "templates/template_library.h"
#include "templates/template_record_dialog.h"
#include "test_support.h"
#include "updater/update_window.h"
#include "workbench/main_window.h"

using namespace kelvane;

namespace {

// The test first asserts that the primary screen offers exactly this free area, so it only
// measures on a screen set up that way; every window is then judged against this size less
// kWindowFrameAllowance.
const QSize kAvailable(1366, 728);  // 1366×768 less a taskbar

// Puts a borrower with the fixed ID 5 into TBuy and saves the test year loan for that client, so
// the repayment-mode loan editor and the evaluation window built for client 5 find stored data. It
// returns the loan ID as the contract holds it after save, and it runs once per font-size pass,
// each time right after a new TempHome.
qint64 storedYearLoan() {
    EXPECT_TRUE(DM().ExecASQL(
        "Insert into TBuy (ID, Name, Code, ClientType, UserType) values (5, '王芳', 'WF', 1, 0)"));
    LoanContract c = test::yearLoan(5);
    EXPECT_TRUE(LoanStore(DM().db()).save(c));
    return c.loan.ID;
}

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// Runs a window's load step and records a failure naming the window if the step returns false. It
// hands the window back as a QWidget either way, so the size checks still run on a half-loaded
// window. T must be written out at the call, because a lambda argument cannot deduce the
// std::function parameter.
template <typename T>
std::unique_ptr<QWidget> loaded(std::unique_ptr<T> window, const std::function<bool(T&)>& load) {
    EXPECT_TRUE(load(*window)) << window->objectName().toStdString();
    return window;
}

// One entry of the window list: name only labels failure messages, and make builds a new window on
// each call.
struct WindowCase {
    const char* name;
    WindowMaker make;
};

// Lists a factory for every window but builds nothing itself; a window is made only when its
// factory is called, so it picks up the font size already set for the pass. Only the repayment
// editor uses loanId. Order matters here: the scoring item editor loads the item that the scoring
// items case stores before it.
std::vector<WindowCase> everyWindow(qint64 loanId) {
    return {
        {"main window",
         [] {
             auto w = std::make_unique<TfrmJDMain>();
             EXPECT_TRUE(w->FormCreate());
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"loan editor, new",
         [] {
             return loaded<TfrmDKEdit>(std::make_unique<TfrmDKEdit>(),
                                       [](TfrmDKEdit& e) { return e.loadLoan(-1); });
         }},
        {"loan editor, repayment",
         [loanId] {
             // ok is kept before enterRepayMode, so repayment mode is entered even when loading
             // failed and the load result is still reported.
             return loaded<TfrmDKEdit>(std::make_unique<TfrmDKEdit>(), [loanId](TfrmDKEdit& e) {
                 const bool ok = e.loadLoan(loanId);
                 e.enterRepayMode();
                 return ok;
             });
         }},
        {"schedule dialog", [] { return std::make_unique<TfrmDKSet>(ScheduleParameters{}); }},
        {"line editor", [] { return std::make_unique<TfrmDKYDEdit>(LineEditorInput{}); }},
        {"repayment entry", [] { return std::make_unique<TfrmDKGHEn>(RepaymentDue{}); }},
        {"number prompt",
         [] {
             return std::make_unique<TfrmInputAFloat>(QStringLiteral("输入小数"), QString(), 0);
         }},
        {"early repayment",
         [] {
             // Default contexts and empty lists are enough, as only the layout is measured.
             return std::make_unique<TfrmTQGHEdit>(EarlyRepaymentContext{}, 0, 0, QDate(2024, 5, 1),
                                                   QList<LoanLine>{});
         }},
        {"parameters", [] { return std::make_unique<TfrmParaSet>(); }},
        {"password change", [] { return std::make_unique<TfrmPassSet>(); }},
        {"password prompt", [] { return std::make_unique<TfrmPassInput>(); }},
        {"about", [] { return std::make_unique<TfrmAbout>(); }},
        {"borrower list",
         [] {
             return loaded<TfrmCLientList>(
                 std::make_unique<TfrmCLientList>(TfrmCLientList::Mode::PickAndManage),
                 [](TfrmCLientList& l) { return l.FormShow(); });
         }},
        {"borrower editor",
         [] {
             return loaded<TfrmClient>(std::make_unique<TfrmClient>(),
                                       [](TfrmClient& c) { return c.FormShow(-1); });
         }},
        {"contact", [] { return std::make_unique<TfrmEditALinker>(BorrowerLinker{}); }},
        {"region picker",
         [] {
             return loaded<TfrmCustAreaSelect>(std::make_unique<TfrmCustAreaSelect>(),
                                               [](TfrmCustAreaSelect& r) { return r.FormShow(); });
         }},
        {"employees",
         [] {
             return loaded<TfrmEmployee>(std::make_unique<TfrmEmployee>(false),
                                         [](TfrmEmployee& e) { return e.FormShow(); });
         }},
        {"employee editor",
         [] {
             return loaded<TfrmEmployeeEdit>(
                 std::make_unique<TfrmEmployeeEdit>(),
                 [](TfrmEmployeeEdit& e) { return e.FormShow(-1, QString()); });
         }},
        {"class picker",
         [] { return std::make_unique<TfrmSelectClass>(ClassTable::ProviderClass); }},
        {"accounts",
         [] {
             return loaded<TfrmJKBank>(std::make_unique<TfrmJKBank>(TfrmJKBank::Mode::Maintain),
                                       [](TfrmJKBank& b) { return b.loadList(); });
         }},
        {"account editor",
         [] {
             return loaded<TfrmJKBankEdit>(std::make_unique<TfrmJKBankEdit>(),
                                           [](TfrmJKBankEdit& b) { return b.load(-1); });
         }},
        {"adjustment editor",
         [] {
             return loaded<TfrmBankTZEdit>(std::make_unique<TfrmBankTZEdit>(),
                                           [](TfrmBankTZEdit& a) { return a.load(-1); });
         }},
        {"journal", [] { return std::make_unique<TfrmXJLS>(0, 5, 1, 100.0); }},
        {"remittance account", [] { return std::make_unique<TfrmSetHKBankNo>(1); }},
        {"rebuild", [] { return std::make_unique<TfrmReBulid>(); }},
        {"updater",
         [] { return std::make_unique<TfrmServerUpdate>(state().programFolder, [](bool) {}); }},
        {"follow-up notes", [] { return std::make_unique<TfrmShowCKTZ>(1); }},
        {"financing editor",
         [] {
             auto w = std::make_unique<TfrmRZEdit>();
             EXPECT_TRUE(w->load(-1));
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"financing payment", [] { return std::make_unique<TfrmRZZFEn>(10000, 300, 0); }},
        {"lenders",
         [] {
             auto w = std::make_unique<TfrmProvider>(true);
             EXPECT_TRUE(w->FormShow());
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"lender editor",
         [] {
             auto w = std::make_unique<TfrmProviderEdit>();
             EXPECT_TRUE(w->FormShow(-1, QStringLiteral("0001")));
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"text IOU", [] { return std::make_unique<TfrmJDTextDeal>(QStringLiteral("借条")); }},
        {"SMS account", [] { return std::make_unique<TfrmUserCfg>(SmsAccount{}, QString()); }},
        {"SMS sending",
         [] {
             return std::make_unique<TfrmSMSSend>(
                 QStringList{QStringLiteral("13800138000\t张三\t2024年01月05日\t1200.00元")});
         }},
        {"guide", [] { return std::make_unique<TfrmGuide>(); }},
        {"due-items hint", [] { return std::make_unique<TfrmHint>(DueItemCounts{}, nullptr); }},
        {"loan party", [] { return std::make_unique<TfrmEditADKUser>(); }},
        {"template library",
         [] {
             return loaded<TfrmContractModel>(std::make_unique<TfrmContractModel>(),
                                              [](TfrmContractModel& w) { return w.refresh(); });
         }},
        {"template record",
         [] {
             return loaded<TfrmContractModelEdit>(
                 std::make_unique<TfrmContractModelEdit>(),
                 [](TfrmContractModelEdit& d) { return d.load(-1); });
         }},
        {"template editing", [] { return std::make_unique<TfrmEditADoc>(1, QString()); }},
        {"comparison chart",
         [] {
             // Thirty rows give the chart many labelled bars to lay out. The model is made with
             // new and no parent, and it gets the chart as parent once the chart exists, so
             // destroying the window also frees the model.
             GridColumn name;
             name.field = QStringLiteral("Name");
             auto* list = new ListGridModel({name});
             GridRows rows;
             rows.fields = {QStringLiteral("Name"), QStringLiteral("BJTotal")};
             for (int i = 0; i < 30; ++i)
                 rows.rows.append({QStringLiteral("借款人%1").arg(i), 1000.0 * (i + 1)});
             list->setRows(rows);
             auto w = std::make_unique<TfrmMapAuto>(
                 QStringLiteral("贷款分析"), QStringLiteral("Name"),
                 QStringList{QStringLiteral("本金总额<BJTotal")}, ChartKind::Bar, list);
             list->setParent(w.get());
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"document generation",
         [] {
             return std::make_unique<TfrmEditAHTDoc>(1, QStringLiteral("x.docx"),
                                                     PlaceholderList{});
         }},
        {"spreadsheet import",
         [] {
             // A real workbook from the source tree is opened, so the import window lays out with
             // sheet content; QT_TESTCASE_SOURCEDIR joins with the fixture path into one string
             // literal.
             auto w = std::make_unique<TfrmExcelLoadIn>(ImportKind::Borrowers);
             EXPECT_TRUE(w->openWorkbook(
                 QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/exchange/fixtures/parties.xlsx")));
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"scoring items",
         [] {
             // Stores a two-item scoring model before the list is shown: a parent 0001 and a child
             // 00010001 under it. The scoring item editor case that follows loads 00010001, so it
             // relies on this case having run first in the same pass.
             EXPECT_TRUE(replaceScoringModel(
                 DM().db(), {{"0001", "", 0, "资产状况", "", ""},
                             {"00010001", "0001", 1, "房产", "", "有房产,5,10,\r无房产,0,0,\r"}}));
             auto w = std::make_unique<TfrmXYClassBase>();
             EXPECT_TRUE(w->FormShow());
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"scoring item editor",
         [] {
             return loaded<TfrmEditAXYClassBase>(
                 std::make_unique<TfrmEditAXYClassBase>(),
                 [](TfrmEditAXYClassBase& e) { return e.FormShow(QStringLiteral("00010001")); });
         }},
        {"credit grades",
         [] {
             return loaded<TfrmXYStandard>(std::make_unique<TfrmXYStandard>(),
                                           [](TfrmXYStandard& l) { return l.query(); });
         }},
        {"credit grade editor",
         [] {
             return loaded<TfrmXYStandardEdit>(
                 std::make_unique<TfrmXYStandardEdit>(),
                 [](TfrmXYStandardEdit& e) { return e.FormShow(-1); });
         }},
        {"evaluation",
         [] {
             // Client 5 is the borrower stored by storedYearLoan.
             return loaded<TfrmXYPG>(std::make_unique<TfrmXYPG>(5),
                                     [](TfrmXYPG& e) { return e.FormShow(); });
         }},
        {"score picker", [] { return std::make_unique<TfrmSelectScore>(-5, 10); }},
    };
}

// A button counts as reachable when all of it shows, after scrolling to it
// where it sits in a scroll area.
void expectButtonsReachable(QWidget* window, const std::string& what) {
    // Checks every button under the window, at any depth. Hidden buttons, such as those on a tab
    // page that is not current, and zero-sized buttons are skipped.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->rect().isEmpty())
            continue;
        // Walks from the button up to the window and scrolls each enclosing scroll area to it,
        // innermost first, so a button that can be scrolled to is not counted as cut off.
        for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(b);
        // The visible region equals the whole rect only when no ancestor clips any part of the
        // button. The message gives the button's top within the window and the window's height, to
        // show how far it overhangs.
        EXPECT_EQ(b->visibleRegion(), QRegion(b->rect()))
            << what << ": " << b->objectName().toStdString() << " \"" << b->text().toStdString()
            << "\" at " << b->mapTo(window, QPoint(0, 0)).y() << " of " << window->height();
    }
}

}  // namespace

TEST(ScreenFit, EveryWindowFitsALaptopScreenAtBothFontSizes) {
    // Halts the test when the screen is not the expected one, since the size limits below would
    // then mean nothing.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), kAvailable);
    const QSize room = kAvailable - kWindowFrameAllowance;
    // Each font size gets its own home and its own stored loan. fontSize is set before any window
    // of the pass is made, so every window is built with it.
    for (int fontSize : {9, 11}) {
        test::TempHome home;
        state().fontSize = fontSize;
        const qint64 loanId = storedYearLoan();
        for (const WindowCase& c : everyWindow(loanId)) {
            const std::string what = std::string(c.name) + " at " + std::to_string(fontSize) + "pt";
            std::unique_ptr<QWidget> window = c.make();
            // Showing and then processing events lets layouts activate and pending resizes land
            // before anything is measured.
            window->show();
            QApplication::processEvents();
            // The binding minimum is the larger of the layout's minimum hint and any explicit
            // minimum, per dimension: a hint of 400×300 with a minimum size of 500×200 gives
            // 500×300.
            const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
            EXPECT_LE(minimum.width(), room.width()) << what;
            EXPECT_LE(minimum.height(), room.height()) << what;
            // The size the window actually opened at is checked too, since a window can open
            // larger than its minimum.
            EXPECT_LE(window->width(), room.width()) << what;
            EXPECT_LE(window->height(), room.height()) << what;
            expectButtonsReachable(window.get(), what);
            // Only the current page of a tab widget is visible, so each enabled tab is made
            // current in turn and the buttons are checked again. Visibility is tested on every
            // step because switching an outer tab can hide a tab widget nested in it.
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabEnabled(i) || !tabs->isVisible())
                        continue;
                    tabs->setCurrentIndex(i);
                    QApplication::processEvents();
                    expectButtonsReachable(window.get(), what + ", tab " + std::to_string(i));
                }
            }
            window->close();
        }
    }
}

// openingSize keeps the window's own size where it fits the given free area, cuts it where it does
// not, and never goes below the minimum size.
TEST(ScreenFit, AWindowOpensAtItsWishCutToTheFreeArea) {
    test::TempHome home;
    QWidget w;
    w.setMinimumSize(300, 200);
    w.resize(2000, 400);
    // A width of 2000 is cut to 1358 inside a 1366-wide area, while the height of 400 fits and
    // stays.
    EXPECT_EQ(openingSize(&w, QRect(0, 0, 1366, 728)), QSize(1358, 400));
    w.resize(100, 100);
    // A size of 100×100 is below the minimum of 300×200, so the minimum is used.
    EXPECT_EQ(openingSize(&w, QRect(0, 0, 1366, 728)), QSize(300, 200));
    w.setMinimumSize(300, 900);  // too tall for the screen: the minimum still wins
    EXPECT_EQ(openingSize(&w, QRect(0, 0, 1366, 728)), QSize(300, 900));
}
