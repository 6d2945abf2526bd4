/*
 * Provides the fixture and widget helpers shared by the ledger tests. LedgerTest holds a TempHome
 * member whose prompts() the tests read, clear and answer. insert runs SQL through DM() and
 * returns the new row ID, and the add helpers fill the master tables with default values.
 * whenModalShows polls every 10 ms for the named modal window, so it must be called before the
 * code that opens that window. child, click and setText find widgets by object name, record a test
 * failure when one is missing, and then do nothing.
 */
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "test_support.h"

namespace kelvane::test {

// A fresh program folder and a few helpers to put master data into it.
class LedgerTest : public ::testing::Test {
  protected:
    // EXPECT_TRUE lets the test carry on after a refused statement, with the store's error
    // attached. The return is the connection's last inserted ID, which for a multi-row insert
    // belongs to the last row.
    qint64 insert(const QString& sql, const SqlParams& params) {
        EXPECT_TRUE(DM().db().exec(sql, params)) << DM().db().lastErrorMessage().toStdString();
        return DM().db().lastInsertId();
    }
    // useStu 0 leaves the account in use. The picker test stores 1 to make the account one that is
    // listed only on request.
    qint64 addBank(const QString& name, const QString& no = QStringLiteral("6222"),
                   const QString& holder = QStringLiteral("公司"), int useStu = 0) {
        return insert(QStringLiteral("Insert into TBank (BankName,BankNo,KHRName,UseStu) "
                                     "values (?,?,?,?)"),
                      {name, no, holder, useStu});
    }
    qint64 addBorrower(const QString& name, const QString& bank = QString(),
                       const QString& bankNo = QString()) {
        return insert(QStringLiteral("Insert into TBuy (Name,Bank,BankNo) values (?,?,?)"),
                      {name, bank, bankNo});
    }
    qint64 addLender(const QString& name, const QString& bank = QString(),
                     const QString& bankNo = QString(), const QString& holder = QString()) {
        return insert(
            QStringLiteral("Insert into TProvider (ClientName,Bank,BankNo,KHR) values (?,?,?,?)"),
            {name, bank, bankNo, holder});
    }
    // The table name is joined into the SQL text, so only the fixed table names of the tests are
    // passed.
    int count(const QString& table) {
        return DM().GetDataBySQL(QStringLiteral("Select Count(*) from ") + table).toInt();
    }

    TempHome home;
};

// Runs action on the modal dialog named objectName as soon as it is shown; a dialog
// that does not show within five seconds fails the test and closes whatever modal
// window is open, so a test never hangs.
inline void whenModalShows(const QString& objectName, std::function<void(QWidget*)> action) {
    // The timer and the clock live on the heap because the lambda outlives this function; the
    // lambda frees them itself.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        // activeModalWidget is the topmost modal window, so a dialog is matched only once it is on
        // top and visible.
        if (modal && modal->objectName() == objectName && modal->isVisible()) {
            timer->stop();
            action(modal);
        } else if (clock->elapsed() > 5000) {
            timer->stop();
            ADD_FAILURE() << "no modal window " << objectName.toStdString();
            if (modal)
                modal->close();
        } else {
            // Returning here keeps the timer polling. Both other branches fall through to the
            // clean-up below, so it runs once.
            return;
        }
        // deleteLater is used because the timer is still inside its own timeout signal at this
        // point.
        timer->deleteLater();
        delete clock;
    });
    timer->start(10);
}

}  // namespace kelvane::test

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>

namespace kelvane::test {

template <typename T = QWidget>
T* child(QWidget* window, const char* name) {
    // findChild searches all descendants, so widgets inside layouts and frames are found too.
    T* w = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A missing button has already been reported by child, so the click is skipped rather than
// crashing.
inline void click(QWidget* window, const char* name) {
    if (auto* b = child<QAbstractButton>(window, name))
        b->click();
}

inline void setText(QWidget* window, const char* name, const QString& text) {
    if (auto* e = child<QLineEdit>(window, name))
        e->setText(text);
}

// When the account picker opens, picks the account with this bank name.
inline void pickAccountWhenAsked(const QString& bankName) {
    // If several rows carry the name, the last one becomes current. If none does, the current row
    // is left unchanged and cmdSelect is still pressed.
    whenModalShows(QStringLiteral("TfrmJKBank"), [bankName](QWidget* picker) {
        auto* grid = child<QAbstractItemView>(picker, "DBGridEh1");
        QAbstractItemModel* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == bankName)
                grid->setCurrentIndex(model->index(r, 0));
        }
        click(picker, "cmdSelect");
    });
}

}  // namespace kelvane::test
