/*
 * Declares the prompt service that shows real Qt dialogs. A program installs it with
 * setPromptService, and it overrides all seven prompts, password included.
 */
#pragma once

#include "frame/prompt_service.h"

namespace kelvane {

// Shows real dialogs.
class QtPromptService : public PromptService {
  public:
    // Default icon and string arguments apply only when these are called through a PromptService
    // reference, because defaults bind to the static type and the overrides here declare none.
    void message(QWidget* parent, const QString& text, Icon icon) override;
    bool question(QWidget* parent, const QString& text, Icon icon) override;
    std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                const QString& initial, bool password) override;
    QString openFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& defaultSuffix, const QString& folder) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& defaultSuffix, const QString& suggested) override;
    QString folder(QWidget* parent, const QString& title, const QString& start) override;
    // Shows TfrmPassInput.
    QString password(QWidget* parent, const QString& caption, const QString& hint) override;
};

}  // namespace kelvane
