/*
 * Keeps two host lists and a default speed in the controls and writes them to the INI file only on
 * Okay. FillList loads each list and sets aside the hosts that are not shown, and WriteList later
 * joins both parts again so that rewriting a section does not lose the hidden ones. Adding goes
 * through a second modal dialog that inserts straight into the chosen list. The two lists act as
 * one selection: choosing in one clears the other, and Delete is enabled to match.
 */
#include "ui/dialogs/servers_dialog.h"

#include "config/gopher_setup.h"
#include "platform/desktop.h"
#include "platform/ini_store.h"
#include "ui/dialog_units.h"
#include "ui/modal_run.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

namespace {

constexpr int kTextLimit = 254;
constexpr size_t kSpeedLimit = 80;

bool HasSelection(const QListWidget* list) {
    return !list->selectedItems().isEmpty();
}

// Without the blocker the cleared list would report its change and run SelectionChanged for
// itself, which would find no selection and disable Delete in the middle of the other list's
// update.
void ClearSelection(QListWidget* list) {
    const QSignalBlocker quiet(list);
    list->clearSelection();
}

} // namespace

CGopherServersDialog::CGopherServersDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Servers"));
    const DialogUnits du(font());
    PlaceDialog(this, du, 43, 31, 237, 126);

    QLabel* fastLabel = AddLabel(this, du, tr("Fast Servers"), 15, 10);
    QLabel* slowLabel = AddLabel(this, du, tr("Slow Servers"), 101, 10);

    auto addList = [&](int id, int x) {
        auto* list = new QListWidget(this);
        SetControlId(list, id);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        Place(list, du, x, 20, 76, 80);
        return list;
    };
    fast_ = addList(kFastServers, 15);
    slow_ = addList(kSlowServers, 101);
    fastLabel->setBuddy(fast_);
    slowLabel->setBuddy(slow_);
    // Lists take no name from a buddy.
    fast_->setAccessibleName(fastLabel->text());
    slow_->setAccessibleName(slowLabel->text());

    // The group ties the two speeds together so that one excludes the other, and it is what
    // ClearButtons and SetButtonChecked work on.
    auto* speeds = new QButtonGroup(this);
    auto addRadio = [&](int id, const char* text, int x, int width) {
        auto* radio = new QRadioButton(tr(text), this);
        SetControlId(radio, id);
        speeds->addButton(radio, id);
        Place(radio, du, x, 108, width, 10);
        return radio;
    };
    defaultFast_ = addRadio(kDefaultFast, QT_TR_NOOP("Default Fast"), 15, 52);
    defaultSlow_ = addRadio(kDefaultSlow, QT_TR_NOOP("Default Slow"), 101, 54);

    auto addButton = [&](int id, const char* text, int x, int y) {
        auto* button = new QPushButton(tr(text), this);
        SetControlId(button, id);
        Place(button, du, x, y, 40, 14);
        return button;
    };
    QPushButton* addFast = addButton(kAddFast, QT_TR_NOOP("Add &Fast"), 191, 6);
    QPushButton* addSlow = addButton(kAddSlow, QT_TR_NOOP("Add &Slow"), 191, 23);
    delete_ = addButton(kDelete, QT_TR_NOOP("&Delete"), 191, 40);
    QPushButton* okay = addButton(kOkay, QT_TR_NOOP("&Okay"), 191, 82);
    QPushButton* cancel = addButton(kCancel, QT_TR_NOOP("&Cancel"), 190, 102);
    // Enter in the lists or on a choice is Okay; the first button in the
    // dialog would take it otherwise.
    okay->setDefault(true);

    const std::string ini = IniPath();
    // The returned hosts must be kept until Okay, because WriteList replaces the section and would
    // otherwise drop them.
    unlistedFast_ = FillList(fast_, "FastServers");
    unlistedSlow_ = FillList(slow_, "SlowServers");
    delete_->setEnabled(false);
    ClearButtons(speeds);
    const std::string speed = GetProfileString(ini, "Servers", "Default", "", kSpeedLimit + 1);
    // The comparison ignores case, so "FAST" also picks Fast. A missing entry or any other text
    // picks Slow.
    SetButtonChecked(speeds, strcasecmp(speed.c_str(), "Fast") == 0 ? defaultFast_ : defaultSlow_,
                     true);

    // Each list passes itself first and its counterpart second, so one handler serves both
    // directions.
    connect(fast_, &QListWidget::itemSelectionChanged, this,
            [this] { SelectionChanged(fast_, slow_); });
    connect(slow_, &QListWidget::itemSelectionChanged, this,
            [this] { SelectionChanged(slow_, fast_); });
    connect(addFast, &QPushButton::clicked, this, [this] { AddServer(fast_); });
    connect(addSlow, &QPushButton::clicked, this, [this] { AddServer(slow_); });
    connect(delete_, &QPushButton::clicked, this, &CGopherServersDialog::DeleteSelected);
    connect(okay, &QPushButton::clicked, this, &CGopherServersDialog::WriteAndClose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    MakeRoomForTexts(this, du);
}

