// Server text is bytes: UTF-8 where it is valid UTF-8, Latin-1 otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// How many bytes of `bytes` to keep under `limit`: `limit` itself, moved back
// to the start of a character when the character that straddles the limit
// and everything before it are valid UTF-8.
size_t CutOnCharacter(std::string_view bytes, size_t limit);

// One name as the window draws it: UTF-8 when valid, else Latin-1, decided
// for this name alone.
std::u16string DecodeName(std::string_view bytes);

} // namespace corvane
