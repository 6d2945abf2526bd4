/*
 * Shows a given IOU text in an editable box limited to 500 characters, with buttons to copy all of
 * it to the clipboard or to close. ShowIouText only displays the text: edits made in the box are
 * not handed back to the caller.
 */
#include "messaging/iou_text_window.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/screen_fit.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// The text box holds at most this many characters.
constexpr int kIouTextLimit = 500;

}  // namespace

TfrmJDTextDeal::TfrmJDTextDeal(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmJDTextDeal"));
    setWindowTitle(QStringLiteral("文本借条处理"));
    applyProgramFont(this);
    // A longer incoming text is cut to the limit before it is shown, so the box never starts over
    // the limit.
    EditJD = new QPlainTextEdit(text.left(kIouTextLimit), this);
    EditJD->setObjectName(QStringLiteral("EditJD"));
    QFont larger = EditJD->font();
    // Three points above the program font, for easier reading.
    larger.setPointSize(larger.pointSize() + 3);
    EditJD->setFont(larger);
    // Typing past the limit is undone at once, as a length-limited box would refuse it.
    connect(EditJD, &QPlainTextEdit::textChanged, this, [this] {
        if (EditJD->toPlainText().size() > kIouTextLimit)
            EditJD->undo();
    });
    QPushButton* copy = namedButton(this, QStringLiteral("cmdCopy"), QStringLiteral("复制(&C)"));
    QPushButton* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭(&X)"));
    connect(copy, &QPushButton::clicked, this, &TfrmJDTextDeal::copyAll);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EditJD, 1);
    layout->addLayout(buttonRow({copy, close}));
    resize(560, 420);
    keepWithinScreen(this);
}

QString TfrmJDTextDeal::text() const {
    return EditJD->toPlainText();
}

void TfrmJDTextDeal::copyAll() {
    // Selecting first lets the operator see what was copied.
    EditJD->selectAll();
    QApplication::clipboard()->setText(EditJD->toPlainText());
}

void ShowIouText(QWidget* parent, const QString& text) {
    TfrmJDTextDeal window(text, parent);
    window.exec();
}

}  // namespace kelvane
