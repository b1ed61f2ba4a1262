// The per-view-type viewer settings of CORVANE.INI. Every lookup reads the
// file afresh, so a change saved by the Viewers dialog counts at once.
#pragma once

#include "net/document_transfer.h" // TransferAscii, TransferAsciiUnix, TransferBinary

#include <string>
#include <vector>

namespace corvane {

// Viewer commands that the client handles itself.
inline constexpr const char* kInternalDirectory = "internal-directory";
inline constexpr const char* kInternalIndex = "internal-index";
// The program's own text and image windows, and a file dialog in place of a
// viewer; compared ignoring case.
inline constexpr const char* kInternalText = "internal-text";
inline constexpr const char* kInternalImage = "internal-image";
inline constexpr const char* kSaveToFile = "save-to-file";

// [Views]: the command template, or "" when the view type has no viewer.
std::string ViewerCommand(const std::string& viewType);
// [Dir]: the working directory, or "".
std::string WorkingDirectory(const std::string& viewType);
// [Ext]: the whole comma-separated list.
std::string ExtensionList(const std::string& viewType);
// The first extension of [Ext], else "bin" for binary and "txt" otherwise.
std::string TempExtension(const std::string& viewType);
// [Disabled] is "yes" ignoring case.
bool IsDisabled(const std::string& viewType);
// [TransferType]: 1 ascii, 2 asciiunix, 3 binary (also for anything else).
int TransferTypeOf(const std::string& viewType);
// [FastWeight] and [SlowWeight]: weight expressions, or "".
std::string FastWeightOf(const std::string& viewType);
std::string SlowWeightOf(const std::string& viewType);
// The keys of [Views] in file order.
std::vector<std::string> ViewTypeNames();

// The view type whose [Ext] list holds the selector's extension (exact
// case), or "" when the selector has none or no list holds it.
std::string ViewTypeFromSelector(const std::string& selector);
// The view type of an item kind without Gopher+ views.
std::string DefaultViewType(char type);

// "internal-directory" ignoring case; "internal-index" with exact case.
bool IsInternalDirectory(const std::string& viewer);
bool IsInternalIndex(const std::string& viewer);
// The viewer with blanks around it dropped equals `name` ignoring case.
bool IsViewerKeyword(const std::string& viewer, const char* name);

// The disabled view type whose [Ext] list holds the selector's extension
// ignoring case, or "".
std::string DisabledViewTypeForSelector(const std::string& selector);

} // namespace corvane
