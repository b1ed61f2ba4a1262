/*
 * Shows one bookmark as a form and turns the fields back into an item on Okay. The constructor
 * places the controls and fills them when an item is given; later code finds them by id, as no
 * pointers to them are kept. AcceptBookmark reads the edits through Bytes, so a field left as
 * shown gives back its original bytes, and then adds or replaces according to index_. A replaced
 * bookmark waits in replaced_ until RunBookmarkDialog hands it on or the dialog is destroyed.
 */
#include "ui/dialogs/bookmark_edit_dialog.h"

#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/decimal.h"
#include "ui/dialog_units.h"
#include "ui/modal_run.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

namespace {

// In dialog units and shared by the rows AddEdit makes, so labels and edits line up. A wide edit
// ends at 52 + 182 = 234, inside the dialog's width of 242.
constexpr int kLabelX = 6;
constexpr int kEditX = 52;
constexpr int kWideEdit = 182;

} // namespace

CGopherBookmarkEdit::CGopherBookmarkEdit(const CGopherItem* item, int index, CGopherMenu& bookmarks,
                                         QWidget* parent)
    : QDialog(parent), item_(item), index_(index), bookmarks_(bookmarks) {
    setObjectName(QStringLiteral("BOOKMARKEDIT"));
    setWindowTitle(tr("Create / Edit Bookmark"));
    const DialogUnits du(font());
    PlaceDialog(this, du, 20, 20, 242, 118);

    // QT_TR_NOOP only marks the label for translation; the lookup is the tr() call in AddEdit.
    QLineEdit* description =
        AddEdit(kDescription, QT_TR_NOOP("Description"), 8, kWideEdit, kDescriptionLimit);
    QLineEdit* host = AddEdit(kHost, QT_TR_NOOP("Host"), 24, kWideEdit, kHostLimit);
    QLineEdit* port = AddEdit(kPort, QT_TR_NOOP("Port"), 40, 40, kPortLimit);
    QLineEdit* selector = AddEdit(kSelector, QT_TR_NOOP("Selector"), 56, kWideEdit, kSelectorLimit);
    QLineEdit* type = AddEdit(kType, QT_TR_NOOP("Type"), 72, 24, kTypeLimit);

    auto* plus = new QCheckBox(tr("Gopher+"), this);
    SetControlId(plus, kGopherPlus);
    Place(plus, du, 96, 73, 50, 10);
    auto* ask = new QCheckBox(tr("ASK item"), this);
    SetControlId(ask, kAskItem);
    Place(ask, du, 160, 73, 60, 10);

    auto* okay = new QPushButton(tr("Okay"), this);
    SetControlId(okay, kOkay);
    okay->setDefault(true);
    Place(okay, du, 62, 96, 50, 14);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    SetControlId(cancel, kCancel);
    Place(cancel, du, 130, 96, 50, 14);
    // Must follow the last Place, as it moves controls from where they stand and may widen the
    // dialog.
    MakeRoomForTexts(this, du);
    connect(okay, &QPushButton::clicked, this, &CGopherBookmarkEdit::AcceptBookmark);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A new bookmark starts with every field empty and both boxes clear.
    if (item_) {
        SetEditBytes(description, item_->displayName);
        SetEditBytes(host, item_->host);
        SetEditBytes(port, std::to_string(item_->port));
        SetEditBytes(selector, item_->selector);
        // A zero type is shown as an empty field, and AcceptBookmark turns an empty field back
        // into zero.
        SetEditBytes(type, item_->type ? std::string(1, item_->type) : std::string());
        plus->setChecked(item_->Has(GopherPlus));
        ask->setChecked(item_->Has(HasAsk));
    }
    description->setFocus();
}

QLineEdit* CGopherBookmarkEdit::AddEdit(int id, const char* label, int y, int width, int limit) {
    const DialogUnits du(font());
    // Two units lower than the edit, which is 12 high, to bring the caption nearer to the middle
    // of its row.
    QLabel* caption = AddLabel(this, du, tr(label), kLabelX, y + 2);
    auto* edit = new QLineEdit(this);
    caption->setBuddy(edit);
    // Set before the constructor fills the edit, so SetEditBytes records the text as already cut.
    // An overlong value the user leaves alone thus still comes back whole.
    edit->setMaxLength(limit);
    SetControlId(edit, id);
    Place(edit, du, kEditX, y, width, 12);
    return edit;
}

std::string CGopherBookmarkEdit::Bytes(int id, int limit) const {
    return EditBytes(FindControl<QLineEdit>(this, id), limit);
}

void CGopherBookmarkEdit::AcceptBookmark() {
    char mark = '\0';
    if (FindControl<QCheckBox>(this, kGopherPlus)->isChecked())
        mark = '+';
    // Tested second so that ASK wins: with both boxes checked the mark is '?', not '+'.
    if (FindControl<QCheckBox>(this, kAskItem)->isChecked())
        mark = '?';
    const uint16_t port = static_cast<uint16_t>(ParseDecimal(Bytes(kPort, kPortLimit)));
    const std::string type = Bytes(kType, kTypeLimit);
    // Only the first byte of the type field counts, though the edit takes more.
    const char typeChar = type.empty() ? '\0' : type[0];
    const std::string name = Bytes(kDescription, kDescriptionLimit);
    const std::string host = Bytes(kHost, kHostLimit);
    const std::string selector = Bytes(kSelector, kSelectorLimit);

    // A new bookmark gives CreateItem the list to add to. An edit leaves the list out and keeps
    // the made item, because its place is decided below.
    if (index_ == -1) {
        CreateItem(typeChar, name, port, host, selector, mark, &bookmarks_);
    } else if (std::unique_ptr<CGopherItem> made =
                   CreateItem(typeChar, name, port, host, selector, mark)) {
        // The list may have changed while the dialog was open; then the
        // edited bookmark is added rather than put over another one.
        if (bookmarks_.At(index_) == item_)
            bookmarks_.Replace(index_, std::move(made), &replaced_);
        else
            bookmarks_.Append(std::move(made));
    }
    // Reached even when CreateItem made nothing for an edit; the old bookmark then stays and the
    // dialog closes as accepted.
    accept();
}

bool RunBookmarkDialog(QWidget* parent, const CGopherItem* item, int index, CGopherMenu& bookmarks,
                       std::unique_ptr<CGopherItem>* replaced) {
    CGopherBookmarkEdit dialog(item, index, bookmarks, parent);
    const bool accepted = ExecModal(dialog) == QDialog::Accepted;
    // Taken after a cancel as well, so the caller's pointer is overwritten with null whenever
    // nothing was replaced.
    if (replaced)
        *replaced = dialog.TakeReplaced();
    return accepted;
}

} // namespace corvane
