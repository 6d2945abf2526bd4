#pragma once

#include <QDialog>

class QTableWidget;

namespace kelvane {

class ClassTreePanel;

// The tree of scoring items ("信用等级评分标准表"), with model export and import.
class TfrmXYClassBase : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmXYClassBase(QWidget* parent = nullptr);

    // Reads the tree; false (message shown) when it cannot be read. An empty
    // model offers the import of a model file first.
    bool FormShow();
    ClassTreePanel* items() const { return items_; }

    void exportModel();
    void importModel();

  private:
    void showOptions();

    ClassTreePanel* items_;
    QTableWidget* DBGridOption;
};

// Opens the window; false when it could not be shown.
bool OpenXYClassBase(QWidget* parent);

}  // namespace kelvane
