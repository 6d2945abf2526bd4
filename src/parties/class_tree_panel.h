#pragma once

#include <QGroupBox>

#include <functional>
#include <optional>

#include "frame/class_code.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvane {

// What a class tree says to the operator.
struct ClassTreeTexts {
    QString title;         // the group's caption
    QString rootPrompt;    // "添加根"
    QString childPrompt;   // "添加下级"
    QString renamePrompt;  // "修改"
    QString tooDeep;       // "添加下级" on a node at the deepest level
    QString readFailed;    // the tree could not be read
    QString failed;        // a failed insert or rename
    QString deleteFailed;  // a failed delete
};

// The class tree of a list window (departments, lender classes): the tree with
// its four buttons "添加根", "添加下级", "修改" and "删除", each stored at once.
class ClassTreePanel : public QGroupBox {
    Q_OBJECT
  public:
    struct Rules {
        ClassTable table;
        ClassTreeShape shape = ClassTreeShape::ByParent;
        int deepestLevel = kMaxClassDepth;  // nodes of this level take no children
        bool allNode = false;               // a first node "全部" that is no class
        bool byName = true;                 // siblings in name order, else in code order
    };

    ClassTreePanel(const Rules& rules, const ClassTreeTexts& texts, QWidget* parent = nullptr);

    // Reads the classes; false (with the read error shown) on a database error.
    bool readTree();
    QTreeWidget* tree() const { return tree_; }
    // The selected node's class code; empty for none and for "全部".
    QString currentCode() const;
    QString currentName() const;
    bool allSelected() const;
    bool hasSelection() const;
    // The class buttons show only where classes may be kept.
    void setEditable(bool editable);
    // Why the selected class may not be deleted beyond having sub-classes (for
    // example the records filed under it); empty when it may.
    void setDeleteRefusal(std::function<QString(const QString& code)> refusal);
    // Captions of the four buttons where a window names them its own way.
    void setButtonCaptions(const QStringList& captions);
    // What "修改" does instead of asking a new name: the action edits the class
    // and gives its new name, nullopt when it was not saved. Double-clicking a
    // node does the same.
    void setEditAction(std::function<std::optional<QString>(const QString& code)> edit);

    void addRoot();
    void addChild();
    void renameNode();
    void deleteNode();

  Q_SIGNALS:
    void currentChanged();
    void classDeleted();

  private:
    Rules rules_;
    ClassTreeTexts texts_;
    QTreeWidget* tree_;
    QList<QPushButton*> buttons_;
    std::function<QString(const QString&)> deleteRefusal_;
    std::function<std::optional<QString>(const QString&)> edit_;
};

}  // namespace kelvane
