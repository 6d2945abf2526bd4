/*
 * Lets a list window keep a tree of classes in the database: each button handler writes the change
 * with insertClass, renameClass or deleteClass first and only then mirrors it in the tree, so a
 * failed write leaves the tree as it was. readTree fills the tree through fillClassTree, whose
 * code and depth tags the handlers read back through classCodeOf and classLevelOf; an optional
 * first node "全部" with empty code and depth -1 stands for no class. The Rules fix the table, the
 * tree's shape, the deepest level and sibling order, and the set calls let a window rename
 * buttons, veto deletes or replace renaming with its own editor.
 */
#include "parties/class_tree_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame/data_module.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "parties/class_picker.h"

namespace kelvane {

namespace {

// Gives nothing when the operator cancels or enters an empty name; a longer name is cut to
// kClassNameLength characters rather than refused.
std::optional<QString> askClassName(QWidget* parent, const QString& title,
                                    const QString& initial = QString()) {
    const auto name = prompts().text(parent, title, title, initial);
    if (!name || name->isEmpty())
        return std::nullopt;
    return name->left(kClassNameLength);
}

// Tags a node with the same roles fillClassTree uses, so nodes added here answer classCodeOf and
// classLevelOf like the ones read.
QTreeWidgetItem* classNode(QTreeWidgetItem* node, const QString& name, const QString& code,
                           int level) {
    node->setText(0, name);
    node->setData(0, Qt::UserRole, code);
    node->setData(0, Qt::UserRole + 1, level);
    return node;
}

}  // namespace

ClassTreePanel::ClassTreePanel(const Rules& rules, const ClassTreeTexts& texts, QWidget* parent)
    : QGroupBox(texts.title, parent), rules_(rules), texts_(texts) {
    tree_ = new QTreeWidget(this);
    tree_->header()->hide();
    auto* row = new QHBoxLayout;
    // The buttons are made in this order, which is the order setButtonCaptions applies its
    // captions in.
    for (const auto& [name, caption, hint, action] :
         {std::tuple{"cmdAddRoot", "添加根", "添加根分组", &ClassTreePanel::addRoot},
          std::tuple{"cmdAddChild", "添加下级", "添加下级分组", &ClassTreePanel::addChild},
          std::tuple{"cmdRename", "修改", "修改分组名称", &ClassTreePanel::renameNode},
          std::tuple{"cmdDeleteClass", "删除", "删除选定分组", &ClassTreePanel::deleteNode}}) {
        QPushButton* button = namedButton(this, QLatin1String(name), QString::fromUtf8(caption));
        button->setToolTip(QString::fromUtf8(hint));
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
        buttons_ << button;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addLayout(row);
    // Relayed as the panel's own currentChanged without arguments; listeners read the selection
    // through currentCode and the other getters.
    connect(tree_, &QTreeWidget::currentItemChanged, this, &ClassTreePanel::currentChanged);
}

bool ClassTreePanel::readTree() {
    QList<ClassRow> rows;
    if (!readClassRows(DM().db(), rules_.table, rows)) {
        prompts().message(this, texts_.readFailed, PromptService::Icon::Error);
        return false;
    }
    // While the blocker lives, clearing and refilling send no currentChanged, so listeners see no
    // passing selections.
    const QSignalBlocker quiet(tree_);
    fillClassTree(tree_, rows, rules_.shape, rules_.byName);
    if (rules_.allNode) {
        tree_->insertTopLevelItem(
            0, classNode(new QTreeWidgetItem, QStringLiteral("全部"), QString(), -1));
        tree_->setCurrentItem(tree_->topLevelItem(0));
    }
    return true;
}

QString ClassTreePanel::currentCode() const {
    return classCodeOf(tree_->currentItem());
}

QString ClassTreePanel::currentName() const {
    return tree_->currentItem() ? tree_->currentItem()->text(0) : QString();
}

// Depth -1 is given only to "全部", so a negative depth marks it; classes start at depth 0.
bool ClassTreePanel::allSelected() const {
    return rules_.allNode && tree_->currentItem() && classLevelOf(tree_->currentItem()) < 0;
}

bool ClassTreePanel::hasSelection() const {
    return tree_->currentItem() != nullptr;
}

void ClassTreePanel::setEditable(bool editable) {
    for (QPushButton* b : buttons_)
        b->setVisible(editable);
}

void ClassTreePanel::setDeleteRefusal(std::function<QString(const QString&)> refusal) {
    deleteRefusal_ = std::move(refusal);
}

void ClassTreePanel::setButtonCaptions(const QStringList& captions) {
    for (int i = 0; i < buttons_.size() && i < captions.size(); ++i)
        buttons_[i]->setText(captions.at(i));
}

void ClassTreePanel::setEditAction(
    std::function<std::optional<QString>(const QString& code)> edit) {
    edit_ = std::move(edit);
    // A double-click then runs renameNode on the current node, which with edit_ set hands that
    // node's code to the edit action.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &ClassTreePanel::renameNode);
}

void ClassTreePanel::addRoot() {
    const auto name = askClassName(this, texts_.rootPrompt);
    if (!name)
        return;
    const QString code = newClassCode(DM().db(), rules_.table, QString());
    if (code.isEmpty() || !insertClass(DM().db(), rules_.table, code, *name, QString(), 0)) {
        prompts().message(this, texts_.failed, PromptService::Icon::Error);
        return;
    }
    // The new root goes to the end of the top level whatever the sibling order; a later readTree
    // sorts it in.
    tree_->setCurrentItem(classNode(new QTreeWidgetItem(tree_), *name, code, 0));
}

void ClassTreePanel::addChild() {
    QTreeWidgetItem* parentNode = tree_->currentItem();
    // "全部" is no class: nothing hangs under it.
    if (!parentNode || allSelected())
        return;
    // With deepestLevel 2, a node at depth 2 is refused, while one at depth 1 gets a child at
    // depth 2.
    if (classLevelOf(parentNode) >= rules_.deepestLevel) {
        prompts().message(this, texts_.tooDeep);
        return;
    }
    const auto name = askClassName(this, texts_.childPrompt);
    if (!name)
        return;
    const QString parentCode = classCodeOf(parentNode);
    const int level = classLevelOf(parentNode) + 1;
    const QString code = newClassCode(DM().db(), rules_.table, parentCode);
    if (code.isEmpty() || !insertClass(DM().db(), rules_.table, code, *name, parentCode, level)) {
        prompts().message(this, texts_.failed, PromptService::Icon::Error);
        return;
    }
    classNode(new QTreeWidgetItem(parentNode), *name, code, level);
    parentNode->setExpanded(true);
}

void ClassTreePanel::renameNode() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node || allSelected())
        return;
    if (edit_) {
        // A nullopt from the action leaves the node's text as it was.
        if (const std::optional<QString> edited = edit_(classCodeOf(node)))
            node->setText(0, *edited);
        return;
    }
    const auto name = askClassName(this, texts_.renamePrompt, node->text(0));
    if (!name)
        return;
    if (!renameClass(DM().db(), rules_.table, classCodeOf(node), *name)) {
        prompts().message(this, texts_.failed, PromptService::Icon::Error);
        return;
    }
    node->setText(0, *name);
}

void ClassTreePanel::deleteNode() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node || allSelected())
        return;
    // The checks run in this order: sub-classes, the window's refusal, then the operator's
    // confirmation, all before anything is written.
    if (node->childCount() > 0) {
        prompts().message(this,
                          QStringLiteral("指定分类下有子分类，不能直接删除！请先删除子分类！"));
        return;
    }
    const QString refusal = deleteRefusal_ ? deleteRefusal_(classCodeOf(node)) : QString();
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return;
    }
    if (!prompts().question(this, QStringLiteral("您确认删除吗？"), PromptService::Icon::Warning))
        return;
    if (!deleteClass(DM().db(), rules_.table, classCodeOf(node))) {
        prompts().message(this, texts_.deleteFailed, PromptService::Icon::Error);
        return;
    }
    // Deleting the item also takes it out of the tree; classDeleted follows only once the database
    // row is gone.
    delete node;
    Q_EMIT classDeleted();
}

}  // namespace kelvane
