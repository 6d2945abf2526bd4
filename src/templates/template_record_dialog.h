#pragma once

#include <QDialog>

#include "templates/contract_templates.h"

class QComboBox;
class QLineEdit;

namespace kelvane {

// "新增/修改合同模板信息": the name of a template (its kind is kept).
class TfrmContractModelEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmContractModelEdit(QWidget* parent = nullptr);
    // -1 for a new template; false after "读取本地数据发生错误！".
    bool load(qint64 id);

  private:
    void save();

    ContractTemplate template_;
    QLineEdit* EditTrueName = nullptr;
    QComboBox* cmbZZStu = nullptr;
};

// Opens the dialog on a template (-1 = new); true when it saved.
bool EditAContractModel(QWidget* parent, qint64 id);

}  // namespace kelvane
