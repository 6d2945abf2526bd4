#pragma once

#include <QDialog>

#include <optional>

#include "frame/class_code.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kelvane {

struct PickedClass {
    QString code;
    QString name;
};

// Fills a tree with class rows, each node holding its code (UserRole) and
// depth (UserRole + 1); the first node current.
// byName: siblings in name order; otherwise in code order, as the rows come.
void fillClassTree(QTreeWidget* tree, const QList<ClassRow>& rows, ClassTreeShape shape,
                   bool byName = true);
QString classCodeOf(const QTreeWidgetItem* node);
int classLevelOf(const QTreeWidgetItem* node);

// Picks a class of a department or lender class table.
class TfrmSelectClass : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSelectClass(ClassTable table, QWidget* parent = nullptr);
    bool FormShow();
    const std::optional<PickedClass>& picked() const { return picked_; }

  private:
    void cmdSelectClick();

    ClassTable table_;
    QTreeWidget* tvClass;
    std::optional<PickedClass> picked_;
};

// Opens the class picker; nothing when closed without picking.
std::optional<PickedClass> SelectAClass(QWidget* parent, ClassTable table);

}  // namespace kelvane
