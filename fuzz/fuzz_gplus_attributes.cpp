// An item's Gopher+ attribute blocks on the real slot code, against a model
// of the block grammar: a block is "+NAME:" and the rest of its line, then
// lines that start with a blank; ADMIN and ABSTRACT lines are their texts
// (each cut at its first CR), VIEWS lines views split into their parts,
// ASK lines questions when their keyword is known; "+INFO:" hands on to
// the next item, "." ends a dot-terminated reply, anything else in place
// of a block is a fault; the text, views and questions an item keeps are
// bounded.
#include "fuzz_support.h"

#include "gplus/ask_line.h"
#include "gplus/view_line.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::fuzz;

// fuzz_attribute_checks.cpp; `weigh` also runs the view choice.
void CheckAttributes(const CGopherItem& item, bool weigh);

namespace {

constexpr size_t kTextBound = 1024 * 1024;
constexpr size_t kListBound = 1000;
// Lines shorter than the reader's buffers, whose splitting the model leaves out.
constexpr size_t kModelLine = 500;

struct Question {
    std::string prompt, defaultText;
};

// A VIEWS line's parts: the view type up to a blank or colon; unless a
// colon follows it, the language after blanks up to the next colon; after
// blanks, the size up to the next blank.
struct View {
    std::string type, language, size;
};

struct Model {
    AttributeBlocksEnd end = AttributeBlocksEnd::ReplyEnded;
    std::string admin, abstract;
    std::vector<View> views;
    std::vector<Question> questions;
    int blocks = 0;
    bool headerItem = false; // an ADMIN or ABSTRACT line named an item
};

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool SameLetters(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i]) != lower[i])
            return false;
    return true;
}

