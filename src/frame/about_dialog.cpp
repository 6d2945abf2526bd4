/*
 * Builds the About dialog entirely in its constructor: an optional picture on the left, and beside
 * it the display name, version text, seller details and a close button. The name is the TPara
 * SoftName when not blank, otherwise the application title. The version line adds the installed
 * update read from TPara through the data module.
 */
#include "frame/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/process_state.h"
#include "frame/program_folder.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

struct Maker {
    QString name;
    QString web;
    QString phone;
};

// Editions 1 and 3 are sold by a reseller, who shows its own particulars.
Maker makerFor(int edition) {
    // Any other edition, including 0 when no marker was found, gets the second set of particulars.
    if (edition == 1 || edition == 3)
        return {QStringLiteral("授权经销商：凯文软件服务中心"), QStringLiteral("www.kelvane.cn"),
                QStringLiteral("400-800-3517")};
    return {QStringLiteral("开发：凯文软件工作室"), QStringLiteral("www.kelvane.cn"),
            QStringLiteral("400-800-2619")};
}

// The build's version, and the update the updater last installed when there is one.
QString versionText() {
    // A blank ClientVer, a null value, a failed query or a closed database all give empty text
    // here, leaving only the build version.
    const QString installed = DM().GetDataBySQL(QStringLiteral("Select ClientVer from TPara"));
    QString text = QStringLiteral(KELVANE_VERSION);
    if (!installed.trimmed().isEmpty())
        text += QStringLiteral("（更新：%1）").arg(installed.trimmed());
    return text;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    applyProgramFont(this);

    auto* layout = new QHBoxLayout(this);
    // When the file is missing or unreadable the pixmap is null and no image label is added, so
    // the texts fill the dialog alone.
    const QPixmap picture(ProgramPath(QStringLiteral("DB/HB.JPG")));
    if (!picture.isNull()) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image1"));
        // Scaled to fit 220 by 220 keeping its proportions: a 440x330 picture becomes 220x165.
        image->setPixmap(picture.scaled(220, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        layout->addWidget(image);
    }
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(state().params.SoftName.trimmed().isEmpty() ? state().applicationTitle
                                                                        : state().params.SoftName,
                            this);
    name->setObjectName(QStringLiteral("lblSoftName"));
    QFont big = name->font();
    // Five points larger than the label's default font, and bold, so the name stands out above the
    // other lines.
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("版本：") + versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    const Maker maker = makerFor(state().edition);
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addSpacing(10);
    texts->addWidget(new QLabel(maker.name, this));
    texts->addWidget(new QLabel(QStringLiteral("网址：") + maker.web, this));
    texts->addWidget(new QLabel(QStringLiteral("电话：") + maker.phone, this));
    texts->addStretch();
    auto* close = new QPushButton(QStringLiteral("关闭(&X)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Closing accepts the dialog; it carries no result.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    texts->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(texts);
}

}  // namespace kelvane
