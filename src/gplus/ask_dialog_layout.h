// The "Gopher Server Asks" dialog: an ASK form laid out as a list of
// controls in dialog units, run through the desktop, answers kept.
#pragma once

#include "items/gopher_item.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"

#include <string>
#include <vector>

namespace corvane {

inline constexpr const char* kAskDialogCaption = CatalogueKey("Gopher Server Asks");
inline constexpr int kAskDialogWidth = 300;
// Dialog coordinates are signed 16-bit values: a taller form is not shown.
inline constexpr int kAskDialogMaxHeight = 32767;
// Longest choice, select label or answer kept, in bytes.
inline constexpr size_t kAskTextLimit = 254;

// The choices of a choose question: the tab-separated fields of its default
// text, each cut to kAskTextLimit bytes; an empty last field is no choice.
std::vector<std::string> AskChoices(const std::string& defaultText);

struct AskLayout {
    enum Result { Ready, BadKind, TooLarge };
    Result result = Ready;
    RuntimeDialog dialog;
};

// Lays the form out afresh and stores every answer control's id in its
// question's controlId. A question of a kind the dialog cannot show, or a
// form taller than kAskDialogMaxHeight, stops the layout.
AskLayout LayOutAskDialog(AskBlock& block);

// Keeps the answers of a confirmed dialog in the questions.
void StoreAskAnswers(AskBlock& block, const DialogValues& values);

// Runs the form modally; true when the user confirmed it with "&Okay" (the
// answers are then replaced), false on "&Cancel" or when it cannot be shown.
bool BuildAskDialog(AskBlock& block);

} // namespace corvane
