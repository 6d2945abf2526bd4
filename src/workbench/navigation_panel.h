#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace kelvane {

// One group of the navigation panel: a header and its items.
struct NavigationGroup {
    QString header;
    QStringList items;
};

// The left navigation panel: six group headers; opening group n stacks headers
// 1..n at the top, n+1..6 at the bottom and shows group n's items between them.
class NavigationPanel : public QWidget {
    Q_OBJECT
  public:
    explicit NavigationPanel(QWidget* parent = nullptr);

    void openGroup(int group);  // 1-based
    int openedGroup() const { return opened_; }
    // Items whose window does not exist yet are shown disabled.
    void setItemEnabled(const QString& item, bool enabled);
    static const QVector<NavigationGroup>& groups();

  Q_SIGNALS:
    void itemClicked(const QString& item);
    // "<<": the window folds the panel away; its splitter brings it back.
    void hideRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QVBoxLayout* layout_;
    QVector<QPushButton*> headers_;
    QVector<QWidget*> lists_;
    QWidget* title_;
    int opened_ = 0;
};

}  // namespace kelvane
