#pragma once

#include <QDialog>

#include "templates/contract_templates.h"

class QPlainTextEdit;
class QTableWidget;

namespace kelvane {

// "合同模板管理": the list of contract templates with a preview of the
// selected one's document, and adding, renaming, deleting, editing and bulk
// import.
class TfrmContractModel : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmContractModel(QWidget* parent = nullptr);

    // Reads the list, keeping the template `keepId` selected when it is still
    // there; false after "读取数据发生错误！".
    bool refresh(qint64 keepId = -1);
    // "常用模板导入" from an index file.
    void importIndex(const QString& indexPath);

  private:
    qint64 currentId() const;
    void showPreview();
    void add();
    void change();
    void remove();
    void editDocument();
    void chooseIndex();

    QList<ContractTemplate> templates_;
    QTableWidget* DBGridEh1 = nullptr;
    QPlainTextEdit* Preview = nullptr;
};

// Shows the template library when its list can be read.
void OpenContractModel(QWidget* parent);

}  // namespace kelvane
