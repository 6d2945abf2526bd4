#pragma once

#include <QDialog>
#include <QTemporaryDir>

class QMenu;

namespace kelvane {

// The placeholder menu of template editing, in menu order: group captions
// (empty for entries at the top level) with their entries; "-" separates.
struct PlaceholderMenuGroup {
    QString caption;
    QStringList entries;
};
const QList<PlaceholderMenuGroup>& placeholderMenu();

// "编辑Word": a narrow window on top of the word processor in which the operator
// edits a working copy of the template. Placeholders go to the clipboard from
// the menu, to be pasted into the document; "保存" takes the working copy back
// when it is a word-processing document.
class TfrmEditADoc : public QDialog {
    Q_OBJECT
  public:
    TfrmEditADoc(qint64 templateId, const QString& templatePath, QWidget* parent = nullptr);

    // Copies the template (or the empty document) and opens the copy with the
    // desktop's word processor; false (message shown) when that fails.
    bool openDocument();
    const QString& workingCopy() const { return workingCopy_; }

  private:
    void save();
    void print();
    QMenu* buildMenu();

    qint64 templateId_;
    QString templatePath_;
    QTemporaryDir folder_;
    QString workingCopy_;
};

// Opens the editing window for the template; true when the template was saved.
bool EditADoc(QWidget* parent, qint64 templateId, const QString& templatePath);

}  // namespace kelvane
