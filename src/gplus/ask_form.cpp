#include "gplus/ask_form.h"

#include "config/gopher_setup.h"
#include "gplus/ask_dialog_layout.h"
#include "gplus/ask_line.h"
#include "net/connection_table.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace corvane {

namespace {

constexpr size_t kFileBlock = 1024;
constexpr char kCtrlZ = 0x1A;

const char* const kAskDisabled =
    CatalogueKey("This item requires ASK Block processing\nWhich is currently disabled");

bool Send(int slot, const std::string& text) {
    return SendString(slot, text) == SendResult::Sent;
}

bool SendBinaryFile(int slot, std::FILE* file, const std::string& name, int64_t remaining) {
    char block[kFileBlock];
    while (remaining != 0) {
        if (remaining < 0) {
            ShowSorry(CatalogueFormat("Size Error on file:%1", {name}));
            return false;
        }
        const size_t n = std::fread(block, 1, sizeof block, file);
        if (std::ferror(file)) {
            ShowSorry(CatalogueFormat("Cannot read the file:%1", {name}));
            return false;
        }
        if (n == 0) {
            ShowSorry(CatalogueFormat("Size Error on file:%1", {name}));
            return false;
        }
        const size_t due = static_cast<size_t>(std::min(remaining, static_cast<int64_t>(n)));
        if (SendBytes(slot, block, due) != due)
            return false;
        remaining -= static_cast<int64_t>(n);
    }
    return true;
}

// Appends `c`, doubling a "." that starts a line: in a dot-terminated block
// only the terminator may be a line that starts with one.
void PutStuffed(std::string& out, char c, bool& atLineStart) {
    if (atLineStart && c == '.')
        out += '.';
    out += c;
    atLineStart = c == '\n';
}

std::string DotStuffed(const std::string& text) {
    std::string out;
    bool atLineStart = true;
    for (char c : text)
        PutStuffed(out, c, atLineStart);
    return out;
}

// The file as a text-mode read gives it (CR LF pairs become LF, Ctrl-Z ends
// it), as lines of a dot-terminated block: a line that starts with "." gets
// a second one, and a last line without its end gets one, so that only the
// terminator the caller sends next can end the block.
class TextFileLines {
public:
    // The bytes to send for one block read from the file.
    std::string Block(const char* data, size_t size, bool& end) {
        std::string out;
        for (size_t i = 0; i < size && !end; ++i) {
            const char c = data[i];
            if (pendingCr_) {
                pendingCr_ = false;
                if (c != '\n')
                    Put(out, '\r');
            }
            if (c == kCtrlZ)
                end = true;
            else if (c == '\r')
                pendingCr_ = true;
            else
                Put(out, c);
        }
        return out;
    }
    // What is still due once the file has ended.
    std::string Finish() {
        std::string out;
        if (pendingCr_)
            Put(out, '\r');
        pendingCr_ = false;
        if (!atLineStart_)
            Put(out, '\n');
        return out;
    }

private:
    void Put(std::string& out, char c) { PutStuffed(out, c, atLineStart_); }

    bool pendingCr_ = false; // a CR at the end of the previous block
    bool atLineStart_ = true;
};

bool SendTextFile(int slot, std::FILE* file, const std::string& name) {
    char block[kFileBlock];
    TextFileLines lines;
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        if (std::ferror(file)) {
            ShowSorry(CatalogueFormat("Cannot read the file:%1", {name}));
            return false;
        }
        bool end = n == 0;
        std::string out = lines.Block(block, n, end);
        if (end)
            out += lines.Finish();
        if (!out.empty() && !Send(slot, out))
            return false;
        if (end)
            return true;
    }
}

