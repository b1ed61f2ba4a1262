// "Gopher Set Up Options": edits the initial connection, the temporary
// directory, the Gopher+ options, the menu retention and the initial
// bookmark file of the settings record.
#pragma once

#include "config/gopher_setup.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QButtonGroup;

namespace corvane {

class CGopherSetUpBox : public QDialog {
    Q_OBJECT
public:
    // Control ids.
    static constexpr int kServer = 422;
    static constexpr int kPort = 423;
    static constexpr int kSelector = 454;
    static constexpr int kTopTitle = 431;
    static constexpr int kTmpDir = 439;
    static constexpr int kPrefetch = 455;
    static constexpr int kPrefetchRefetch = 460;
    static constexpr int kNoPrefetch = 458;
    static constexpr int kProcessAsk = 459;
    static constexpr int kAskFilesBinary = 717;
    static constexpr int kAskFilesText = 718;
    static constexpr int kMenuRetain = 435;
    static constexpr int kBookmarks = 440;
    static constexpr int kPreferTls = 461;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kSave = 419;
    static constexpr int kRestore = 420;
    static constexpr int kFactory = 421;

    // Shows the record's values; OK assigns them back to it.
    explicit CGopherSetUpBox(CGopherSetup& settings, QWidget* parent = nullptr);

    void InitSetUpBox();
    // OK: checks both numbers, then assigns the record and closes; a bad
    // number is reported and the dialog stays open.
    void AcceptSetUpBox();
    // Writes the controls to CORVANE.INI as typed.
    void SaveSetUpBox();
    // Shows the values of CORVANE.INI.
    void RestoreSetUpBox();
    // Shows the built-in defaults.
    void FactorySetUpBox();

private:
    void ShowValues(const CGopherSetup& values);
    void ShowRetention(const std::string& text);
    void SetText(int id, const std::string& bytes);
    QString Text(int id) const;
    std::string Bytes(int id) const;
    bool IsOn(int id) const;
    void SetOn(int id, bool on);
    uint16_t AttributeBits() const;

    CGopherSetup& settings_;
    QButtonGroup* prefetchGroup_ = nullptr;
    QButtonGroup* askFilesGroup_ = nullptr;
    QString shownRetention_; // the retention text last put into the edit
};

// Runs the dialog modally on `settings`; true when it closed with OK.
bool RunSetUpBox(QWidget* parent, CGopherSetup& settings);

} // namespace corvane
