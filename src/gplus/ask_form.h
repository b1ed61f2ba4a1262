// The ASK part of a request: the answers of an item's form and optionally
// the contents of a local file. The item operations PrepareAsk and
// SendAskData are declared with CGopherItem.
#pragma once

#include "items/gopher_item.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The lines the answers are sent as, without their CR LF, in order.
std::vector<std::string> AskAnswerLines(const AskBlock& block);

// The question whose file is sent: the last choosef, or nullptr.
const CGopherAskItem* AskFileQuestion(const AskBlock& block);

// Asks the user whether the file may go to `host`; true for Yes.
bool ConfirmAskFile(const std::string& fullPath, const std::string& host);

// The local file of a choosef answer, opened once: the size announced, the
// path the user confirms and the bytes sent all come from this open file.
struct AskFile {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file;
    std::string name; // as the answer gave it, for messages
    std::string path; // the full path of the open file
    int64_t size = 0;
};

// Opens the file an answer names; nothing after a message when it cannot
// be found ("Could not locate file:" in binary mode), opened, or is no
// regular file.
std::optional<AskFile> OpenAskFile(const std::string& answer, bool binary);

// AskDataSize: the total does not fit in 32 bits.
inline constexpr int32_t kAskSizeTooLarge = -1;
// Bytes of the answer lines (each with CR LF) plus the size of `file`;
// kAskSizeTooLarge after a message when the total does not fit in 32 bits.
int32_t AskDataSize(const AskBlock& block, const AskFile* file);

// Sends the answer lines, then `file` if any: exactly `remaining` bytes in
// all when `binary`; otherwise every line that starts with "." gets a second
// one, and the file goes as text (CR LF read as LF, Ctrl-Z ends it) with its
// last line ended. False after a message
// when the file cannot be read or has changed size, or when a send fails.
bool SendAskAnswers(int slot, const AskBlock& block, int32_t remaining, bool binary, AskFile* file);

} // namespace corvane
