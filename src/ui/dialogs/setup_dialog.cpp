/*
 * Edits a CGopherSetup through controls that act as a scratch copy. Values flow in through
 * ShowValues, from the caller's settings at open or from the INI file on Restore, while Factory
 * sets the controls from built-in values. They flow out in two separate ways: OK checks the
 * numbers and stores into the caller's object, and Save writes the INI file and leaves the dialog
 * open. Controls are found by id throughout, so the constructor must create each one before the
 * first values are shown.
 */
#include "ui/dialogs/setup_dialog.h"

#include "platform/decimal.h"
#include "platform/desktop.h"
#include "platform/ini_store.h"
#include "platform/paths.h"
#include "ui/dialog_units.h"
#include "ui/modal_run.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace corvane {

namespace {

constexpr int kTextLimit = 254;

struct AttributeControl {
    int id;
    uint16_t bit;
};

// Used in both directions: ShowValues sets the controls from the bits and AttributeBits collects
// the bits from the controls. A new option needs a row here, a control in the constructor and a
// line in FactorySetUpBox.
constexpr AttributeControl kAttributeControls[] = {
    {CGopherSetUpBox::kPrefetch, AttrPrefetch},
    {CGopherSetUpBox::kPrefetchRefetch, AttrPrefetchRefetch},
    {CGopherSetUpBox::kNoPrefetch, AttrNoPrefetch},
    {CGopherSetUpBox::kProcessAsk, AttrProcessAsk},
    {CGopherSetUpBox::kAskFilesBinary, AttrAskFilesBinary},
    {CGopherSetUpBox::kAskFilesText, AttrAskFilesText},
};

// Only ASCII digits pass, so a sign, a blank or a digit of another script is refused. An empty
// text passes, because the loop finds nothing to object to.
bool AllDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Digits only, and a value a port can have (an empty text is port 0).
bool IsPortText(const QString& text) {
    // The digit test runs first, so ParseDecimal sees only plain digits here. "65535" passes and
    // "65536" does not.
    return AllDigits(text) && ParseDecimal(text.toStdString()) <= 65535;
}

// Wide enough for a host name or a path, in dialog units.
constexpr int kEditWidth = 110;

QLineEdit* MakeEdit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kTextLimit);
    edit->setMinimumWidth(DialogUnits(parent->font()).X(kEditWidth));
    SetControlId(edit, id);
    return edit;
}

QPushButton* MakeButton(int id, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    SetControlId(button, id);
    return button;
}

} // namespace

// The settings are held by reference, so the caller's object must outlive the dialog.
CGopherSetUpBox::CGopherSetUpBox(CGopherSetup& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(tr("Gopher Set Up Options"));

    auto* connection = new QGroupBox(tr("Initial Connection"), this);
    auto* connectionForm = new QFormLayout(connection);
    connectionForm->addRow(tr("Gopher Server"), MakeEdit(kServer, connection));
    connectionForm->addRow(tr("Port"), MakeEdit(kPort, connection));
    connectionForm->addRow(tr("Selector"), MakeEdit(kSelector, connection));
    connectionForm->addRow(tr("Top Menu Title"), MakeEdit(kTopTitle, connection));
    auto* preferTls = new QCheckBox(tr("Prefer TLS"), connection);
    preferTls->setToolTip(
        tr("Try every gopher:// server over TLS first; plain when it has no TLS"));
    SetControlId(preferTls, kPreferTls);
    connectionForm->addRow(QString(), preferTls);

    auto* files = new QGroupBox(tr("Files"), this);
    auto* filesForm = new QFormLayout(files);
    filesForm->addRow(tr("Tmp Directory"), MakeEdit(kTmpDir, files));

    auto* menus = new QGroupBox(tr("Menus"), this);
    auto* menusForm = new QFormLayout(menus);
    auto* retention = new QHBoxLayout;
    QLineEdit* retain = MakeEdit(kMenuRetain, menus);
    // Replaces the minimum width set by MakeEdit, which is meant for host names and paths; a
    // number of seconds needs far less.
    retain->setMinimumWidth(DialogUnits(font()).X(30));
    retention->addWidget(retain);
    retention->addWidget(new QLabel(tr("Secs"), menus));
    menusForm->addRow(tr("Retention Time"), retention);
    menusForm->addRow(tr("Initial\nBookmark File"), MakeEdit(kBookmarks, menus));

    auto* options = new QGroupBox(tr("Gopher+ Options"), this);
    auto* optionsColumn = new QVBoxLayout(options);
    auto addRadio = [&](int id, const char* text, QButtonGroup* group) {
        auto* radio = new QRadioButton(tr(text), options);
        SetControlId(radio, id);
        group->addButton(radio, id);
        optionsColumn->addWidget(radio);
    };
    // All the radio buttons share one parent, so without separate groups Qt would treat them as a
    // single exclusive set, and choosing how ASK files are sent would clear the prefetch choice.
    prefetchGroup_ = new QButtonGroup(this);
    askFilesGroup_ = new QButtonGroup(this);
    addRadio(kPrefetch, QT_TR_NOOP("Prefetch Gopher+ attributes"), prefetchGroup_);
    addRadio(kPrefetchRefetch, QT_TR_NOOP("Prefetch and refetch Gopher+ attributes"),
             prefetchGroup_);
    addRadio(kNoPrefetch, QT_TR_NOOP("Don't prefetch Gopher+ Attributes"), prefetchGroup_);
    auto* processAsk = new QCheckBox(tr("Process ASK items"), options);
    SetControlId(processAsk, kProcessAsk);
    optionsColumn->addWidget(processAsk);
    addRadio(kAskFilesBinary, QT_TR_NOOP("Send ASK files as binary"), askFilesGroup_);
    addRadio(kAskFilesText, QT_TR_NOOP("Send ASK files as text"), askFilesGroup_);
    optionsColumn->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(connection);
    left->addWidget(files);
    left->addWidget(menus);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(options, 2);

    QPushButton* ok = MakeButton(kOk, tr("&OK"), this);
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(kCancel, tr("&Cancel"), this);
    QPushButton* save = MakeButton(kSave, tr("&Save"), this);
    QPushButton* restore = MakeButton(kRestore, tr("&Restore"), this);
    QPushButton* factory = MakeButton(kFactory, tr("&Factory"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {ok, cancel, save, restore, factory})
        buttons->addWidget(button);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CGopherSetUpBox::AcceptSetUpBox);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &CGopherSetUpBox::SaveSetUpBox);
    connect(restore, &QPushButton::clicked, this, &CGopherSetUpBox::RestoreSetUpBox);
    connect(factory, &QPushButton::clicked, this, &CGopherSetUpBox::FactorySetUpBox);

    // Comes last because it fills controls that must already exist and, for the radio buttons,
    // already belong to their groups.
    InitSetUpBox();
}

