// Questions to the desktop's MIME database, asked through xdg-mime.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace corvane {

// How long one question may take; one that takes longer has no answer.
inline constexpr std::chrono::milliseconds kMimeQueryTimeout{3000};

// The MIME type of the file's content (`xdg-mime query filetype PATH`),
// without parameters; nothing when the query could not be started, failed,
// took too long or gave no MIME type.
std::optional<std::string> QueryFileType(const std::string& path);

// The desktop entry of the application that opens `type` (`xdg-mime query
// default TYPE`); "" when none does; nothing when the query could not be
// started, failed or took too long.
std::optional<std::string> QueryDefaultApplication(const std::string& type);

} // namespace corvane
