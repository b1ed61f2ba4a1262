/*
 * Builds a dialog that shows one view type's settings at a time and writes them to the INI file.
 * The constructor fills the list and wires the buttons. A selection change or Undo runs
 * ShowSelected, which loads the controls from the viewer table, and Accept runs AcceptSelected,
 * which writes them back under the same view type. Both start from Selected(), so the list
 * selection is the only record of what is being edited. Edits that were not accepted are lost when
 * the selection changes or the dialog closes.
 */
#include "ui/dialogs/viewers_dialog.h"

#include "config/gopher_setup.h"
#include "platform/ini_store.h"
#include "ui/dialog_units.h"
#include "ui/modal_run.h"
#include "viewers/viewer_table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace corvane {

namespace {

// Serves twice: as the character limit of the line edits and as the limit passed to EditBytes when
// their text is read back.
constexpr int kTextLimit = 254;

} // namespace

CGopherViewersDialog::CGopherViewersDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Viewers"));
    // The coordinates below are dialog units that go through du, which is built from this dialog's
    // font, so the layout follows the font.
    const DialogUnits du(font());
    PlaceDialog(this, du, 25, -3, 298, 194);

    // Frames first, so that the controls drawn over them stay on top.
    auto* details = new QGroupBox(tr("Viewer details"), this);
    SetControlId(details, kDetails);
    Place(details, du, 136, 6, 150, 127);
    auto* mode = new QGroupBox(tr("Transfer mode"), this);
    Place(mode, du, 136, 135, 151, 33);

    QLabel* typesLabel = AddLabel(this, du, tr("Select View type"), 11, 6);
    QLabel* viewerLabel = AddLabel(this, du, tr("Viewer"), 149, 24);
    QLabel* directoryLabel = AddLabel(this, du, tr("Working directory"), 149, 37);
    QLabel* extensionsLabel = AddLabel(this, du, tr("Extension guesses"), 150, 63);
    AddLabel(this, du, tr("Slow"), 151, 90);
    AddLabel(this, du, tr("Weight"), 151, 98);
    AddLabel(this, du, tr("Fast"), 151, 108);
    AddLabel(this, du, tr("Weight"), 151, 116);

    list_ = new QListWidget(this);
    SetControlId(list_, kViewTypes);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    Place(list_, du, 11, 18, 108, 151);

    typesLabel->setBuddy(list_);
    list_->setAccessibleName(typesLabel->text()); // lists take no name from a buddy
    auto addEdit = [&](int id, int x, int y, int width) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(kTextLimit);
        SetControlId(edit, id);
        Place(edit, du, x, y, width, 12);
        return edit;
    };
    viewerLabel->setBuddy(addEdit(kViewer, 174, 21, 105));
    directoryLabel->setBuddy(addEdit(kDirectory, 175, 46, 105));
    extensionsLabel->setBuddy(addEdit(kExtensions, 216, 61, 64));

    auto* disabled = new QCheckBox(tr("Disabled"), this);
    disabled->setLayoutDirection(Qt::RightToLeft); // text on the left
    SetControlId(disabled, kDisabled);
    Place(disabled, du, 239, 77, 40, 10);

    // Their captions stand on two lines each ("Slow" over "Weight").
    addEdit(kSlowWeight, 179, 92, 101)->setAccessibleName(tr("Slow Weight"));
    addEdit(kFastWeight, 180, 109, 101)->setAccessibleName(tr("Fast Weight"));

    // The control ids double as the group's button ids, which lets ShowSelected and AcceptSelected
    // find a radio button with transfer_->button(kAscii) and the like.
    transfer_ = new QButtonGroup(this);
    auto addRadio = [&](int id, const char* text, int x) {
        auto* radio = new QRadioButton(tr(text), this);
        SetControlId(radio, id);
        transfer_->addButton(radio, id);
        Place(radio, du, x, 148, 39, 10);
    };
    addRadio(kBinary, QT_TR_NOOP("Binary"), 144);
    addRadio(kAscii, QT_TR_NOOP("Ascii"), 189);
    addRadio(kUnix, QT_TR_NOOP("UNIX"), 234);

    auto addButton = [&](int id, const char* text, int x) {
        auto* button = new QPushButton(tr(text), this);
        SetControlId(button, id);
        Place(button, du, x, 174, 40, 14);
        return button;
    };
    accept_ = addButton(kAccept, QT_TR_NOOP("&Accept"), 135);
    // As the default button, Accept also answers Enter typed in one of the edits, provided it is
    // enabled.
    accept_->setDefault(true);
    undo_ = addButton(kUndo, QT_TR_NOOP("&Undo"), 191);
    QPushButton* done = addButton(kDone, QT_TR_NOOP("&Done"), 247);

    for (const std::string& viewType : ViewTypeNames())
        AddSorted(list_, viewType);
    // Nothing is selected yet, so there is no view type to write to or reload from. ShowSelected
    // enables both buttons at the first selection.
    accept_->setEnabled(false);
    undo_->setEnabled(false);

    connect(list_, &QListWidget::itemSelectionChanged, this, &CGopherViewersDialog::ShowSelected);
    connect(undo_, &QPushButton::clicked, this, &CGopherViewersDialog::ShowSelected);
    connect(accept_, &QPushButton::clicked, this, &CGopherViewersDialog::AcceptSelected);
    // Done closes through reject, just as Escape does. It undoes nothing: whatever Accept wrote
    // earlier is already in the INI file.
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    MakeRoomForTexts(this, du);
}

