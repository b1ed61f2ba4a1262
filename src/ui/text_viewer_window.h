// The built-in text viewer: fixed pitch by default, find, copy, word wrap.
// It shows the document's mapped file; one too large for the address space
// shows its first part and says so.
#pragma once

#include "ui/document_window.h"

#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

namespace corvane {

class MappedFile;
class TextView;

class TextViewerWindow : public DocumentWindow {
    Q_OBJECT
public:
    TextViewerWindow(const DocumentToShow& document, std::unique_ptr<MappedFile> file,
                     DocumentServices services);

    TextView* Editor() const { return view_; }
    QLineEdit* FindField() const { return findField_; }
    // True once every line is known (a long text is read in steps while
    // the window already shows its start).
    bool Loaded() const;
    // The line that says only the first part is shown; null when it all is.
    QLabel* Notice() const { return notice_; }

    void ShowFindBar();
    // Searches for the find field's text after (or before) the selection,
    // wrapping around; false (with a beep) when it is not there.
    bool FindNext(bool backwards = false);
    void SetWordWrap(bool on);
    void SetProportional(bool on);

protected:
    bool EscapeTaken() override;

private:
    QWidget* MakeNotice();

    TextView* view_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findField_ = nullptr;
    QLabel* notice_ = nullptr;
};

} // namespace corvane
