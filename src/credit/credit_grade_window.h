#pragma once

#include <QDialog>

#include "credit/scoring_model.h"

class QLineEdit;
class QTableWidget;

namespace kelvane {

// The list of credit grades ("信用等级分值划分").
class TfrmXYStandard : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmXYStandard(QWidget* parent = nullptr);

    // Reads the list; false (message shown) on a database error.
    bool query(qint64 selectId = -1);

    void addGrade();
    void editGrade();
    void removeGrade();

  private:
    qint64 currentId() const;

    QList<CreditGrade> grades_;
    QTableWidget* DBGridStandard;
};

// The editor of one credit grade.
class TfrmXYStandardEdit : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmXYStandardEdit(QWidget* parent = nullptr);

    // Reads the grade (-1: a new one); false (message shown) when it cannot.
    bool FormShow(qint64 id);
    const CreditGrade& grade() const { return grade_; }
    void save();

  private:
    CreditGrade grade_;
    QLineEdit* EditStandardName;
    QLineEdit* EditScoreMin;
    QLineEdit* EditScoreMax;
    QLineEdit* EditDKLimit;
};

void OpenXYStandard(QWidget* parent);

}  // namespace kelvane