QListWidgetItem* CGopherViewersDialog::Selected() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Without a selection the two buttons go off, but the edits keep the text of the last view type
// shown.
void CGopherViewersDialog::ShowSelected() {
    QListWidgetItem* item = Selected();
    if (!item) {
        accept_->setEnabled(false);
        undo_->setEnabled(false);
        return;
    }
    const std::string viewType = EntryBytes(item);
    SetText(kViewer, ViewerCommand(viewType));
    SetText(kDirectory, WorkingDirectory(viewType));
    SetText(kExtensions, ExtensionList(viewType));
    SetText(kFastWeight, FastWeightOf(viewType));
    SetText(kSlowWeight, SlowWeightOf(viewType));
    FindControl<QCheckBox>(this, kDisabled)->setChecked(IsDisabled(viewType));
    ClearButtons(transfer_);
    // Binary is the fallback for whatever is neither TransferAscii nor TransferAsciiUnix. For
    // example, TransferAsciiUnix checks kUnix, and Accept would then store "asciiunix".
    int checked = kBinary;
    switch (TransferTypeOf(viewType)) {
    case TransferAscii:
        checked = kAscii;
        break;
    case TransferAsciiUnix:
        checked = kUnix;
        break;
    default:
        break;
    }
    SetButtonChecked(transfer_, transfer_->button(checked), true);
    accept_->setEnabled(true);
    undo_->setEnabled(true);
}

// Each setting has its own INI section, with the view type as the key in it. The values go out as
// they stand in the controls, without a check, and the dialog stays open for the next view type.
void CGopherViewersDialog::AcceptSelected() {
    QListWidgetItem* item = Selected();
    if (!item)
        return;
    const std::string viewType = EntryBytes(item);
    const std::string ini = IniPath();
    WriteProfileString(ini, "Views", viewType, Bytes(kViewer));
    WriteProfileString(ini, "Dir", viewType, Bytes(kDirectory));
    WriteProfileString(ini, "Ext", viewType, Bytes(kExtensions));
    WriteProfileString(ini, "FastWeight", viewType, Bytes(kFastWeight));
    WriteProfileString(ini, "SlowWeight", viewType, Bytes(kSlowWeight));
    const bool disabled = FindControl<QCheckBox>(this, kDisabled)->isChecked();
    WriteProfileString(ini, "Disabled", viewType, std::string(disabled ? "yes" : "no"));
    // Stays null when no radio button is checked; the stored TransferType entry is then left as it
    // was.
    const char* transfer = nullptr;
    if (transfer_->button(kAscii)->isChecked())
        transfer = "ascii";
    else if (transfer_->button(kUnix)->isChecked())
        transfer = "asciiunix";
    else if (transfer_->button(kBinary)->isChecked())
        transfer = "binary";
    if (transfer)
        WriteProfileString(ini, "TransferType", viewType, std::string(transfer));
}

std::string CGopherViewersDialog::Bytes(int id) const {
    return EditBytes(FindControl<QLineEdit>(this, id), kTextLimit);
}

void CGopherViewersDialog::SetText(int id, const std::string& value) {
    SetEditBytes(FindControl<QLineEdit>(this, id), value);
}

// Returns nothing because the caller has nothing to take over: Accept has already written the
// changes by the time the dialog closes.
void RunViewersDialog(QWidget* parent) {
    CGopherViewersDialog dialog(parent);
    ExecModal(dialog);
}

} // namespace corvane
