// A Desktop for tests: records every box and answers from queues.
#pragma once

#include "platform/desktop.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace corvane::test {

struct RecordedBox {
    std::string text;
    std::string caption;
    BoxIcon icon;
    BoxButtons buttons;
};

class ScriptedDesktop : public Desktop {
public:
    ScriptedDesktop() : previous_(GetDesktop()) { SetDesktop(this); }
    ~ScriptedDesktop() override { SetDesktop(previous_); }

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) override;
    void Beep() override { ++beeps; }
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> IndexSearchDialog(const std::string& initialText) override;
    std::optional<DialogValues> RunDialog(const RuntimeDialog& dialog) override;
    int PopupMenu(int x, int y, const std::vector<PopupEntry>& entries) override;
    bool NetworkWaitPass(int fd, short events) override;
    void DispatchPendingEvents() override;
    // Records the document with the bytes its file held at the call.
    bool ShowDocument(const DocumentToShow& document) override;

    // What happened.
    std::vector<RecordedBox> boxes;
    int beeps = 0;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::string> indexDialogTexts;
    std::vector<RuntimeDialog> dialogs;
    std::vector<std::vector<PopupEntry>> popups;
    int waitPasses = 0;
    struct ShownDocument {
        DocumentToShow document;
        std::string bytes;
    };
    std::vector<ShownDocument> documents;

    // What to answer; an empty queue gives the safe answer (Cancel/No/none).
    std::deque<BoxAnswer> boxAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<std::string>> indexAnswers;
    std::deque<std::optional<DialogValues>> dialogAnswers;
    std::deque<int> popupAnswers;
    // When set, answers every file dialog in place of the queue.
    std::function<std::optional<std::string>(const FileDialogRequest&)> onChooseFile;

    // Runs during each network-wait pass (after the poll), e.g. to press
    // Abort or End; returning false ends the wait as if the window had gone.
    std::function<bool()> onWaitPass;
    // Milliseconds a wait pass polls the socket at most.
    int waitPassMilliseconds = 100;

private:
    Desktop* previous_;
};

} // namespace corvane::test
