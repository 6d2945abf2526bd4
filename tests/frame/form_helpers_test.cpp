#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "frame/enter_moves_focus.h"
#include "frame/event_wait.h"

using namespace kelvane;

TEST(FormHelpers, WaitingKeepsEventsRunning) {
    // Work queued before the wait is delivered by it, even by a wait of no time at all.
    bool delivered = false;
    QMetaObject::invokeMethod(
        qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    waitProcessingEvents(0);
    EXPECT_TRUE(delivered);
}

TEST(FormHelpers, EnterMovesToTheNextInput) {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* memo = new QPlainTextEdit(&form);
    auto* disabled = new QLineEdit(&form);
    disabled->setEnabled(false);
    auto* last = new QLineEdit(&form);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(disabled), static_cast<QWidget*>(last)})
        layout->addWidget(w);
    EnterMovesFocus::installOn(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());

    // In a multi-line input plain Enter breaks the line; Ctrl+Enter moves on,
    // skipping the disabled input.
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "ab\n");
    QTest::keyClick(memo, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "ab\n");
}
