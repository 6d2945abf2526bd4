#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace kelvane {

class UpdateProcedure;

// The updater's window: runs the update in two one-shot timers so that it shows
// and repaints while it works, and ends the updater at every end of the work.
class TfrmServerUpdate : public QWidget {
    Q_OBJECT
  public:
    // programFolder: the folder to update; endProgram is called once at the end,
    // told whether the update was applied (by default it starts the workstation
    // after an update and ends the updater).
    explicit TfrmServerUpdate(const QString& programFolder,
                              std::function<void(bool updated)> endProgram = {});
    ~TfrmServerUpdate() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void connectDatabase();
    void fetchUpdates();
    void online();
    void offline();
    void applyAndFinish();
    // Shows the message (when there is one) and ends the updater.
    void end(const QString& message);

    QStackedWidget* pages_ = nullptr;
    std::unique_ptr<UpdateProcedure> procedure_;
    std::function<void(bool)> endProgram_;
    bool started_ = false;
};

}  // namespace kelvane
