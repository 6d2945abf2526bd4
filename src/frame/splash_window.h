#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>

namespace kelvane {

// The start-up picture: fades in and closes itself after five seconds.
class TfrmInitSys : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmInitSys(const QString& picturePath, QWidget* parent = nullptr);

    // Opacity (0..255) drawn at a given tick of the 15 ms fade timer: full after
    // about a second, so the picture is seen clearly for most of its five seconds.
    static int opacityAtTick(int tick) { return tick >= 64 ? 255 : tick * 4; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap imgSrc;
    QTimer tmrShowBitmap;
    QTimer Timer1;
    int ticks_ = 0;
};

}  // namespace kelvane