// "Keyword: prompt TAB default" after leading white space; the keyword
// untrimmed and in any letter case.
std::optional<Question> ModelQuestion(std::string_view line) {
    while (!line.empty() && Space(line.front()))
        line.remove_prefix(1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    bool known = false;
    for (const char* k : {"ask", "askf", "choose", "choosef", "note", "select", "askp", "askl"})
        known = known || SameLetters(line.substr(0, colon), k);
    if (!known)
        return std::nullopt;
    const std::string_view rest = line.substr(colon + 1);
    const size_t tab = rest.find('\t');
    if (tab == std::string_view::npos)
        return Question{std::string(rest), ""};
    return Question{std::string(rest.substr(0, tab)), std::string(rest.substr(tab + 1))};
}

View ModelView(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const auto skipBlanks = [&] {
        line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
    };
    const auto take = [&](std::string_view stops) {
        const size_t n = std::min(line.find_first_of(stops), line.size());
        std::string part(line.substr(0, n));
        line.remove_prefix(n);
        return part;
    };
    View v;
    skipBlanks();
    v.type = take(" \t\n\v\f\r:");
    if (!line.empty() && line.front() == ':') {
        line.remove_prefix(1);
    } else {
        skipBlanks();
        v.language = take(":");
        if (!line.empty())
            line.remove_prefix(1);
    }
    skipBlanks();
    v.size = take(kBlanks);
    return v;
}

// The model, or nothing for input whose lines the reader's buffers would
// split.
std::optional<Model> ModelBlocks(std::string_view s, bool dotTerminated) {
    for (size_t at = 0, lf; at < s.size(); at = lf + 1) {
        lf = s.find('\n', at);
        if (lf == std::string_view::npos)
            lf = s.size();
        if (lf - at >= kModelLine)
            return std::nullopt;
    }
    Model m;
    if (s.empty())
        return m;
    enum { Admin, Abstract, Views, Ask, Skip } kind = Skip;
    size_t pos = 0;
    size_t askText = 0;
    auto lineEnd = [&](size_t from) {
        const size_t lf = s.find('\n', from);
        return lf == std::string_view::npos ? s.size() : lf + 1;
    };
    char ch = s[pos++];
    for (;;) {
        // A block's header.
        if (ch == '.') {
            m.end = dotTerminated ? AttributeBlocksEnd::ReplyEnded : AttributeBlocksEnd::Failed;
            return m;
        }
        if (ch != '+') {
            m.end = AttributeBlocksEnd::Failed;
            return m;
        }
        const size_t colon = s.find(':', pos);
        if (colon == std::string_view::npos || colon >= lineEnd(pos))
            return std::nullopt; // a name across lines
        const std::string_view name = s.substr(pos, colon - pos);
        pos = colon + 1;
        if (name == "INFO") {
            m.end = AttributeBlocksEnd::NextItem;
            return m;
        }
        ++m.blocks;
        if (name == "ADMIN" || name == "ABSTRACT") {
            kind = name == "ADMIN" ? Admin : Abstract;
            if (pos < s.size() && s[pos] == ' ')
                m.headerItem = true;
            pos = pos < s.size() && s[pos] == '\n' ? pos + 1 : lineEnd(pos);
        } else {
            kind = name == "VIEWS" ? Views : name == "ASK" ? Ask : Skip;
            pos = lineEnd(pos);
        }
        // Its lines.
        for (;;) {
            if (pos == s.size())
                return m; // the data ended
            ch = s[pos++];
            if (ch != ' ')
                break;
            if (pos == s.size())
                return m;
            const size_t end = lineEnd(pos);
            std::string_view text = s.substr(pos, end - pos);
            pos = end;
            text = text.substr(0, std::min(text.find('\r'), text.find('\n')));
            if (kind != Skip &&
                (m.admin.size() + m.abstract.size() + askText + text.size() + 1 > kTextBound ||
                 m.views.size() >= kListBound || m.questions.size() >= kListBound)) {
                m.end = AttributeBlocksEnd::Cut;
                return m;
            }
            if (kind == Admin)
                m.admin.append(text).push_back('\n');
            else if (kind == Abstract)
                m.abstract.append(text).push_back('\n');
            else if (kind == Views)
                m.views.push_back(ModelView(text));
            else if (kind == Ask)
                if (std::optional<Question> q = ModelQuestion(text)) {
                    askText += q->prompt.size() + q->defaultText.size();
                    m.questions.push_back(std::move(*q));
                }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

// Byte 0, bit 0: a dot-terminated reply; the rest is the slot feed, whose
// payload starts where an item's blocks start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool dotTerminated = data[0] & 1;
    SlotFeed feed(data + 1, size - 1);
    if (feed.slot() < 0)
        return 0;
    CGopherDocItem item('0', "Paper", 70, "127.0.0.1", "/paper");
    item.MarkGopherPlus();
    int16_t blocks = -1;
    int16_t questions = -1;
    const AttributeBlocksEnd end = item.ParseAttributeBlocks(
        feed.slot(), dotTerminated ? LengthDotTerminated : LengthToClose, &blocks, &questions);
    if (!IsAborted(feed.slot()))
        item.MarkAttributesFetched();
    CheckAttributes(item, false);
    const GopherPlusAttributes& a = item.AttributesOrEmpty();
    Check(a.views.size() <= kListBound && a.askBlock.size() <= kListBound, "lists past the bound");
    Check(a.adminText.size() + a.abstractText.size() <= kTextBound, "text past the bound");
    Check(blocks >= 0 && questions == static_cast<int16_t>(a.askBlock.size()), "counts");
    if (feed.ending() != SlotFeed::PeerCloses || data[1] >> 2 != 0)
        return 0;

    const std::optional<Model> model = ModelBlocks(feed.payload(), dotTerminated);
    if (!model)
        return 0;
    Check(end == model->end, "the end differs from the model");
    Check(a.adminText == model->admin, "admin text differs from the model");
    Check(a.abstractText == model->abstract, "abstract differs from the model");
    Check(a.views.size() == model->views.size(), "view count differs from the model");
    for (size_t i = 0; i < a.views.size(); ++i) {
        const View& v = model->views[i];
        Check(a.views[i].viewType == v.type && a.views[i].language == v.language &&
                  a.views[i].sizeText == v.size,
              "a view differs from the model");
        Check(a.views[i].languageName == LanguageNameOf(v.language), "a language name differs");
    }
    Check(a.askBlock.size() == model->questions.size(), "question count differs from the model");
    for (size_t i = 0; i < a.askBlock.size(); ++i) {
        Check(a.askBlock[i].prompt == model->questions[i].prompt, "a prompt differs");
        Check(a.askBlock[i].defaultText == model->questions[i].defaultText, "a default differs");
    }
    Check(blocks == model->blocks, "block count differs from the model");
    if (!model->headerItem)
        Check(!a.adminItem && !a.abstractItem, "an item no header named");
    return 0;
}
