/*
 * Passes the core's boxes and beeps to one process-wide desktop pointer, and copes when it is
 * null. The fixed-caption helpers go through ShowBox, which prints instead of waiting for an
 * answer; notes and info boxes test the pointer themselves to reach their own Desktop methods.
 */
#include "platform/desktop.h"

#include <cstdio>

namespace corvane {

namespace {
// Not owned: SetDesktop deletes nothing, so a desktop must be replaced or cleared here before it
// is destroyed.
Desktop* installedDesktop = nullptr;
}

Desktop* GetDesktop() {
    return installedDesktop;
}
void SetDesktop(Desktop* desktop) {
    installedDesktop = desktop;
}

BoxAnswer SafeAnswer(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok:
        return BoxAnswer::Ok;
    case BoxButtons::YesNo:
        return BoxAnswer::No;
    // OkCancel, YesNoCancel and SaveAsClose land here; a new button set without Cancel needs its
    // own case.
    default:
        return BoxAnswer::Cancel;
    }
}

BoxAnswer ShowBox(const std::string& text, const std::string& caption, BoxIcon icon,
                  BoxButtons buttons) {
    if (installedDesktop)
        return installedDesktop->MessageBox(text, caption, icon, buttons);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return SafeAnswer(buttons);
}

void ShowSorry(const std::string& text) {
    ShowBox(text, kSorryCaption, BoxIcon::Warning);
}
void ShowInternalError(const std::string& text) {
    ShowBox(text, kInternalErrorCaption, BoxIcon::Warning);
}
void ShowInformation(const std::string& text) {
    ShowBox(text, kInformationCaption, BoxIcon::Information);
}
void ShowSorryNote(const std::string& text) {
    if (installedDesktop)
        installedDesktop->Note(text, kSorryCaption);
    else
        ShowBox(text, kSorryCaption, BoxIcon::Warning);
}
void ShowInfoBox(const std::string& text, const std::string& caption, const std::string& copyText) {
    // The fallback drops `copyText`, so only what `text` itself says reaches stderr.
    if (installedDesktop)
        installedDesktop->InfoBox(text, caption, copyText);
    else
        ShowBox(text, caption, BoxIcon::Information);
}
void Beep() {
    if (installedDesktop)
        installedDesktop->Beep();
}

} // namespace corvane
