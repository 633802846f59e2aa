/*
 * Serves scripted replies from the front of one queue per kind of question, falling back to a
 * fixed reply when that queue is empty. Message, input and file requests are stored before a reply
 * is chosen, so unanswered ones are recorded too; colour and printer questions leave no record.
 */
#include "ScriptedResponder.h"

namespace testenv {

ui::Answer ScriptedResponder::message(const ui::MessageRequest& r) {
    messages.push_back(r);
    if (!answers.empty()) {
        const ui::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (r.buttons()) {
    case ui::vbAbortRetryIgnore: return ui::vbAbort;
    case ui::vbYesNoCancel:
    case ui::vbYesNo: return ui::vbYes;
    case ui::vbRetryCancel: return ui::vbRetry;
    default: return ui::vbOK;
    }
}

std::optional<QString> ScriptedResponder::input(const ui::InputRequest& r) {
    inputRequests.push_back(r);
    // A queued nullopt gives the same cancelled result as an empty queue, which lets a script
    // cancel one input and answer the next.
    if (inputs.empty()) return std::nullopt;
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

QString ScriptedResponder::file(const ui::FileRequest& r) {
    fileRequests.push_back(r);
    if (files.empty()) return {};
    QString a = files.front();
    files.pop_front();
    return a;
}

std::optional<QColor> ScriptedResponder::color(const QColor&) {
    if (colors.empty()) return std::nullopt;
    auto a = colors.front();
    colors.pop_front();
    return a;
}

QString ScriptedResponder::printer(const QStringList&, const QString&) {
    if (printers.empty()) return {};
    QString a = printers.front();
    printers.pop_front();
    return a;
}

QStringList ScriptedResponder::prompts() const {
    QStringList out;
    for (const auto& m : messages) out << m.prompt;
    return out;
}

} // namespace testenv
