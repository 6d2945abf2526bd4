#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "workbench/navigation_panel.h"

using namespace kelvane;

// Opening a group restacks the headers around its items, again and again,
// without the layout keeping (or leaking, under LeakSanitizer) anything it
// no longer holds.
TEST(NavigationPanel, OpeningGroupsRestacksTheHeadersAroundTheItems) {
    NavigationPanel panel;
    panel.resize(200, 600);
    panel.show();
    const int groups = int(NavigationPanel::groups().size());
    for (int round = 0; round < 3; ++round) {
        for (int g = 1; g <= groups; ++g) {
            QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("NavGroup%1").arg(g)),
                              Qt::LeftButton);
            ASSERT_EQ(panel.openedGroup(), g);
            // The title, every header and the open group's items.
            QLayout* layout = panel.layout();
            ASSERT_EQ(layout->count(), 1 + groups + 1);
            QWidget* items = layout->itemAt(1 + g)->widget();
            ASSERT_NE(items, nullptr);
            EXPECT_TRUE(items->isVisible());
            const QString firstItem = NavigationPanel::groups()[g - 1].items.first();
            EXPECT_EQ(items->findChildren<QPushButton*>().first()->text(), firstItem);
            EXPECT_EQ(layout->itemAt(g)->widget()->objectName(),
                      QStringLiteral("NavGroup%1").arg(g));
            if (g < groups) {
                EXPECT_EQ(layout->itemAt(2 + g)->widget()->objectName(),
                          QStringLiteral("NavGroup%1").arg(g + 1));
            }
        }
    }
}
