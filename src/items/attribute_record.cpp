#include "items/attribute_record.h"

#include "items/string_arena.h"
#include "platform/desktop.h"

#include <algorithm>
#include <memory>

namespace corvane {

namespace {

// Counts and lengths as base-128 digits, low first, the high bit set on
// every digit but the last: most take one byte.
void PutNumber(std::string& to, uint64_t value) {
    char digits[10];
    size_t count = 0;
    while (value >= 0x80) {
        digits[count++] = static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    digits[count++] = static_cast<char>(value);
    to.append(digits, count);
}

size_t NumberSize(uint64_t value) {
    size_t count = 1;
    for (; value >= 0x80; value >>= 7)
        ++count;
    return count;
}

void PutText(std::string& to, std::string_view text) {
    PutNumber(to, text.size());
    to.append(text);
}

void PutFields(std::string& to, const ItemFields& fields) {
    to.push_back(fields.type);
    to.push_back(fields.mark);
    PutNumber(to, fields.port);
    PutText(to, fields.displayName);
    PutText(to, fields.selector);
    PutText(to, fields.host);
}

// Reads a record back; a record that ends early leaves `broken` set and
// gives empty values from there on.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    uint64_t Number() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size())
                break;
            const auto digit = static_cast<unsigned char>(bytes_[at_++]);
            value |= uint64_t{digit & 0x7fu} << shift;
            if ((digit & 0x80) == 0)
                return value;
        }
        broken = true;
        return 0;
    }
    char Byte() {
        if (at_ >= bytes_.size()) {
            broken = true;
            return 0;
        }
        return bytes_[at_++];
    }
    std::string_view Text() {
        const uint64_t length = Number();
        if (length > bytes_.size() - at_) {
            broken = true;
            return {};
        }
        const std::string_view text = bytes_.substr(at_, length);
        at_ += length;
        return text;
    }
    ItemFields Fields() {
        ItemFields fields;
        fields.type = Byte();
        fields.mark = Byte();
        fields.port = static_cast<uint16_t>(Number());
        fields.displayName = Text();
        fields.selector = Text();
        fields.host = Text();
        return fields;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

    bool broken = false;

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

std::shared_ptr<CGopherItem> HeaderItemOf(const ItemFields& f) {
    return std::shared_ptr<CGopherItem>(
        CreateItem(f.type, f.displayName, f.port, f.host, f.selector, f.mark));
}

} // namespace

void AttributeRecordWriter::Clear() {
    adminText_.clear();
    abstractText_.clear();
    for (int i = 0; i < 2; ++i) {
        headerItems_[i].clear();
        hasHeaderItem_[i] = false;
    }
    views_.clear();
    viewCount_ = 0;
    questions_.clear();
    questionCount_ = 0;
}

void AttributeRecordWriter::AppendAdminLine(std::string_view line) {
    adminText_.append(line).push_back('\n');
}

void AttributeRecordWriter::AppendAbstractLine(std::string_view line) {
    abstractText_.append(line).push_back('\n');
}

void AttributeRecordWriter::SetHeaderItem(HeaderItem which, const ItemFields* fields) {
    const int i = which == HeaderItem::Admin ? 0 : 1;
    headerItems_[i].clear();
    hasHeaderItem_[i] = fields != nullptr;
    if (fields)
        PutFields(headerItems_[i], *fields);
}

void AttributeRecordWriter::AddView(std::string_view viewType, std::string_view language,
                                    std::string_view sizeText, int32_t sizeBytes,
                                    ArenaText languageName) {
    PutText(views_, viewType);
    PutText(views_, language);
    PutText(views_, sizeText);
    PutNumber(views_, static_cast<uint32_t>(sizeBytes));
    PutNumber(views_, languageName.length);
    if (languageName.length > 0)
        PutNumber(views_, languageName.position);
    ++viewCount_;
}

void AttributeRecordWriter::AddQuestion(const CGopherAskItem& question) {
    PutNumber(questions_, static_cast<uint16_t>(question.kind));
    PutText(questions_, question.prompt);
    PutText(questions_, question.answer);
    PutText(questions_, question.defaultText);
    ++questionCount_;
}

std::string_view AttributeRecordWriter::Finish() {
    const size_t headerItems = (hasHeaderItem_[0] ? headerItems_[0].size() : 0) +
                               (hasHeaderItem_[1] ? headerItems_[1].size() : 0);
    const size_t body = NumberSize(adminText_.size()) + adminText_.size() +
                        NumberSize(abstractText_.size()) + abstractText_.size() + 1 + headerItems +
                        NumberSize(viewCount_) + views_.size() + NumberSize(questionCount_) +
                        questions_.size();
    record_.clear();
    PutNumber(record_, body);
    PutText(record_, adminText_);
    PutText(record_, abstractText_);
    record_.push_back(static_cast<char>((hasHeaderItem_[0] ? 1 : 0) | (hasHeaderItem_[1] ? 2 : 0)));
    for (int i = 0; i < 2; ++i)
        if (hasHeaderItem_[i])
            record_.append(headerItems_[i]);
    PutNumber(record_, viewCount_);
    record_.append(views_);
    PutNumber(record_, questionCount_);
    record_.append(questions_);
    return record_;
}

std::string_view RecordAt(const StringArena& arena, uint32_t position) {
    uint64_t length = 0;
    uint32_t at = position;
    for (int shift = 0; shift < 64; shift += 7) {
        const auto digit = static_cast<unsigned char>(arena.Get(at++, 1)[0]);
        length |= uint64_t{digit & 0x7fu} << shift;
        if ((digit & 0x80) == 0)
            break;
    }
    return arena.Get(at, length);
}

std::string_view RecordBody(std::string_view finished) {
    size_t lengthBytes = 0;
    while (lengthBytes < finished.size() &&
           (static_cast<unsigned char>(finished[lengthBytes]) & 0x80) != 0)
        ++lengthBytes;
    return finished.substr(std::min(lengthBytes + 1, finished.size()));
}

void ApplyAttributeRecord(std::string_view record, const StringArena& arena, CGopherItem& item) {
    RecordReader in(record);
    const std::string_view adminText = in.Text();
    const std::string_view abstractText = in.Text();
    const char headerItems = in.Byte();
    ItemFields admin, abstract;
    if (headerItems & 1)
        admin = in.Fields();
    if (headerItems & 2)
        abstract = in.Fields();
    const uint64_t viewCount = in.Number();
    if (in.broken) {
        ShowInternalError("Bad attribute record");
        return;
    }
    GopherPlusAttributes& a = item.Attributes();
    a.adminText.assign(adminText);
    a.abstractText.assign(abstractText);
    if (headerItems & 1)
        a.adminItem = HeaderItemOf(admin);
    if (headerItems & 2)
        a.abstractItem = HeaderItemOf(abstract);
    for (uint64_t i = 0; i < viewCount && !in.broken; ++i) {
        CGopherView view;
        view.viewType.assign(in.Text());
        view.language.assign(in.Text());
        view.sizeText.assign(in.Text());
        view.sizeBytes = static_cast<int32_t>(static_cast<uint32_t>(in.Number()));
        const uint64_t nameLength = in.Number();
        if (nameLength == 0)
            view.languageName = view.language;
        else
            view.languageName.assign(arena.Get(static_cast<uint32_t>(in.Number()), nameLength));
        a.views.push_back(std::move(view));
    }
    const uint64_t questionCount = in.Number();
    for (uint64_t i = 0; i < questionCount && !in.broken; ++i) {
        CGopherAskItem question;
        question.kind = static_cast<int16_t>(static_cast<uint16_t>(in.Number()));
        question.prompt.assign(in.Text());
        question.answer.assign(in.Text());
        question.defaultText.assign(in.Text());
        a.askBlock.push_back(std::move(question));
    }
    if (in.broken || !in.AtEnd())
        ShowInternalError("Bad attribute record");
}

} // namespace corvane
