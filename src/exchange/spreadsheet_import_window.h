#pragma once

#include <QDialog>

#include <optional>

#include "exchange/spreadsheet_import.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvane {

// The spreadsheet import tool: choose a workbook and a sheet, map the fields to
// the sheet's columns, check every row and store the valid ones together.
class TfrmExcelLoadIn : public QDialog {
    Q_OBJECT
  public:
    // lenderClass: the class new lenders are filed under (lender kind only).
    explicit TfrmExcelLoadIn(ImportKind kind, const QString& lenderClass = QString(),
                             QWidget* parent = nullptr);

    // Opens a workbook (what "选择来源Excel数据" does after its file dialog);
    // false after the message when it cannot be read.
    bool openWorkbook(const QString& path);
    // Shows one sheet and maps the fields by its titles.
    bool showSheet(int index);
    // Maps the current field row to a sheet column (-1: not imported).
    void mapCurrentField(int column);
    // Checks every row, lists the rejected ones and, when the operator agrees,
    // stores the valid ones.
    void importRows();

    const ColumnMapping& mapping() const { return mapping_; }

  private:
    void chooseWorkbook();
    void showMapping();
    void showRejected(const QList<RejectedRow>& rejected);
    void popupColumns();

    ImportKind kind_;
    QString lenderClass_;
    WorkbookReader workbook_;
    std::optional<SheetTable> sheet_;
    QStringList titles_;
    ColumnMapping mapping_;

    QComboBox* cmbTables;
    QTableWidget* DBGridExcel;
    QTableWidget* DBGridMap;
    QTableWidget* DBGridError;
    QLabel* lblSheet;
    QPushButton* cmdMap;
    QPushButton* cmdImport;
};

// Opens the tool modally.
void OpenExcelLoadIn(QWidget* parent, ImportKind kind, const QString& lenderClass = QString());

}  // namespace kelvane