void CGopherSetUpBox::InitSetUpBox() {
    ShowValues(settings_);
}

void CGopherSetUpBox::ShowValues(const CGopherSetup& values) {
    SetText(kServer, values.GopherServer);
    SetText(kPort, std::to_string(values.GopherPort));
    SetText(kSelector, values.GopherSelector);
    SetText(kTmpDir, values.TmpDir);
    // Controls whose bit is clear are switched off explicitly, so no choice from the values shown
    // before survives a Restore.
    for (const AttributeControl& control : kAttributeControls)
        SetOn(control.id, (values.FetchAttributes & control.bit) != 0);
    SetText(kTopTitle, values.TopTitle);
    ShowRetention(std::to_string(values.MenuRetain));
    SetText(kBookmarks, values.InitialBookMarks);
    SetOn(kPreferTls, values.PreferTls);
}

void CGopherSetUpBox::ShowRetention(const std::string& text) {
    SetText(kMenuRetain, text);
    // Read back from the field rather than taken from the argument, so the later comparison is
    // against exactly what the field holds after conversion and its length limit.
    shownRetention_ = Text(kMenuRetain);
}

// Both numbers are checked before the first assignment, so a refused OK leaves the caller's
// settings wholly unchanged. Nothing is written to the INI file here; that is left to Save.
void CGopherSetUpBox::AcceptSetUpBox() {
    const QString port = Text(kPort);
    if (!IsPortText(port)) {
        ShowBox("Port MUST be a whole number", kInternalErrorCaption, BoxIcon::Exclamation);
        return;
    }
    // The value shown is taken back as it is, even one the file holds
    // with a sign.
    const QString retain = Text(kMenuRetain);
    // If the file holds -1, the field shows "-1" and OK accepts it untouched, but typing "-2" is
    // refused because it differs from the shown text and is not all digits.
    if (retain != shownRetention_ && !AllDigits(retain)) {
        ShowBox("Menu Retension MUST be a whole number", kInternalErrorCaption,
                BoxIcon::Exclamation);
        return;
    }
    // The cast loses nothing, since IsPortText has already limited the value to 65535.
    settings_.GopherPort = static_cast<uint16_t>(ParseDecimal(Bytes(kPort)));
    settings_.GopherServer = Bytes(kServer);
    settings_.GopherSelector = Bytes(kSelector);
    settings_.TopTitle = Bytes(kTopTitle);
    settings_.TmpDir = Bytes(kTmpDir);
    settings_.FetchAttributes = AttributeBits();
    settings_.MenuRetain = ParseDecimal(Bytes(kMenuRetain));
    settings_.InitialBookMarks = Bytes(kBookmarks);
    settings_.PreferTls = IsOn(kPreferTls);
    accept();
}

