#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kelvane {

// "文本借条处理": a ready-made IOU text to read, edit and copy.
class TfrmJDTextDeal : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmJDTextDeal(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    // "复制(&C)": the whole text to the clipboard.
    void copyAll();

  private:
    QPlainTextEdit* EditJD = nullptr;
};

// Shows the text modally.
void ShowIouText(QWidget* parent, const QString& text);

}  // namespace kelvane
