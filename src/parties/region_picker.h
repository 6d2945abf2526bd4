#pragma once

#include <QDialog>

#include "parties/region_store.h"

class QTableWidget;

namespace kelvane {

// Picks a province, a city of it or a district of that city.
class TfrmCustAreaSelect : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCustAreaSelect(QWidget* parent = nullptr);
    // Connects and reads the provinces; false (message shown) when that failed.
    bool FormShow();
    const QString& result() const { return result_; }

  private:
    void provinceMoved();
    void cityMoved();
    void pickProvince();
    void pickCity();
    void pickArea();
    QString current(QTableWidget* grid, const QList<Region>& rows, bool code) const;

    RegionStore store_;
    QList<Region> provinces_, cities_, areas_;
    QTableWidget* gridProvince;
    QTableWidget* gridCity;
    QTableWidget* gridArea;
    QString result_;
};

// Opens the picker; empty when nothing was picked.
QString SelectCustArea(QWidget* parent);

}  // namespace kelvane
