/*
 * Edits one weight expression per language, reading and writing the INI file directly. The list is
 * filled once from [Languages]; after that the display name of the selected entry is the key into
 * [LangWeights]. A selection change or Undo loads the stored weight into the field, and Accept
 * stores the field at once. No edits are gathered for later, so Done has nothing to write.
 */
#include "ui/dialogs/languages_dialog.h"

#include "config/gopher_setup.h"
#include "platform/ini_store.h"
#include "ui/dialog_units.h"
#include "ui/modal_run.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>

namespace corvane {

namespace {

constexpr int kTextLimit = 254;
// Read limits in characters; the store's buffer holds one more.
constexpr size_t kDisplayNameLimit = 49;
constexpr size_t kWeightLimit = 80;

} // namespace

CGopherLanguagesDialog::CGopherLanguagesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Languages"));
    const DialogUnits du(font());
    PlaceDialog(this, du, 11, 12, 284, 118);

    QLabel* languageLabel = AddLabel(this, du, tr("Select Language"), 3, 14);
    QLabel* weightLabel = AddLabel(this, du, tr("Weight"), 130, 45);

    list_ = new QListWidget(this);
    SetControlId(list_, kLanguages);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    Place(list_, du, 7, 26, 108, 87);

    auto* weight = new QLineEdit(this);
    weight->setMaxLength(kTextLimit);
    SetControlId(weight, kWeight);
    Place(weight, du, 160, 45, 108, 12);
    languageLabel->setBuddy(list_);
    list_->setAccessibleName(languageLabel->text()); // lists take no name from a buddy
    weightLabel->setBuddy(weight);

    // The literals are marked with QT_TR_NOOP at the calls because tr(text) on a variable gives
    // the translation tools no string to collect.
    auto addButton = [&](int id, const char* text, int x) {
        auto* button = new QPushButton(tr(text), this);
        SetControlId(button, id);
        Place(button, du, x, 70, 40, 14);
        return button;
    };
    accept_ = addButton(kAccept, QT_TR_NOOP("&Accept"), 129);
    accept_->setDefault(true);
    undo_ = addButton(kUndo, QT_TR_NOOP("&Undo"), 185);
    QPushButton* done = addButton(kDone, QT_TR_NOOP("&Done"), 241);

    const std::string ini = IniPath();
    // The keys are language codes; a second lookup turns each code into the name that is listed.
    // The code itself is not kept with the entry.
    for (const std::string& code : GetProfileKeys(ini, "Languages")) {
        const std::string name =
            GetProfileString(ini, "Languages", code, "", kDisplayNameLimit + 1);
        if (!name.empty())
            AddSorted(list_, name);
    }
    // Nothing is selected yet, so there is no entry whose weight could be stored or reloaded.
    accept_->setEnabled(false);
    undo_->setEnabled(false);

    connect(list_, &QListWidget::itemSelectionChanged, this, &CGopherLanguagesDialog::ShowSelected);
    connect(undo_, &QPushButton::clicked, this, &CGopherLanguagesDialog::ShowSelected);
    connect(accept_, &QPushButton::clicked, this, &CGopherLanguagesDialog::AcceptSelected);
    // Closing drops only text that was typed and not accepted; accepted weights are already in the
    // file.
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    MakeRoomForTexts(this, du);
}

QListWidgetItem* CGopherLanguagesDialog::Selected() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void CGopherLanguagesDialog::ShowSelected() {
    QListWidgetItem* item = Selected();
    if (!item) {
        accept_->setEnabled(false);
        undo_->setEnabled(false);
        return;
    }
    // The default is empty, so a language with no stored weight clears the field instead of
    // leaving the previous language's weight in it.
    const std::string value =
        GetProfileString(IniPath(), "LangWeights", EntryBytes(item), "", kWeightLimit + 1);
    SetEditBytes(FindControl<QLineEdit>(this, kWeight), value);
    accept_->setEnabled(true);
    undo_->setEnabled(true);
}

void CGopherLanguagesDialog::AcceptSelected() {
    QListWidgetItem* item = Selected();
    if (!item)
        return;
    // Both buttons stay enabled afterwards, and Undo then reloads the weight just written, not the
    // one before it.
    WriteProfileString(IniPath(), "LangWeights", EntryBytes(item),
                       EditBytes(FindControl<QLineEdit>(this, kWeight), kTextLimit));
}

void RunLanguagesDialog(QWidget* parent) {
    CGopherLanguagesDialog dialog(parent);
    ExecModal(dialog);
}

} // namespace corvane
