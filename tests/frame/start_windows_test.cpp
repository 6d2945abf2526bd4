/*
 * Tests three start-up pieces: the splash window's mask built from its picture, the program icon
 * chosen between the shipped picture and the folder's own icon file, and the version line of the
 * about box. Each test runs in a temporary program folder, from which the splash picture, the icon
 * file and the parameter row are read.
 */
#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "frame/about_dialog.h"
#include "frame/data_module.h"
#include "frame/program_icon.h"
#include "frame/splash_window.h"
#include "test_support.h"

using namespace kelvane;

TEST(Splash, WhiteAreasOfThePictureAreTransparent) {
    test::TempHome home;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // A filled rectangle covering (10,10) to (29,19): (20,15) lies inside it, while (2,2) and
    // (35,25) lie in the white around it.
    QPainter(&picture).fillRect(QRect(10, 10, 20, 10), QColor(35, 87, 152));
    // Almost white is the shipped picture's lettering: it must stay opaque.
    picture.setPixel(12, 12, qRgb(254, 254, 254));
    const QString path = home.file("RPT/Splash.bmp");
    ASSERT_TRUE(picture.save(path));

    TfrmInitSys splash(path);
    const QRegion shown = splash.mask();
    EXPECT_FALSE(shown.contains(QPoint(2, 2)));
    EXPECT_FALSE(shown.contains(QPoint(35, 25)));
    EXPECT_TRUE(shown.contains(QPoint(20, 15)));
    // The off-white pixel is opaque, so only exact white becomes transparent.
    EXPECT_TRUE(shown.contains(QPoint(12, 12)));
}

TEST(ProgramIcon, ShippedPictureUnlessTheFolderHasItsOwn) {
    test::TempHome home;
    const QIcon shipped = programIcon();
    ASSERT_FALSE(shipped.isNull());
    EXPECT_FALSE(shipped.pixmap(16, 16).isNull());

    QImage own(48, 48, QImage::Format_ARGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(home.file("DB/Act.ico"), "ICO"));
    // Called again after saving, so a new Act.ico is picked up; the centre of the 16x16 image is
    // red.
    const QImage tray = programIcon().pixmap(16, 16).toImage();
    EXPECT_EQ(tray.pixelColor(8, 8), QColor(Qt::red));

    // A damaged icon file leaves the shipped picture in place.
    QFile damaged(home.file("DB/Act.ico"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not an icon");
    damaged.close();
    // An unreadable icon still gives a non-empty picture.
    EXPECT_FALSE(programIcon().pixmap(16, 16).isNull());
}

TEST(AboutBox, ShowsTheBuildVersionAndTheInstalledUpdate) {
    test::TempHome home;
    struct Case {
        QString clientVer;
        QString shown;
    };
    // An empty ClientVer shows the version alone; a non-empty one is added in parentheses after
    // it.
    const Case cases[] = {
        {"", QStringLiteral("版本：" KELVANE_VERSION)},
        {"2026-11-30", QStringLiteral("版本：" KELVANE_VERSION "（更新：2026-11-30）")}};
    for (const Case& c : cases) {
        ASSERT_TRUE(DM().ExecASQL("Update TPara Set ClientVer=?", {c.clientVer}));
        TfrmAbout about;
        EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), c.shown);
    }
    // The build version has the form number.number.number.
    EXPECT_TRUE(QString(KELVANE_VERSION).contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
}
