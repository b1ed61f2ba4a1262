// Reads that hand out bytes where they lie in a slot's receive buffer,
// with the results of ReadBytes, ReadLine and ReadUntil: a reader of many
// short lines copies nothing and makes a call per line, not per byte.
#pragma once

#include <string_view>

namespace corvane {

// As ReadBytes(slot, &byte, 1).
int ReadByteInPlace(int slot, char& byte);

// As ReadLine(slot, buffer, size); `line` gets the bytes stored (with the
// line feed when one was read), in the receive buffer or, for a line that
// runs past it, in `buffer`. Valid until the next read on the slot.
int ReadLineInPlace(int slot, char* buffer, int size, std::string_view& line);

// As ReadUntil(slot, buffer, size, stop); `text` gets the bytes before
// `stop`, valid as for ReadLineInPlace.
int ReadUntilInPlace(int slot, char* buffer, int size, char stop, std::string_view& text);

} // namespace corvane
