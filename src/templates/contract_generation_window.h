#pragma once

#include <QDialog>
#include <QTemporaryDir>

#include "frame/placeholder_list.h"

class QLabel;

namespace kelvane {

// "合同编辑": fills a working copy of the template with the placeholder list and
// opens it in the desktop's word processor, where the operator may still change
// it. "保存" puts the working copy at the output path; until then that file is
// left as it was.
class TfrmEditAHTDoc : public QDialog {
    Q_OBJECT
  public:
    TfrmEditAHTDoc(qint64 templateId, const QString& outputPath, const PlaceholderList& list,
                   QWidget* parent = nullptr);

    // "重新生成": fills the working copy afresh from the template; false (message
    // shown) when that fails.
    bool generate();
    // Opens the working copy with the desktop's word processor.
    void openWorkingCopy();
    const QString& workingCopy() const { return workingCopy_; }

  private:
    void save();
    void print();
    void exportPdf();
    void mail();

    qint64 templateId_;
    QString outputPath_;
    PlaceholderList list_;
    QTemporaryDir folder_;
    QString workingCopy_;
    QLabel* lblStatus = nullptr;
};

// Generates the document from template `templateId` with `list` and lets the
// operator look at it; true when it was saved to outputPath.
bool EditAHTDoc(QWidget* parent, qint64 templateId, const QString& outputPath,
                const PlaceholderList& list);

}  // namespace kelvane