// Stores what the controls show, not settings_. The caller's settings stay as they are until OK,
// so saving and then cancelling changes the file but not the running values.
void CGopherSetUpBox::SaveSetUpBox() {
    const std::string ini = IniPath();
    WriteProfileString(ini, "InitialConnection", "GopherServer", Bytes(kServer));
    WriteProfileString(ini, "InitialConnection", "GopherPort", Bytes(kPort));
    WriteProfileString(ini, "InitialConnection", "GopherSelector", Bytes(kSelector));
    WriteProfileString(ini, "InitialConnection", "TopTitle", Bytes(kTopTitle));
    WriteProfileString(ini, "files", "TmpDir", Bytes(kTmpDir));
    // The choices are stored as one decimal number made of their combined bits, the same form
    // AcceptSetUpBox puts into FetchAttributes.
    WriteProfileString(ini, "InitialConnection", "FetchAttributes",
                       std::to_string(AttributeBits()));
    WriteProfileString(ini, "Menus", "MenuRetain", Bytes(kMenuRetain));
    WriteProfileString(ini, "Menus", "InitialBookMarks", Bytes(kBookmarks));
    WriteProfileString(ini, "Network", "PreferTLS", IsOn(kPreferTls) ? "yes" : "no");
}

void CGopherSetUpBox::RestoreSetUpBox() {
    // A fresh object is loaded instead of reusing settings_, which may differ from the file. Only
    // the controls change, so edits in them are lost but the caller's settings are not touched.
    const CGopherSetup fromFile; // loads CORVANE.INI
    ShowValues(fromFile);
}

// Fills the controls only; OK or Save is still needed for the values to take effect. Each control
// is set, the radio buttons that end up off included, so the outcome does not depend on what was
// shown before.
void CGopherSetUpBox::FactorySetUpBox() {
    SetText(kServer, CORVANE_DEFAULT_SERVER_HOST);
    SetText(kPort, "70");
    SetText(kSelector, "");
    SetText(kTopTitle, "Top Level Menu");
    SetText(kTmpDir, DefaultTempDirectory());
    SetOn(kPrefetch, false);
    SetOn(kPrefetchRefetch, true);
    SetOn(kNoPrefetch, false);
    SetOn(kProcessAsk, false);
    SetOn(kAskFilesBinary, false);
    SetOn(kAskFilesText, true);
    // Goes through ShowRetention so that this text, not the earlier one, becomes the value that OK
    // takes back unchecked.
    ShowRetention("600");
    SetText(kBookmarks, "");
    SetOn(kPreferTls, false);
}

void CGopherSetUpBox::SetText(int id, const std::string& bytes) {
    SetEditBytes(FindControl<QLineEdit>(this, id), bytes);
}

std::string CGopherSetUpBox::Bytes(int id) const {
    return EditBytes(FindControl<QLineEdit>(this, id), kTextLimit);
}

// Cut to the same limit that Bytes passes on. This form serves the checks in AcceptSetUpBox, while
// Bytes gives the form that is stored.
QString CGopherSetUpBox::Text(int id) const {
    return FindControl<QLineEdit>(this, id)->text().left(kTextLimit);
}

bool CGopherSetUpBox::IsOn(int id) const {
    // Looking the control up as QAbstractButton lets the same call serve radio buttons and check
    // boxes.
    return FindControl<QAbstractButton>(this, id)->isChecked();
}

void CGopherSetUpBox::SetOn(int id, bool on) {
    auto* button = FindControl<QAbstractButton>(this, id);
    // Qt refuses to uncheck the checked button of an exclusive group through setChecked(false), so
    // grouped radio buttons go through SetButtonChecked. The check boxes have no group and are set
    // directly.
    if (QButtonGroup* group = button->group())
        SetButtonChecked(group, button, on);
    else
        button->setChecked(on);
}

// Exclusive groups let at most one prefetch bit and one ASK file bit through; a group with nothing
// chosen adds no bit.
uint16_t CGopherSetUpBox::AttributeBits() const {
    uint16_t bits = 0;
    for (const AttributeControl& control : kAttributeControls)
        if (IsOn(control.id))
            bits |= control.bit;
    return bits;
}

// True means that settings now holds the dialog's values. On false it is unchanged, though Save
// may still have written the INI file in the meantime.
bool RunSetUpBox(QWidget* parent, CGopherSetup& settings) {
    CGopherSetUpBox dialog(settings, parent);
    return ExecModal(dialog) == QDialog::Accepted;
}

} // namespace corvane
