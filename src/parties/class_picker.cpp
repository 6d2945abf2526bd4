/*
 * Shows class rows from the database as a tree and lets the operator pick one leaf class.
 * fillClassTree builds the nodes and tags each with its code and depth, which classCodeOf and
 * classLevelOf read back; the class tree panel uses the same helpers. TfrmSelectClass needs
 * FormShow before exec so the tree is filled, and SelectAClass keeps that order, giving the picked
 * code and name only when the dialog was accepted.
 */
#include "parties/class_picker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

void fillClassTree(QTreeWidget* tree, const QList<ClassRow>& rows, ClassTreeShape shape,
                   bool byName) {
    tree->clear();
    // Each placement entry belongs to the row at the same index: -2 leaves the row out, -1 makes
    // it top-level, and any other value is the index of its parent row, whose node must already be
    // made, so a parent comes before its children.
    const QList<int> placement = arrangeClassTree(rows, shape);
    QList<QTreeWidgetItem*> nodes(rows.size(), nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        const int where = placement.at(i);
        if (where == -2)
            continue;
        auto* node = where == -1 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(nodes.at(where));
        node->setText(0, rows.at(i).name);
        node->setData(0, Qt::UserRole, rows.at(i).code);
        node->setData(0, Qt::UserRole + 1, rows.at(i).level);
        nodes[i] = node;
    }
    if (byName)
        tree->sortItems(0, Qt::AscendingOrder);
    // The first top-level node is left current so the dialog and the panels start with a
    // selection; an empty tree has no current item.
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
}

QString classCodeOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

int classLevelOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole + 1).toInt() : -1;
}

TfrmSelectClass::TfrmSelectClass(ClassTable table, QWidget* parent)
    : QDialog(parent), table_(table) {
    setObjectName(QStringLiteral("TfrmSelectClass"));
    setWindowTitle(QStringLiteral("选择分类"));
    applyProgramFont(this);
    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->header()->hide();
    auto* select = namedButton(this, QStringLiteral("cmdSelect"), QStringLiteral("选中(&S)"));
    auto* exit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("退出(&X)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvClass);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &TfrmSelectClass::cmdSelectClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tvClass, &QTreeWidget::itemDoubleClicked, this, &TfrmSelectClass::cmdSelectClick);
    connect(tvClass, &QTreeWidget::itemActivated, this, &TfrmSelectClass::cmdSelectClick);
}

bool TfrmSelectClass::FormShow() {
    QList<ClassRow> rows;
    // A read error is shown here and makes SelectAClass return without opening the dialog.
    if (!readClassRows(DM().db(), table_, rows)) {
        prompts().message(this, QStringLiteral("读取数据出现错误。"), PromptService::Icon::Error);
        return false;
    }
    fillClassTree(tvClass, rows, ClassTreeShape::UnderLastRoot);
    return true;
}

void TfrmSelectClass::cmdSelectClick() {
    QTreeWidgetItem* node = tvClass->currentItem();
    if (!node)
        return;
    // Only leaf classes may be picked; a node with children keeps the dialog open.
    if (node->childCount() > 0) {
        prompts().message(this, QStringLiteral("请选择下级分类！"));
        return;
    }
    picked_ = PickedClass{classCodeOf(node), node->text(0)};
    accept();
}

std::optional<PickedClass> SelectAClass(QWidget* parent, ClassTable table) {
    TfrmSelectClass picker(table, parent);
    // picked_ is set only right before accept, so an accepted dialog always carries a value.
    if (!picker.FormShow() || picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.picked();
}

}  // namespace kelvane
