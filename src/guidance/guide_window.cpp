/*
 * Shows the guide chart in a scrolling dialog and turns clicks on its boxes into help pages or
 * messages. The constructor loads the shipped picture, or draws one, then lays a transparent
 * button over each rectangle from guideRegions. clickRegion looks the region up again by number
 * and either shows its message or opens its help address. OpenGuide creates a self-deleting dialog
 * and shows it window-modally.
 */
#include "guidance/guide_window.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "frame/open_with_notice.h"
#include "frame/program_folder.h"
#include "frame/prompt_service.h"
#include "frame/screen_fit.h"
#include "guidance/guide_chart.h"

namespace kelvane {

TfrmGuide::TfrmGuide(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmGuide"));
    setWindowTitle(QStringLiteral("向导图"));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgGuide"));
    QPixmap image(ProgramPath(QStringLiteral("RPT/Guide.bmp")));
    // Without the shipped file the chart is drawn afresh: the regions stay usable.
    if (image.isNull())
        image = QPixmap::fromImage(drawGuideChart());
    picture->setPixmap(image);
    picture->setFixedSize(image.size());

    // Invisible buttons over the boxes of the chart.
    for (const GuideRegion& region : guideRegions()) {
        // The buttons are children of the picture label, so region rectangles are in picture
        // coordinates and the buttons scroll with it. They line up with the boxes only while the
        // loaded picture matches the table.
        auto* button = new QPushButton(picture);
        button->setObjectName(QStringLiteral("btnRegion%1").arg(region.number));
        button->setGeometry(region.rect);
        button->setFlat(true);
        // Enter must not open a page the operator did not choose.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(region.caption);
        button->setAccessibleName(region.caption);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; }"
                           "QPushButton:hover { border: 2px solid #d04020; }"));
        const int number = region.number;
        connect(button, &QPushButton::clicked, this, [this, number] { clickRegion(number); });
    }

    auto* area = new QScrollArea(this);
    area->setWidget(picture);
    area->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    resize(image.width() + 4, image.height() + 4);
    keepWithinScreen(this);
}

void TfrmGuide::clickRegion(int number) {
    const GuideRegion* region = guideRegion(number);
    if (!region)
        return;
    if (!region->message.isEmpty())
        prompts().message(this, region->message);
    else
        openHelpPageOrSayWhere(this, helpPageAddress(region->helpPage));
}

TfrmGuide* OpenGuide(QWidget* parent) {
    auto* guide = new TfrmGuide(parent);
    // The dialog frees itself on close. open() returns at once, so the returned pointer is good
    // only until the operator closes the guide.
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->open();
    return guide;
}

}  // namespace kelvane
