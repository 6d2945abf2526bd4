#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace kelvane {

class ClassTreePanel;
class ListGrid;

struct PickedLender {
    qint64 id = -1;
    QString name;
};

// "出借人档案维护": the lender class tree and the lenders of the selected class;
// also the lender picker, where lenders and classes can still be kept.
class TfrmProvider : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmProvider(bool pickMode, QWidget* parent = nullptr);

    // Reads the tree and the list; false (with the message shown) when they
    // cannot be read.
    bool FormShow();
    const std::optional<PickedLender>& picked() const { return picked_; }
    ClassTreePanel* classes() const { return classes_; }
    ListGrid* grid() const { return DBGridEh1; }

    bool showList();
    void addLender();
    void editLender();
    void removeLender();
    void changeClass();
    // "证件打印": the lenders shown, in their order, in a print preview.
    void printIdentities();
    void pickLender();
    void importLenders();

  private:
    qint64 currentLender() const;

    bool pickMode_;
    bool listed_ = false;
    std::optional<PickedLender> picked_;
    ClassTreePanel* classes_ = nullptr;
    QLineEdit* EditName = nullptr;
    ListGrid* DBGridEh1 = nullptr;
};

// The lender window for keeping lenders; false when it could not be shown.
bool ShowProviderList(QWidget* parent);
// The lender picker.
std::optional<PickedLender> SelectAProvider(QWidget* parent);

}  // namespace kelvane
