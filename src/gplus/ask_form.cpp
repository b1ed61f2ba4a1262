#include "gplus/ask_form.h"

#include "config/gopher_setup.h"
#include "gplus/ask_dialog_layout.h"
#include "gplus/ask_line.h"
#include "net/connection_table.h"
#include "platform/desktop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

namespace corvane {

namespace {

constexpr size_t kFileBlock = 1024;
constexpr char kCtrlZ = 0x1A;

const char* const kAskDisabled =
    "This item requires ASK Block processing\nWhich is currently disabled";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool Send(int slot, const std::string& text) {
    return SendBytes(slot, text.data(), text.size()) == text.size();
}

bool SendBinaryFile(int slot, std::FILE* file, const std::string& name, int64_t remaining) {
    char block[kFileBlock];
    while (remaining != 0) {
        if (remaining < 0) {
            ShowSorry("Size Error on file:" + name);
            return false;
        }
        const size_t n = std::fread(block, 1, sizeof block, file);
        if (std::ferror(file)) {
            ShowSorry("Cannot read the file:" + name);
            return false;
        }
        if (n == 0) {
            ShowSorry("Size Error on file:" + name);
            return false;
        }
        const size_t due = static_cast<size_t>(std::min<int64_t>(remaining, n));
        if (SendBytes(slot, block, due) != due)
            return false;
        remaining -= static_cast<int64_t>(n);
    }
    return true;
}

// The file as a text-mode read gives it: CR LF pairs become LF, Ctrl-Z ends it.
bool SendTextFile(int slot, std::FILE* file, const std::string& name) {
    char block[kFileBlock];
    std::string out;
    bool pendingCr = false; // a CR at the end of the previous block
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        if (std::ferror(file)) {
            ShowSorry("Cannot read the file:" + name);
            return false;
        }
        out.clear();
        bool end = n == 0;
        for (size_t i = 0; i < n; ++i) {
            const char c = block[i];
            if (pendingCr) {
                pendingCr = false;
                if (c != '\n')
                    out += '\r';
            }
            if (c == kCtrlZ) {
                end = true;
                break;
            }
            if (c == '\r')
                pendingCr = true;
            else
                out += c;
        }
        if (end && pendingCr)
            out += '\r';
        if (!out.empty() && !Send(slot, out))
            return false;
        if (end)
            return true;
    }
}

} // namespace

std::vector<std::string> AskAnswerLines(const AskBlock& block) {
    std::vector<std::string> lines;
    for (const CGopherAskItem& q : block) {
        switch (q.kind) {
        case AskAskL:
            lines.push_back(std::to_string(1 + std::count(q.answer.begin(), q.answer.end(), '\n')));
            lines.push_back(q.answer);
            break;
        case AskAsk:
        case AskAskF:
        case AskChoose:
        case AskSelect:
        case AskAskP:
            lines.push_back(q.answer);
            break;
        default: // choosef, note and kinds without an answer
            break;
        }
    }
    return lines;
}

const CGopherAskItem* AskFileQuestion(const AskBlock& block) {
    const CGopherAskItem* file = nullptr;
    for (const CGopherAskItem& q : block)
        if (q.kind == AskChooseF)
            file = &q;
    return file;
}

std::string AskFilePath(const std::string& answer) {
    if (answer.empty())
        return answer;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(answer, error);
    if (error)
        return answer;
    std::filesystem::path full = std::filesystem::weakly_canonical(absolute, error);
    if (error)
        full = absolute.lexically_normal();
    return full.string();
}

bool ConfirmAskFile(const std::string& fullPath, const std::string& host) {
    return ShowBox("Send the local file\n" + fullPath + "\nto the server " + host + "?",
                   kAskDialogCaption, BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::Yes;
}

int32_t AskDataSize(const AskBlock& block) {
    int64_t total = 0;
    for (const std::string& line : AskAnswerLines(block))
        total += static_cast<int64_t>(line.size()) + 2;
    std::string name;
    if (const CGopherAskItem* file = AskFileQuestion(block)) {
        name = file->answer;
        const std::string path = AskFilePath(name);
        struct stat st {};
        if (path.empty() || stat(path.c_str(), &st) != 0) {
            ShowSorry("Could not locate file:" + name);
            return -1;
        }
        total += static_cast<int64_t>(st.st_size);
    }
    if (total > std::numeric_limits<int32_t>::max()) {
        ShowSorry("Size Error on file:" + name);
        return -1;
    }
    return static_cast<int32_t>(total);
}

bool SendAskAnswers(int slot, const AskBlock& block, int32_t remaining, bool binary) {
    int64_t left = remaining;
    for (const std::string& line : AskAnswerLines(block)) {
        if (!Send(slot, line) || !Send(slot, "\r\n"))
            return false;
        left -= static_cast<int64_t>(line.size()) + 2;
    }
    const CGopherAskItem* question = AskFileQuestion(block);
    if (!question)
        return true;
    const std::string& name = question->answer;
    const std::string path = AskFilePath(name);
    File file(path.empty() ? nullptr : std::fopen(path.c_str(), "rbe"));
    if (!file) {
        ShowSorry("Cannot open the file:" + name);
        return false;
    }
    return binary ? SendBinaryFile(slot, file.get(), name, left)
                  : SendTextFile(slot, file.get(), name);
}

bool CGopherItem::PrepareAsk(CGopherSetup& settings) {
    if (!(settings.FetchAttributes & AttrProcessAsk)) {
        ShowSorry(kAskDisabled);
        return false;
    }
    if (!Has(AttributesFetched)) {
        FetchItemAttributes(settings);
        if (!Has(AttributesFetched))
            return false;
    }
    return BuildAskDialog(Attributes().askBlock);
}

bool CGopherItem::SendAskData(CGopherSetup& settings, int slot) {
    if (!Has(HasAsk) || !Has(AttributesFetched))
        return false;
    const bool binary = settings.FetchAttributes & AttrAskFilesBinary;
    const bool text = settings.FetchAttributes & AttrAskFilesText;
    const AskBlock& askBlock = AttributesOrEmpty().askBlock;
    int32_t total = -1;
    if (binary) {
        total = AskDataSize(askBlock);
        if (total <= 0)
            return false;
    }
    // No byte of a local file leaves without the user's word.
    if (const CGopherAskItem* file = AskFileQuestion(askBlock)) {
        if (!file->answer.empty() && !ConfirmAskFile(AskFilePath(file->answer), host))
            return false;
    }
    if (SendString(slot, "\t") != 0 || SendString(slot, "1") != 0 || SendString(slot, "\r\n") != 0)
        return false;
    if (SendString(slot, binary ? "+" + std::to_string(total) : std::string("+-1")) != 0 ||
        SendString(slot, "\r\n") != 0)
        return false;
    if (!SendAskAnswers(slot, askBlock, total, binary))
        return false;
    if (text && (SendString(slot, ".") != 0 || SendString(slot, "\r\n") != 0))
        return false;
    return true;
}

} // namespace corvane
