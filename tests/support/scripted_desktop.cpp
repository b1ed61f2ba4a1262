/*
 * Records what the program asks of the desktop, then answers from the front of a queue the test
 * filled for that kind of call. With an empty queue the call returns a cancelling answer at once.
 * Network waits and event dispatch run the test's hook, which lets it act in mid-transfer.
 */
#include "support/scripted_desktop.h"

#include "support/temp_home.h"

#include <poll.h>

namespace corvane::test {

BoxAnswer ScriptedDesktop::MessageBox(const std::string& text, const std::string& caption,
                                      BoxIcon icon, BoxButtons buttons) {
    boxes.push_back({text, caption, icon, buttons});
    if (!boxAnswers.empty()) {
        BoxAnswer a = boxAnswers.front();
        boxAnswers.pop_front();
        return a;
    }
    return SafeAnswer(buttons);
}

std::optional<std::string> ScriptedDesktop::ChooseFile(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (onChooseFile)
        return onChooseFile(request);
    if (fileAnswers.empty())
        return std::nullopt;
    // A queued nullopt is popped like any answer, so a cancel can be scripted between two choices.
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

std::optional<std::string> ScriptedDesktop::IndexSearchDialog(const std::string& initialText) {
    indexDialogTexts.push_back(initialText);
    if (indexAnswers.empty())
        return std::nullopt;
    auto a = indexAnswers.front();
    indexAnswers.pop_front();
    return a;
}

std::optional<DialogValues> ScriptedDesktop::RunDialog(const RuntimeDialog& dialog) {
    dialogs.push_back(dialog);
    if (dialogAnswers.empty())
        return std::nullopt;
    auto a = dialogAnswers.front();
    dialogAnswers.pop_front();
    return a;
}

int ScriptedDesktop::PopupMenu(int, int, const std::vector<PopupEntry>& entries) {
    popups.push_back(entries);
    if (popupAnswers.empty())
        return 0;
    int a = popupAnswers.front();
    popupAnswers.pop_front();
    return a;
}

bool ScriptedDesktop::NetworkWaitPass(int fd, short events) {
    ++waitPasses;
    // A negative fd skips the poll, so such a pass takes no time.
    if (fd >= 0) {
        pollfd p{fd, events, 0};
        poll(&p, 1, waitPassMilliseconds);
    }
    if (onWaitPass)
        return onWaitPass();
    // True after a timeout too: poll's result is dropped.
    return true;
}

void ScriptedDesktop::DispatchPendingEvents() {
    // The hook's false is ignored here; only NetworkWaitPass passes it on.
    if (onWaitPass)
        onWaitPass();
}

bool ScriptedDesktop::ShowDocument(const DocumentToShow& document) {
    // Copying the bytes now lets a test check them after the file is gone.
    documents.push_back({document, ReadFile(document.path)});
    return true;
}

} // namespace corvane::test
