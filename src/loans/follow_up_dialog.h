#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvane {

// "催款通知登记": one due line with what is still owed on it and its notes; a
// new note is stored on the line when the dialog closes with "保存(&S)".
class TfrmShowCKTZ : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmShowCKTZ(qint64 lineId, QWidget* parent = nullptr);

    // "保存(&S)": a note is needed; it is stored at once.
    void save();

  private:
    qint64 lineId_;
    QString history_;
    QLineEdit* EditEntName = nullptr;
    QLineEdit* EditTele = nullptr;
    QLineEdit* EditYDDate = nullptr;
    QLineEdit* EditYH = nullptr;
    QLabel* lblHint = nullptr;
    QLineEdit* EditDesp = nullptr;
    QPlainTextEdit* EditRecentTZDesp = nullptr;
    QPushButton* cmdSH = nullptr;
};

// Opens the notes of the schedule line; true when a note was stored.
bool ShowCKTZ(QWidget* parent, qint64 lineId);

}  // namespace kelvane
