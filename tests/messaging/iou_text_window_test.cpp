/*
 * Tests the IOU text window: it shows the text it is given, keeps edits, and its copy button puts
 * the edited text on the clipboard. A text longer than 500 characters is cut to 500 when the
 * window is built, and typing at the end of a full box leaves the length at 500.
 */
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "messaging/iou_text_window.h"

using namespace kelvane;

TEST(IouTextWindow, ShowsEditsAndCopiesTheTextWithinItsLimit) {
    TfrmJDTextDeal window(QStringLiteral("借条正文"));
    auto* edit = window.findChild<QPlainTextEdit*>(QStringLiteral("EditJD"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("借条正文"));
    edit->appendPlainText(QStringLiteral("补充"));
    window.findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("借条正文\n补充"));

    // More than the box holds is cut on the way in and refused when typed.
    TfrmJDTextDeal longText(QString(600, u'字'));
    EXPECT_EQ(longText.text().size(), 500);
    auto* full = longText.findChild<QPlainTextEdit*>(QStringLiteral("EditJD"));
    full->moveCursor(QTextCursor::End);
    // Typed at the end of a full box, the extra character is refused.
    full->insertPlainText(QStringLiteral("多"));
    EXPECT_EQ(longText.text().size(), 500);
}
