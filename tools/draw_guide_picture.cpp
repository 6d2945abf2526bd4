// Draws the guide picture shipped as RPT/Guide.bmp:
//   draw_guide_picture data/shipped/RPT/Guide.bmp
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "guidance/guide_chart.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_guide_picture OUT.bmp\n");
        return 2;
    }
    // Few colours: an indexed picture keeps the shipped file small.
    const QImage picture = kelvane::drawGuideChart().convertToFormat(QImage::Format_Indexed8);
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
