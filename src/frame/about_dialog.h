#pragma once

#include <QDialog>

namespace kelvane {

// The About box: display name, installed version, maker and picture.
class TfrmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};

}  // namespace kelvane
