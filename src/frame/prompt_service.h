#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

class QWidget;

namespace kelvane {

// Every message box, question, text prompt and file or folder dialog of the
// workstation goes through this service, so tests can answer them by script.
class PromptService {
  public:
    enum class Icon { Information, Warning, Error };

    virtual ~PromptService() = default;

    virtual void message(QWidget* parent, const QString& text, Icon icon = Icon::Information) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(QWidget* parent, const QString& text, Icon icon = Icon::Information) = 0;
    // Text prompt; nullopt when cancelled. password hides the typing.
    virtual std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                        const QString& initial = QString(),
                                        bool password = false) = 0;
    // File dialogs; empty when cancelled. filter uses the "描述(*.ext)" form.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& defaultSuffix = QString(),
                             const QString& folder = QString()) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& defaultSuffix = QString(),
                             const QString& suggested = QString()) = 0;
    virtual QString folder(QWidget* parent, const QString& title,
                           const QString& start = QString()) = 0;
    // The login password prompt: what was typed, however the prompt was closed
    // (a cancelled prompt answers what its field held). By default a password
    // text prompt, whose cancel answers empty.
    virtual QString password(QWidget* parent, const QString& caption, const QString& hint) {
        return text(parent, caption, hint, QString(), true).value_or(QString());
    }
};

// The process's prompt service. Until a program installs one (the workstation
// installs the Qt dialogs, tests a script), messages go to the log and every
// question is answered No.
PromptService& prompts();
// Installs a service; returns the previous one so a test can put it back.
std::unique_ptr<PromptService> setPromptService(std::unique_ptr<PromptService> service);

// Answers from a script and records what was shown; for tests. A prompt with no
// scripted answer gets No / cancel / empty.
class ScriptedPromptService : public PromptService {
  public:
    struct Shown {
        QString kind;  // "message", "question", "text", "openFile", "saveFile", "folder"
        QString text;
    };

    void answerQuestion(bool yes) { questions_.push_back(yes); }
    // An answer of nullopt cancels the prompt.
    void answerText(const std::optional<QString>& answer) {
        texts_.emplace_back(answer.has_value(), answer.value_or(QString()));
    }
    void answerFile(const QString& path) { files_.push_back(path); }

    const std::deque<Shown>& shown() const { return shown_; }
    QStringList messages() const;
    void clear() { shown_.clear(); }

    void message(QWidget* parent, const QString& text, Icon icon) override;
    bool question(QWidget* parent, const QString& text, Icon icon) override;
    std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                const QString& initial, bool password) override;
    QString openFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& defaultSuffix, const QString& folder) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& defaultSuffix, const QString& suggested) override;
    QString folder(QWidget* parent, const QString& title, const QString& start) override;

  private:
    QString nextFile();

    std::deque<bool> questions_;
    std::deque<std::pair<bool, QString>> texts_;
    std::deque<QString> files_;
    std::deque<Shown> shown_;
};

}  // namespace kelvane
