/*
 * Keeps the one process-wide prompt service. Until setPromptService replaces it, a fallback that
 * logs and refuses is installed. It also provides a scripted service for tests, which records each
 * prompt in shown_ and answers from queues filled in advance, front first.
 */
#include "frame/prompt_service.h"

#include <QtDebug>

namespace kelvane {

namespace {

// Stands in before a program installs its service: nothing is lost silently,
// and nothing is agreed to that nobody was asked.
class LoggingPromptService : public PromptService {
  public:
    void message(QWidget*, const QString& text, Icon) override { qWarning().noquote() << text; }
    bool question(QWidget*, const QString& text, Icon) override {
        qWarning().noquote() << text;
        return false;
    }
    // Text prompts count as cancelled and file or folder dialogs as empty, and nothing is logged
    // for them.
    std::optional<QString> text(QWidget*, const QString&, const QString&, const QString&,
                                bool) override {
        return std::nullopt;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&,
                     const QString&) override {
        return QString();
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&,
                     const QString&) override {
        return QString();
    }
    QString folder(QWidget*, const QString&, const QString&) override { return QString(); }
};

std::unique_ptr<PromptService>& current() {
    static std::unique_ptr<PromptService> service = std::make_unique<LoggingPromptService>();
    return service;
}

}  // namespace

// The reference stays valid only until the next setPromptService. That call destroys the old
// service unless the caller keeps the pointer it returns.
PromptService& prompts() {
    return *current();
}

std::unique_ptr<PromptService> setPromptService(std::unique_ptr<PromptService> service) {
    // After the swap, service holds the previous service, which is handed back.
    std::swap(current(), service);
    return service;
}

// Returns only entries of kind "message", in the order they were shown.
QStringList ScriptedPromptService::messages() const {
    QStringList out;
    for (const Shown& s : shown_)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

void ScriptedPromptService::message(QWidget*, const QString& text, Icon) {
    shown_.push_back({QStringLiteral("message"), text});
}

bool ScriptedPromptService::question(QWidget*, const QString& text, Icon) {
    shown_.push_back({QStringLiteral("question"), text});
    // The question is recorded even when no answer is queued; it then answers No.
    if (questions_.empty())
        return false;
    const bool yes = questions_.front();
    questions_.pop_front();
    return yes;
}

std::optional<QString> ScriptedPromptService::text(QWidget*, const QString&, const QString& label,
                                                   const QString&, bool) {
    // The label, not the title, is what gets recorded.
    shown_.push_back({QStringLiteral("text"), label});
    if (texts_.empty())
        return std::nullopt;
    // Each queued pair is (given, answer). A pair with given false, queued by answerText(nullopt),
    // cancels the prompt.
    const auto [given, answer] = texts_.front();
    texts_.pop_front();
    if (!given)
        return std::nullopt;
    return answer;
}

// Open, save and folder dialogs share the one files_ queue, so answers must be queued in the order
// the dialogs appear. An empty queue answers empty.
QString ScriptedPromptService::nextFile() {
    if (files_.empty())
        return QString();
    const QString f = files_.front();
    files_.pop_front();
    return f;
}

QString ScriptedPromptService::openFile(QWidget*, const QString& title, const QString&,
                                        const QString&, const QString&) {
    shown_.push_back({QStringLiteral("openFile"), title});
    return nextFile();
}

QString ScriptedPromptService::saveFile(QWidget*, const QString& title, const QString&,
                                        const QString&, const QString&) {
    shown_.push_back({QStringLiteral("saveFile"), title});
    return nextFile();
}

QString ScriptedPromptService::folder(QWidget*, const QString& title, const QString&) {
    shown_.push_back({QStringLiteral("folder"), title});
    return nextFile();
}

}  // namespace kelvane
