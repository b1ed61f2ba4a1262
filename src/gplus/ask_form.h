// The ASK part of a request: the answers of an item's form and optionally
// the contents of a local file. The item operations PrepareAsk and
// SendAskData are declared with CGopherItem.
#pragma once

#include "items/gopher_item.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// The lines the answers are sent as, without their CR LF, in order.
std::vector<std::string> AskAnswerLines(const AskBlock& block);

// The question whose file is sent: the last choosef, or nullptr.
const CGopherAskItem* AskFileQuestion(const AskBlock& block);

// The full path of a file named in an answer (relative names are taken
// from the current directory, links and ".." resolved); "" stays "".
std::string AskFilePath(const std::string& answer);

// Asks the user whether the file may go to `host`; true for Yes.
bool ConfirmAskFile(const std::string& fullPath, const std::string& host);

// Bytes of the answer lines (each with CR LF) plus the size of the file to
// send; -1 after a message when the file cannot be found or the total does
// not fit in 32 bits.
int32_t AskDataSize(const AskBlock& block);

// Sends the answer lines, then the file of the last choosef question:
// exactly `remaining` bytes in all when `binary`, otherwise the file as
// text (CR LF read as LF, Ctrl-Z ends it). False after a message when the
// file cannot be opened, read or has changed size, or when a send fails.
bool SendAskAnswers(int slot, const AskBlock& block, int32_t remaining, bool binary);

} // namespace corvane
