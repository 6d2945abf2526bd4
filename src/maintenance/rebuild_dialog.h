#pragma once

#include <QDialog>

class QCheckBox;

namespace kelvane {

// "系统重建": clears the chosen groups of tables after a confirmation.
class TfrmReBulid : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmReBulid(QWidget* parent = nullptr);

    QCheckBox* cmkYW = nullptr;
    QCheckBox* chkJB = nullptr;
    QCheckBox* chkRZ = nullptr;

  private:
    void cmdSHClick();
};

// Password gate, then the dialog; true when data was cleared.
bool OpenReBulid(QWidget* parent);

}  // namespace kelvane
