// The "Index Search" dialog that asks for the words of a search.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace corvane {

inline constexpr int kIndexSearchLabelId = 412;
inline constexpr int kIndexSearchEditId = 424;

// Shows the dialog with `initialText`; the confirmed text (at most 254
// bytes), or nothing on Cancel. Controls carry their ids as object names.
std::optional<std::string> RunIndexSearchDialog(QWidget* parent, const std::string& initialText);

} // namespace corvane
