/*
 * Packs one item's attributes into a run of bytes and unpacks them into a CGopherItem. The writer
 * gathers each section in its own buffer, because a count or length stands before what it covers,
 * and Finish joins them behind the total length. ApplyAttributeRecord reads the same order once
 * RecordAt or RecordBody has stepped over that length, so a change to one side needs the same
 * change to the other. Language names not equal to the code stay in the arena, with the record
 * holding just their place.
 */
#include "items/attribute_record.h"

#include "items/small_bytes.h"
#include "items/string_arena.h"
#include "platform/desktop.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace corvane {

namespace {

// Counts and lengths as base-128 digits, low first, the high bit set on
// every digit but the last: most take one byte.
constexpr size_t kNumberRoom = 10;

// Nothing here checks the room at `to`; a 64-bit value takes up to ten bytes, which callers
// reserve. 300 is written as 0xAC 0x02: the low seven bits are 44, with the high bit set, then 300
// >> 7 = 2.
char* PutNumber(char* to, uint64_t value) {
    while (value >= 0x80) {
        *to++ = static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    *to++ = static_cast<char>(value);
    return to;
}

size_t NumberSize(uint64_t value) {
    size_t count = 1;
    for (; value >= 0x80; value >>= 7)
        ++count;
    return count;
}

char* PutBytes(char* to, std::string_view bytes) {
    CopyBytes(to, bytes.data(), bytes.size());
    return to + bytes.size();
}

char* PutText(char* to, std::string_view text) {
    return PutBytes(PutNumber(to, text.size()), text);
}

// An upper bound: one byte each for type and mark, and the longest form for the port and the three
// text lengths.
size_t FieldsRoom(const ItemFields& fields) {
    return 2 + 4 * kNumberRoom + fields.displayName.size() + fields.selector.size() +
           fields.host.size();
}

char* PutFields(char* to, const ItemFields& fields) {
    *to++ = fields.type;
    *to++ = fields.mark;
    to = PutNumber(to, fields.port);
    to = PutText(to, fields.displayName);
    to = PutText(to, fields.selector);
    return PutText(to, fields.host);
}

// Reads a record back; a record that ends early leaves `broken` set and
// gives empty values from there on.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    // Undoes PutNumber: 0xAC 0x02 gives 44 + (2 << 7) = 300. Running out of bytes, or a tenth
    // digit that still has its high bit set, ends in `broken` and 0.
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
        // Compared with what is left instead of added to at_, so a huge length cannot wrap around.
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

// Doubles so that many small appends seldom copy, and takes the exact need when doubling falls
// short: with 200 of 256 bytes used and 400 wanted, 512 leaves 312, so 600 is taken. Pointers from
// an earlier Reserve are stale afterwards.
void AttributeRecordWriter::Bytes::Enlarge(size_t count) {
    size_t capacity = capacity_ < 256 ? 256 : capacity_ * 2;
    if (capacity - size_ < count)
        capacity = size_ + count;
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ > 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void AttributeRecordWriter::Clear() {
    adminText_.Clear();
    abstractText_.Clear();
    for (int i = 0; i < 2; ++i) {
        headerItems_[i].Clear();
        hasHeaderItem_[i] = false;
    }
    views_.Clear();
    viewCount_ = 0;
    questions_.Clear();
    questionCount_ = 0;
}

void AttributeRecordWriter::AppendLine(Bytes& text, std::string_view line) {
    char* to = PutBytes(text.Reserve(line.size() + 1), line);
    *to++ = '\n';
    text.Grown(to);
}

void AttributeRecordWriter::AppendAdminLine(std::string_view line) {
    AppendLine(adminText_, line);
}

void AttributeRecordWriter::AppendAbstractLine(std::string_view line) {
    AppendLine(abstractText_, line);
}

// Index 0 is the admin item and 1 the abstract item, matching the values 1 and 2 in the flag byte
// of Finish. A second call for the same header replaces the first, and nullptr takes it back.
void AttributeRecordWriter::SetHeaderItem(HeaderItem which, const ItemFields* fields) {
    const int i = which == HeaderItem::Admin ? 0 : 1;
    Bytes& to = headerItems_[i];
    to.Clear();
    hasHeaderItem_[i] = fields != nullptr;
    if (fields)
        to.Grown(PutFields(to.Reserve(FieldsRoom(*fields)), *fields));
}

// Room for six numbers: three text lengths, the size, and the language name's length and position.
// The position is left out when the length is 0, and the reader makes the same test.
void AttributeRecordWriter::AddView(std::string_view viewType, std::string_view language,
                                    std::string_view sizeText, int32_t sizeBytes,
                                    ArenaText languageName) {
    char* to =
        views_.Reserve(6 * kNumberRoom + viewType.size() + language.size() + sizeText.size());
    to = PutText(to, viewType);
    to = PutText(to, language);
    to = PutText(to, sizeText);
    // By way of uint32_t a negative size keeps its 32-bit pattern: -1 is written as 4294967295 in
    // five bytes, where widening with the sign would take ten.
    to = PutNumber(to, static_cast<uint32_t>(sizeBytes));
    to = PutNumber(to, languageName.length);
    if (languageName.length > 0)
        to = PutNumber(to, languageName.position);
    views_.Grown(to);
    ++viewCount_;
}

// controlId is not recorded, so a question read back has its default of -1.
void AttributeRecordWriter::AddQuestion(const CGopherAskItem& question) {
    char* to = questions_.Reserve(4 * kNumberRoom + question.prompt.size() +
                                  question.answer.size() + question.defaultText.size());
    to = PutNumber(to, static_cast<uint16_t>(question.kind));
    to = PutText(to, question.prompt);
    to = PutText(to, question.answer);
    to = PutText(to, question.defaultText);
    questions_.Grown(to);
    ++questionCount_;
}

std::string_view AttributeRecordWriter::Finish() {
    const size_t headerItems = (hasHeaderItem_[0] ? headerItems_[0].Size() : 0) +
                               (hasHeaderItem_[1] ? headerItems_[1].Size() : 0);
    // Has to match the writes below term for term, the lone 1 being the flag byte, because this
    // sum is both the stored length and the room reserved. With nothing added it is 5, and the
    // record is 0x05 followed by five zero bytes.
    const size_t body = NumberSize(adminText_.Size()) + adminText_.Size() +
                        NumberSize(abstractText_.Size()) + abstractText_.Size() + 1 + headerItems +
                        NumberSize(viewCount_) + views_.Size() + NumberSize(questionCount_) +
                        questions_.Size();
    record_.Clear();
    char* to = record_.Reserve(NumberSize(body) + body);
    to = PutNumber(to, body);
    to = PutText(to, adminText_.View());
    to = PutText(to, abstractText_.View());
    *to++ = static_cast<char>((hasHeaderItem_[0] ? 1 : 0) | (hasHeaderItem_[1] ? 2 : 0));
    for (int i = 0; i < 2; ++i)
        if (hasHeaderItem_[i])
            to = PutBytes(to, headerItems_[i].View());
    to = PutNumber(to, viewCount_);
    to = PutBytes(to, views_.View());
    to = PutNumber(to, questionCount_);
    to = PutBytes(to, questions_.View());
    record_.Grown(to);
    return record_.View();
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
    // lengthBytes counts the digits before the last, hence the + 1. The minimum keeps substr
    // within range when the input is empty or has no last digit.
    return finished.substr(std::min(lengthBytes + 1, finished.size()));
}

// Views and questions are appended to what the item already has, so a fresh item is expected.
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
    // Up to here nothing has touched the item, so a record broken this early leaves it unchanged;
    // one that breaks later leaves what was read so far.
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
    // Bytes left over mean that writer and reader disagree on the form, so they are reported like
    // a record that ends early.
    if (in.broken || !in.AtEnd())
        ShowInternalError("Bad attribute record");
}

} // namespace corvane
