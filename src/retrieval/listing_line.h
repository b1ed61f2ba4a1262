// One line of a directory listing: read from a slot, split at its tabs, and
// judged as an entry, an info line, the end of the listing or a cut entry.
#pragma once

#include "items/gopher_menu.h"
#include "retrieval/separator_marks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

// Bytes kept of each field (the Gopher field buffers less their terminator;
// names and info lines are kept whole up to 1 000 bytes, so that phlogs,
// plots and titles written as menu text reach the reader).
inline constexpr size_t kDisplayNameLimit = 1000;
inline constexpr size_t kDisplayFieldLimit = kDisplayNameLimit + 1; // with the type
inline constexpr size_t kSelectorFieldLimit = 1023;
inline constexpr size_t kHostFieldLimit = 99;
inline constexpr size_t kRestOfLineLimit = 254;

// The fields of one entry; the texts point into the ListingLine they came from.
using EntryFields = ItemFields;

enum class LineEnd {
    LineFeed,   // a whole line
    EndOfData,  // the data ended inside the line
    Stopped,    // an error, End or Abort inside the line
    NoLine,     // nothing left: the data ended before the line began
    NoLineStop, // an error, End or Abort before the line began
};

enum class LineVerdict {
    Entry,        // `entry` holds the fields
    EndOfListing, // "." or nothing more
    Cut,          // an entry that broke off: dropped, and the listing ends
};

class ListingLine {
public:
    // `batched`: lines that lie whole in the receive buffer are marked read
    // together, when the buffer holds no further whole line or the reader
    // goes (only for a reader that reads nothing else from the slot between
    // its lines).
    explicit ListingLine(bool batched = false) : batched_(batched) {}
    ~ListingLine() { Settle(); }
    ListingLine(const ListingLine&) = delete;
    ListingLine& operator=(const ListingLine&) = delete;

    // Reads one line. `typeFirst`: the line's first byte is its type,
    // whatever it is (a tab there splits no field), as in a plain listing.
    LineEnd Read(int slot, bool typeFirst = false);

    enum class Form {
        Listing,    // a plain listing line
        PlusEntry,  // after "+INFO: ": white space before the type skipped,
                    // an empty first field ends the listing
        HeaderItem, // after "+ADMIN: ": as PlusEntry, and a line that
                    // lacks fields holds no item
    };
    // What the line is. In a listing a line that lacks fields is an info
    // line (type "i") with the line's text as its name.
    LineVerdict Judge(LineEnd end, Form form, EntryFields& entry);

    // Read and Judge of a plain listing line.
    LineVerdict ReadListingEntry(int slot, EntryFields& entry, LineEnd& end);

private:
    static constexpr int kFields = 4;
    // Three bytes beyond each limit show whether a character straddles it.
    static constexpr size_t kLookahead = 3;

    // Pieces of a line are read this long; a longer line takes several reads.
    static constexpr size_t kPieceBuffer = 4096;

    void Clear();
    bool TakeWholeLine();
    bool TakeListingEntry(EntryFields& entry);
    void Settle();
    void SplitInPlace(const char* bytes, size_t count);
    LineEnd ReadRest(int slot);
    void UseFieldBuffers();
    void Feed(const char* bytes, size_t count);
    void DropLineEndCr();
    std::string_view InfoText();

    char display_[kDisplayFieldLimit + kLookahead];
    char selector_[kSelectorFieldLimit + kLookahead];
    char host_[kHostFieldLimit + kLookahead];
    char rest_[kRestOfLineLimit + kLookahead];
    char info_[kDisplayNameLimit + kLookahead];
    char piece_[kPieceBuffer];
    // The fields of the line read: in the piece, or in the field buffers.
    std::string_view text_[kFields];
    char* field_[kFields] = {display_, selector_, host_, rest_};
    size_t capacity_[kFields] = {sizeof display_, sizeof selector_, sizeof host_, sizeof rest_};
    size_t stored_[kFields] = {};
    size_t fed_[kFields] = {};
    int tabs_ = 0;
    bool lastWasCr_ = false;
    bool typeFirst_ = false;
    // The receive buffer as last peeked, and the bytes of it taken so far.
    const bool batched_;
    int slot_ = -1;
    const char* window_ = nullptr;
    size_t windowSize_ = 0;
    size_t taken_ = 0;
    SeparatorMarks marks_; // of the window, when batched
};

} // namespace corvane
