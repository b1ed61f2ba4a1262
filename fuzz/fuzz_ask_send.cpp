// The ASK part of a request: the answers of a form and a local file, sent
// on the real slot code. What the server reads must give back the answers
// and the file: exactly in binary mode; as dot-stuffed text lines otherwise,
// where unstuffing returns them and no line but the caller's terminator can
// be a lone ".".
#include "fuzz_models.h"
#include "fuzz_support.h"

#include "gplus/ask_form.h"
#include "gplus/ask_line.h"

#include <unistd.h>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

constexpr int16_t kKinds[] = {AskAsk,    AskAskF, AskChoose, AskChooseF, AskNote,
                              AskSelect, AskAskP, AskAskL,   AskUnknown};

// The lines each kind of question answers with, by the form's rules: a
// multi-line answer is preceded by its number of lines; choosef and notes
// send nothing of their own.
std::string ModelAnswerBytes(const AskBlock& block) {
    std::string out;
    for (const CGopherAskItem& q : block) {
        if (q.kind == AskAskL) {
            size_t lines = 1;
            for (char c : q.answer)
                lines += c == '\n';
            out += std::to_string(lines) + "\r\n";
        }
        if (q.kind == AskAsk || q.kind == AskAskF || q.kind == AskChoose || q.kind == AskSelect ||
            q.kind == AskAskP || q.kind == AskAskL)
            out += q.answer + "\r\n";
    }
    return out;
}

// A file as text lines: up to the first Ctrl-Z, CR LF read as LF, and a
// last line without its end given one.
std::string ModelTextFile(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out += bytes[i];
    }
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

// Undoes the stuffing: a line that starts with "." loses that first dot.
// A line that starts with a single "." (or is one) cannot come from the
// stuffing, and fails.
std::string Unstuffed(std::string_view sent) {
    std::string out;
    bool atLineStart = true;
    for (size_t i = 0; i < sent.size(); ++i) {
        const char c = sent[i];
        if (atLineStart && c == '.') {
            Check(i + 1 < sent.size() && sent[i + 1] == '.', "a line starts with a single dot");
            ++i;
        }
        out += sent[i];
        atLineStart = sent[i] == '\n';
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

// Byte 0: bit 0 binary mode, bit 1 a file is sent, bit 2 files that cannot
// be sent are tried too; byte 1: the number of
// questions; then per question its kind (a byte) and its answer (a field);
// the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputFields input(data, size);
    const uint8_t flags = input.Byte();
    const bool binary = flags & 1;
    const bool withFile = flags & 2;
    const size_t count = input.Byte() % 16;
    AskBlock block;
    for (size_t i = 0; i < count && !input.Empty(); ++i) {
        CGopherAskItem q;
        q.kind = kKinds[input.Byte() % std::size(kKinds)];
        q.answer = input.Take();
        block.push_back(std::move(q));
    }
    const std::string contents = input.Rest();

    const uint8_t control[kControlBytes] = {};
    SlotFeed feed(control, sizeof control);
    if (feed.slot() < 0)
        return 0;
    std::optional<AskFile> file;
    const std::string path = ScratchDirectory() + "/ask-file";
    if (withFile) {
        if (!WriteFile(path, contents))
            Fail("cannot write the scratch file");
        file = OpenAskFile(path, binary);
        Check(file.has_value(), "the file could not be opened");
        Check(file->size == static_cast<int64_t>(contents.size()), "file size");
    }
    if (flags & 4) {
        // A file that is not there, and a directory, are refused with a word.
        const int boxes = feed.boxes();
        Check(!OpenAskFile(path + "-missing", binary) && !OpenAskFile(ScratchDirectory(), binary) &&
                  !OpenAskFile("", binary),
              "a missing file or a directory was opened");
        Check(feed.boxes() == boxes + 3, "a refused file without a box");
    }
    AskFile* chosen = file ? &*file : nullptr;
    const int32_t total = binary ? AskDataSize(block, chosen) : -1;
    const bool sent = SendAskAnswers(feed.slot(), block, total, binary, chosen);
    Check(sent, "sending failed");
    const std::string& received = feed.Received();
    const std::string answers = ModelAnswerBytes(block);
    if (binary) {
        Check(total == static_cast<int32_t>(answers.size() + (withFile ? contents.size() : 0)),
              "announced size");
        Check(received == answers + (withFile ? contents : std::string()),
              "binary bytes differ from the answers and the file");
    } else {
        Check(Unstuffed(received) == answers + (withFile ? ModelTextFile(contents) : ""),
              "unstuffed text differs from the answers and the file lines");
    }
    Consume(received);
    file.reset();
    unlink(path.c_str());
    return 0;
}
