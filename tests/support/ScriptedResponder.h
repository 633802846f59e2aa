#pragma once
// Answers the program's modal questions by script and records each question asked.
#include "platform/ui/Dialogs.h"
#include <deque>
#include <vector>

namespace testenv {

class ScriptedResponder : public ui::Responder {
public:
    ScriptedResponder() { ui::setResponder(this); }
    ~ScriptedResponder() override { ui::setResponder(nullptr); }

    // Answers in order; a question with no scripted answer gets the box's first button
    // (vbOK / vbYes / vbAbort / vbRetry), Cancel for inputs and files.
    std::deque<ui::Answer> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;
    std::deque<std::optional<QColor>> colors;
    std::deque<QString> printers;

    std::vector<ui::MessageRequest> messages;
    std::vector<ui::InputRequest> inputRequests;
    std::vector<ui::FileRequest> fileRequests;

    ui::Answer message(const ui::MessageRequest& r) override;
    std::optional<QString> input(const ui::InputRequest& r) override;
    QString file(const ui::FileRequest& r) override;
    std::optional<QColor> color(const QColor& initial) override;
    QString printer(const QStringList& list, const QString& current) override;

    // The prompts of all message boxes, for assertions.
    QStringList prompts() const;
};

} // namespace testenv