// An empty selection in the changed list only disables Delete. A new selection clears the other
// list first, which keeps DeleteSelected from having two candidates.
void CGopherServersDialog::SelectionChanged(QListWidget* changed, QListWidget* other) {
    if (!HasSelection(changed)) {
        delete_->setEnabled(false);
        return;
    }
    ClearSelection(other);
    delete_->setEnabled(true);
}

// The new host goes into the list widget only; it reaches the file when this dialog is confirmed,
// and Cancel here drops it.
void CGopherServersDialog::AddServer(QListWidget* target) {
    CGopherAddServerDialog dialog(target, this);
    ExecModal(dialog);
}

void CGopherServersDialog::DeleteSelected() {
    // Since at most one list has a selection, testing the slow list first gives it no real
    // priority.
    QListWidget* from = HasSelection(slow_) ? slow_ : HasSelection(fast_) ? fast_ : nullptr;
    if (!from) {
        Beep();
    } else {
        const int row = from->row(from->selectedItems().first());
        // Removing the current row can make Qt select a neighbour. The blocker keeps that from
        // enabling Delete again, and the clearSelection below undoes it, so a second click cannot
        // remove a host the user did not choose.
        const QSignalBlocker quiet(from);
        // takeItem hands ownership of the item to the caller, so it has to be deleted here.
        delete from->takeItem(row);
        from->clearSelection();
    }
    // SelectionChanged did not run while signals were blocked, so the button is updated by hand.
    delete_->setEnabled(false);
}

std::vector<std::string> CGopherServersDialog::FillList(QListWidget* list, const char* section) {
    const std::string ini = IniPath();
    const std::vector<std::string> listed = GetProfileKeys(ini, section);
    for (const std::string& host : listed)
        AddSorted(list, host);
    // The same keys are read again with no practical limit, and the part already listed is cut off
    // the front. With 300 keys of which 280 were listed, the last 20 are returned. This relies on
    // both reads giving the keys in the same order, so that the listed ones are the start of the
    // full set.
    std::vector<std::string> all = GetProfileKeys(ini, section, SIZE_MAX);
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(listed.size()));
    return all;
}

// Hosts are stored as keys with empty values, the visible ones in list order and the hidden ones
// after them.
void CGopherServersDialog::WriteList(const char* section, const QListWidget* list,
                                     const std::vector<std::string>& unlisted) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.emplace_back(EntryBytes(list->item(i)), std::string());
    for (const std::string& host : unlisted)
        entries.emplace_back(host, std::string());
    WriteProfileSection(IniPath(), section, entries);
}

// The only place that stores the lists, so additions and deletions made since opening take effect
// together or, on Cancel, not at all.
void CGopherServersDialog::WriteAndClose() {
    WriteList("FastServers", fast_, unlistedFast_);
    WriteList("SlowServers", slow_, unlistedSlow_);
    const std::string ini = IniPath();
    if (defaultFast_->isChecked())
        WriteProfileString(ini, "Servers", "Default", std::string("Fast"));
    else if (defaultSlow_->isChecked())
        WriteProfileString(ini, "Servers", "Default", std::string("Slow"));
    accept();
}

// The target list is borrowed, not owned, and must outlive this dialog; AddServer ensures that by
// running it modally over the dialog that holds the list.
CGopherAddServerDialog::CGopherAddServerDialog(QListWidget* target, QWidget* parent)
    : QDialog(parent), target_(target) {
    setWindowTitle(tr("Add a Server"));
    const DialogUnits du(font());
    PlaceDialog(this, du, 51, 37, 211, 82);

    auto* label = new QLabel(tr("Enter Fully Qualified Server Name"), this);
    Place(label, du, 17, 14, 111, 8);
    // Let the text grow past its box rather than be cut off with a wide font.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    auto* host = new QLineEdit(this);
    host->setMaxLength(kTextLimit);
    SetControlId(host, kHostName);
    label->setBuddy(host);
    Place(host, du, 17, 28, 180, 12);

    // No default button is set here, so Enter goes to the first button after the field in focus
    // order. Okay must therefore be created before Cancel.
    auto* okay = new QPushButton(tr("&Okay"), this);
    SetControlId(okay, kOkay);
    Place(okay, du, 57, 62, 40, 14);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    SetControlId(cancel, kCancel);
    Place(cancel, du, 113, 62, 40, 14);

    connect(okay, &QPushButton::clicked, this, &CGopherAddServerDialog::AddAndClose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    MakeRoomForTexts(this, du);
}

void CGopherAddServerDialog::AddAndClose() {
    // The text is cut to the limit first and trimmed after, so "  host1 " is added as "host1". An
    // empty result still closes the dialog as accepted.
    const QString name = FindControl<QLineEdit>(this, kHostName)->text().left(kTextLimit).trimmed();
    if (!name.isEmpty())
        AddSorted(target_, SettingBytes(name));
    accept();
}

void RunServersDialog(QWidget* parent) {
    CGopherServersDialog dialog(parent);
    ExecModal(dialog);
}

} // namespace corvane
