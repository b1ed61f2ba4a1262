/*
 * Moves the name service switches and resolver settings between two files and one dialog. The
 * constructor builds the controls and then loads them, the switches from the INI file and the
 * servers and domain from the resolver file. Okay opens a temporary resolver file, stores the
 * switches, finishes the rewrite and has the resolver reload before the dialog closes.
 * RunNetworkSetUp wraps this in a modal run and copies the switches out, which NetworkFlags turns
 * into a bit mask.
 */
#include "ui/dialogs/network_setup_dialog.h"

#include "config/gopher_setup.h"
#include "config/resolver_file.h"
#include "net/resolver.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/ini_store.h"
#include "ui/dialog_units.h"
#include "ui/modal_run.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <strings.h>

namespace corvane {

namespace {

constexpr int kTextLimit = 254;

// The position in this array is the index into ResolverFields::nameServers for both loading and
// saving, so reordering it would swap the servers in the file.
constexpr int kServerIds[3] = {CGopherNetworkSetUp::kFirstServer,
                               CGopherNetworkSetUp::kSecondServer,
                               CGopherNetworkSetUp::kThirdServer};

// Case does not matter, but any other text, an empty one included, counts as no.
bool IsYes(const std::string& value) {
    return strcasecmp(value.c_str(), "yes") == 0;
}

const char* YesNo(uint16_t on) {
    return on ? "yes" : "no";
}

} // namespace

CGopherNetworkSetUp::CGopherNetworkSetUp(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Network Setup"));

    auto* services = new QGroupBox(tr("Name Sevices"), this);
    auto* servicesColumn = new QVBoxLayout(services);
    auto* useDns = new QCheckBox(tr("Use DNS"), services);
    SetControlId(useDns, kUseDns);
    auto* useVendor = new QCheckBox(tr("Use Vendor provided"), services);
    SetControlId(useVendor, kUseVendor);
    servicesColumn->addWidget(useDns);
    servicesColumn->addWidget(useVendor);
    servicesColumn->addStretch();

    auto* dns = new QGroupBox(tr("DNS Setup"), this);
    auto* dnsForm = new QFormLayout(dns);
    auto addEdit = [&](int id, const char* label) {
        auto* edit = new QLineEdit(dns);
        edit->setMaxLength(kTextLimit);
        SetControlId(edit, id);
        dnsForm->addRow(tr(label), edit);
    };
    addEdit(kFirstServer, QT_TR_NOOP("First Name Server"));
    addEdit(kSecondServer, QT_TR_NOOP("Second Name Server"));
    addEdit(kThirdServer, QT_TR_NOOP("Third Name Server"));
    addEdit(kLocalDomain, QT_TR_NOOP("Local Domain"));

    auto* okay = new QPushButton(tr("&Okay"), this);
    SetControlId(okay, kOkay);
    okay->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    SetControlId(cancel, kCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okay);
    buttons->addWidget(cancel);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(services);
    outer->addWidget(dns);
    outer->addLayout(buttons);

    connect(okay, &QPushButton::clicked, this, &CGopherNetworkSetUp::AcceptNetworkSetUp);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading comes last because it looks the controls up by id, so they must all exist and carry
    // their ids by now.
    InitNetworkSetUp();
}

void CGopherNetworkSetUp::InitNetworkSetUp() {
    resolvPath_ = SettingsFilePath(kResolverFileName);

    const std::string ini = IniPath();
    // The defaults differ: with neither entry in the file, the vendor's service is on and DNS is
    // off.
    dlgUseVendor = IsYes(GetProfileString(ini, "Network", "UseVendor", "yes")) ? 1 : 0;
    dlgUseDns = IsYes(GetProfileString(ini, "Network", "UseDNS", "no")) ? 1 : 0;

    const ResolverFields fields = ReadResolverFields(resolvPath_);
    for (int i = 0; i < 3; ++i)
        SetEditBytes(FindControl<QLineEdit>(this, kServerIds[i]), fields.nameServers[i]);
    SetEditBytes(FindControl<QLineEdit>(this, kLocalDomain), fields.domain);

    FindControl<QCheckBox>(this, kUseVendor)->setChecked(dlgUseVendor != 0);
    FindControl<QCheckBox>(this, kUseDns)->setChecked(dlgUseDns != 0);
}

void CGopherNetworkSetUp::AcceptNetworkSetUp() {
    resolvPath_ = SettingsFilePath(kResolverFileName);
    dlgUseVendor = FindControl<QCheckBox>(this, kUseVendor)->isChecked() ? 1 : 0;
    dlgUseDns = FindControl<QCheckBox>(this, kUseDns)->isChecked() ? 1 : 0;

    // The temporary file is created before [Network] is written, so a failure at this step leaves
    // the INI file as it was and the dialog open with the user's input.
    ResolverFileRewrite rewrite(resolvPath_);
    if (!rewrite.CreateTemporary()) {
        // Nothing is written: a file that could not be read whole is kept.
        ShowBox(rewrite.OldFileUnreadable()
                    ? CatalogueFormat("Could not read file: %1", {resolvPath_})
                    : CatalogueFormat("Could not open file: %1", {resolvPath_}),
                kInternalErrorCaption, BoxIcon::Exclamation);
        return;
    }

    const std::string ini = IniPath();
    WriteProfileString(ini, "Network", "UseVendor", std::string(YesNo(dlgUseVendor)));
    WriteProfileString(ini, "Network", "UseDNS", std::string(YesNo(dlgUseDns)));

    ResolverFields fields;
    fields.domain = Bytes(kLocalDomain);
    for (int i = 0; i < 3; ++i)
        fields.nameServers[i] = Bytes(kServerIds[i]);

    switch (rewrite.Finish(fields)) {
    case ResolverFileRewrite::Result::Replaced:
        break;
    case ResolverFileRewrite::Result::WriteFailed:
        // RESOLV.CF is untouched; the user may try again or cancel.
        ShowBox(CatalogueFormat("Could not write file: %1", {resolvPath_}), kInternalErrorCaption,
                BoxIcon::Exclamation);
        return;
    // Unlike a failed write, a failed rename only warns: the switch is left, the configuration is
    // reloaded and the dialog closes as accepted.
    case ResolverFileRewrite::Result::RenameFailed:
        ShowBox("Could not rename resolv.tmp to resolv.cf", kInternalErrorCaption,
                BoxIcon::Exclamation);
        break;
    }

    // This must follow Finish, since a reload before the new file is in place would read the old
    // servers.
    ReloadResolverConfig();
    accept();
}

std::string CGopherNetworkSetUp::Bytes(int id) const {
    return EditBytes(FindControl<QLineEdit>(this, id), kTextLimit);
}

// The two bits are independent: vendor on and DNS off gives NetUseVendor alone, both on gives the
// two combined, and both off gives 0.
uint16_t NetworkSetUpResult::NetworkFlags() const {
    uint16_t flags = 0;
    if (dlgUseVendor)
        flags |= NetUseVendor;
    if (dlgUseDns)
        flags |= NetUseDns;
    return flags;
}

NetworkSetUpResult RunNetworkSetUp(QWidget* parent) {
    CGopherNetworkSetUp dialog(parent);
    NetworkSetUpResult result;
    result.accepted = ExecModal(dialog) == QDialog::Accepted;
    // Copied whether or not the dialog was accepted. After a plain Cancel they are the values read
    // at open; after an Okay that failed and then Cancel they are the check box states, because
    // Okay takes those before it touches a file. Callers that want confirmed values must test
    // accepted.
    result.dlgUseVendor = dialog.dlgUseVendor;
    result.dlgUseDns = dialog.dlgUseDns;
    return result;
}

} // namespace corvane