// The full path of the open file itself, so that the box names what is sent.
std::string OpenFilePath(std::FILE* file, const std::string& opened) {
    std::error_code error;
    const std::filesystem::path link = "/proc/self/fd/" + std::to_string(fileno(file));
    const std::filesystem::path target = std::filesystem::read_symlink(link, error);
    if (!error && !target.empty())
        return target.string();
    const std::filesystem::path full = std::filesystem::weakly_canonical(opened, error);
    return error ? opened : full.string();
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

bool ConfirmAskFile(const std::string& fullPath, const std::string& host) {
    return ShowBox(CatalogueFormat("Send the local file\n%1\nto the server %2?", {fullPath, host}),
                   kAskDialogCaption, BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::Yes;
}

std::optional<AskFile> OpenAskFile(const std::string& answer, bool binary) {
    // Relative names are taken from the current directory; links and ".."
    // are resolved once, by the open itself.
    std::error_code error;
    const std::string path =
        answer.empty() ? answer : std::filesystem::absolute(answer, error).string();
    // Opened without waiting, so that a pipe cannot stall the window.
    const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const bool missing = path.empty() || errno == ENOENT || errno == ENOTDIR;
        ShowSorry(binary && missing ? CatalogueFormat("Could not locate file:%1", {answer})
                                    : CatalogueFormat("Cannot open the file:%1", {answer}));
        return std::nullopt;
    }
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags == -1 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // A directory or a device has no contents to send.
        close(fd);
        ShowSorry(CatalogueFormat("Cannot read the file:%1", {answer}));
        return std::nullopt;
    }
    AskFile file;
    file.file.reset(fdopen(fd, "rb"));
    if (!file.file) {
        close(fd);
        ShowSorry(CatalogueFormat("Cannot open the file:%1", {answer}));
        return std::nullopt;
    }
    file.name = answer;
    file.path = OpenFilePath(file.file.get(), path);
    file.size = static_cast<int64_t>(st.st_size);
    return file;
}

int32_t AskDataSize(const AskBlock& block, const AskFile* file) {
    int64_t total = 0;
    for (const std::string& line : AskAnswerLines(block))
        total += static_cast<int64_t>(line.size()) + 2;
    if (file)
        total += file->size;
    if (total > std::numeric_limits<int32_t>::max()) {
        ShowSorry(CatalogueFormat("Size Error on file:%1", {file ? file->name : std::string()}));
        return kAskSizeTooLarge;
    }
    return static_cast<int32_t>(total);
}

bool SendAskAnswers(int slot, const AskBlock& block, int32_t remaining, bool binary,
                    AskFile* file) {
    int64_t left = remaining;
    for (const std::string& line : AskAnswerLines(block)) {
        // Counted exactly in binary mode; a dot-terminated block otherwise.
        if (!Send(slot, binary ? line : DotStuffed(line)) || !Send(slot, "\r\n"))
            return false;
        left -= static_cast<int64_t>(line.size()) + 2;
    }
    if (!file)
        return true;
    return binary ? SendBinaryFile(slot, file->file.get(), file->name, left)
                  : SendTextFile(slot, file->file.get(), file->name);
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
    // The chosen file is opened once: its size, the path the user confirms
    // and the bytes sent all come from that one open file.
    std::optional<AskFile> file;
    if (const CGopherAskItem* question = AskFileQuestion(askBlock)) {
        file = OpenAskFile(question->answer, binary);
        if (!file)
            return false;
    }
    AskFile* chosen = file ? &*file : nullptr;
    int32_t total = -1;
    if (binary) {
        total = AskDataSize(askBlock, chosen);
        if (total <= 0)
            return false;
    }
    // No byte of a local file leaves without the user's word.
    if (chosen && !ConfirmAskFile(chosen->path, host))
        return false;
    if (!Send(slot, "\t") || !Send(slot, "1") || !Send(slot, "\r\n"))
        return false;
    if (!Send(slot, binary ? "+" + std::to_string(total) : std::string("+-1")) ||
        !Send(slot, "\r\n"))
        return false;
    if (!SendAskAnswers(slot, askBlock, total, binary, chosen))
        return false;
    if (text && (!Send(slot, ".") || !Send(slot, "\r\n")))
        return false;
    return true;
}

} // namespace corvane
