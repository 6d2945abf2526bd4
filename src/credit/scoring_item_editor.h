#pragma once

#include <QDialog>

#include <optional>

#include "credit/scoring_model.h"

class QLineEdit;
class QTableWidget;

namespace kelvane {

// The editor of one scoring item: its name, remarks and option rows.
class TfrmEditAXYClassBase : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmEditAXYClassBase(QWidget* parent = nullptr);

    // Reads the item; false (message shown) when it cannot be read.
    bool FormShow(const QString& code);
    const ScoringItem& item() const { return item_; }

    // The row buttons, for the window and its tests.
    void updateRow();
    void addRow();
    void deleteRow();
    void moveRow(int step);
    void save();

  private:
    void showOptions(const QList<ScoreOption>& options);
    QList<ScoreOption> options() const;
    void rowChosen();

    ScoringItem item_;
    QLineEdit* EditTypeName;
    QLineEdit* EditDesp;
    QTableWidget* DBGridDetail;
    QLineEdit* EditItemName;
    QLineEdit* EditMinQty;
    QLineEdit* EditMaxQty;
};

// Edits an item; its new name when saved.
std::optional<QString> EditAXYClassBase(QWidget* parent, const QString& code);

}  // namespace kelvane
