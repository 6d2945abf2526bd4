#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace kelvane {

// Rates one borrower against the scoring model ("信用等级评估").
class TfrmXYPG : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmXYPG(qint64 clientId, QWidget* parent = nullptr);

    // Reads the model, the borrower and its last evaluation; false (message
    // shown) when the model cannot be read.
    bool FormShow();
    // What a double-click on a cell does.
    void chooseOption(int row, int column);
    void clearRow();
    void save();
    qint64 total() const;

  private:
    void showTotal();

    qint64 clientId_;
    QLineEdit* EditClientName;
    QLineEdit* EditMobile;
    QLineEdit* EditZJCode;
    QTableWidget* gridPG;
    QLabel* lblScore;
};

// Picks a whole number from a range ("选择评分").
class TfrmSelectScore : public QDialog {
    Q_OBJECT
  public:
    TfrmSelectScore(int low, int high, QWidget* parent = nullptr);
    std::optional<int> chosen() const;

  private:
    QListWidget* lbScore;
};

// Opens the evaluation of a borrower; true when it was saved.
bool OpenXYPG(QWidget* parent, qint64 clientId);
// Asks a score in a range; nullopt when the picker was closed without a choice.
std::optional<int> SelectScore(QWidget* parent, int low, int high);

}  // namespace kelvane
