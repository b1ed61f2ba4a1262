// "Create / Edit Bookmark": types in a new bookmark or changes one of the list.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLineEdit;

namespace corvane {

class CGopherItem;
class CGopherMenu;

class CGopherBookmarkEdit : public QDialog {
    Q_OBJECT
public:
    // Control ids.
    static constexpr int kDescription = 436;
    static constexpr int kHost = 438;
    static constexpr int kPort = 441;
    static constexpr int kSelector = 442;
    static constexpr int kType = 437;
    static constexpr int kGopherPlus = 712;
    static constexpr int kAskItem = 719;
    static constexpr int kOkay = 1;
    static constexpr int kCancel = 2;

    // Read limits of the edits, in characters.
    static constexpr int kDescriptionLimit = 254;
    static constexpr int kHostLimit = 49;
    static constexpr int kPortLimit = 9;
    static constexpr int kSelectorLimit = 499;
    static constexpr int kTypeLimit = 9;

    // `item` null and `index` -1 for a new bookmark; otherwise the bookmark
    // at `index` of `bookmarks`, which Okay replaces.
    CGopherBookmarkEdit(const CGopherItem* item, int index, CGopherMenu& bookmarks,
                        QWidget* parent = nullptr);

    // Okay: makes the item from the fields, appends it or puts it in the
    // place of the edited one, and closes.
    void AcceptBookmark();

    // The bookmark an edit replaced; the caller decides when it goes.
    std::unique_ptr<CGopherItem> TakeReplaced() { return std::move(replaced_); }

private:
    QLineEdit* AddEdit(int id, const char* label, int y, int width, int limit);
    std::string Bytes(int id, int limit) const;

    const CGopherItem* item_;
    int index_;
    CGopherMenu& bookmarks_;
    std::unique_ptr<CGopherItem> replaced_;
};

// Runs the dialog modally; true when it closed with Okay. The bookmark an
// edit replaced comes back through `replaced` when given (else it is deleted).
bool RunBookmarkDialog(QWidget* parent, const CGopherItem* item, int index, CGopherMenu& bookmarks,
                       std::unique_ptr<CGopherItem>* replaced = nullptr);

} // namespace corvane
