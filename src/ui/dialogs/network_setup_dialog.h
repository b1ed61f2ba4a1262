// "Network Setup": chooses the name services and edits the local domain and
// name servers of RESOLV.CF.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

namespace corvane {

class CGopherNetworkSetUp : public QDialog {
    Q_OBJECT
public:
    // Control ids.
    static constexpr int kUseDns = 429;
    static constexpr int kUseVendor = 412;
    static constexpr int kFirstServer = 430;
    static constexpr int kSecondServer = 432;
    static constexpr int kThirdServer = 433;
    static constexpr int kLocalDomain = 434;
    static constexpr int kOkay = 1;
    static constexpr int kCancel = 2;

    explicit CGopherNetworkSetUp(QWidget* parent = nullptr);

    // Reads [Network] of CORVANE.INI and RESOLV.CF into the controls.
    void InitNetworkSetUp();
    // Okay: writes [Network] and RESOLV.CF, has the resolver read it again
    // and closes; stays open when RESOLV.CF cannot be read or written.
    void AcceptNetworkSetUp();

    // The two switches, as read at open or taken from the check boxes by Okay.
    uint16_t dlgUseVendor = 0;
    uint16_t dlgUseDns = 0;

private:
    std::string Bytes(int id) const;
    std::string resolvPath_;
};

struct NetworkSetUpResult {
    bool accepted = false;
    uint16_t dlgUseVendor = 0;
    uint16_t dlgUseDns = 0;
    // NetUseVendor and NetUseDns from the two switches.
    uint16_t NetworkFlags() const;
};

// Runs the dialog modally; its switches are returned whatever the outcome.
NetworkSetUpResult RunNetworkSetUp(QWidget* parent);

} // namespace corvane
