/*
 * Shows the start-up picture in a frameless splash dialog centred on the primary screen. A 15 ms
 * timer counts ticks and repaints. paintEvent turns the tick count into an opacity through
 * opacityAtTick, so the picture fades in over black. A separate single-shot timer accepts the
 * dialog after 5000 ms. Without a loadable picture the dialog is 1x1 and paints only black.
 */
#include "frame/splash_window.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace kelvane {

TfrmInitSys::TfrmInitSys(const QString& picturePath, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmInitSys"));
    setWindowTitle(QStringLiteral("企业形象展示终端"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // Nothing is drawn behind the picture, so nothing flickers while it fades in.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (!picturePath.isEmpty())
        imgSrc.load(picturePath);
    if (!imgSrc.isNull()) {
        // The window is one pixel narrower and shorter than the picture, so the picture's last
        // column and last row are not shown.
        setFixedSize(imgSrc.width() - 1, imgSrc.height() - 1);
        // White is the picture's transparent colour: the desktop shows through it.
        setMask(imgSrc.createMaskFromColor(Qt::white));
    } else {
        setFixedSize(1, 1);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    tmrShowBitmap.setInterval(15);
    connect(&tmrShowBitmap, &QTimer::timeout, this, [this] {
        ++ticks_;
        update();
    });
    Timer1.setInterval(5000);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &QDialog::accept);
    tmrShowBitmap.start();
    Timer1.start();
}

void TfrmInitSys::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!imgSrc.isNull()) {
        // For example, tick 10 draws at 40/255 opacity over the black fill; from tick 64, about
        // 960 ms in, the picture is opaque. The tick timer keeps running after that.
        p.setOpacity(opacityAtTick(ticks_) / 255.0);
        p.drawPixmap(0, 0, imgSrc);
    }
}

}  // namespace kelvane
