// The built-in text viewer: fixed pitch by default, find, copy, word wrap.
#pragma once

#include "ui/document_window.h"

#include <QTextDocument>

class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace corvane {

// The text as shown: UTF-8 when the bytes are valid UTF-8, else Latin-1;
// CR LF line ends become LF.
QString DecodeDocumentText(const QByteArray& bytes);

class TextViewerWindow : public DocumentWindow {
    Q_OBJECT
public:
    TextViewerWindow(const DocumentToShow& document, QByteArray bytes, DocumentServices services);

    QPlainTextEdit* Editor() const { return editor_; }
    QLineEdit* FindField() const { return findField_; }
    // True once the whole text is in the editor (a long one goes in by parts,
    // so the program stays responsive while it loads).
    bool Loaded() const { return loaded_; }

    void ShowFindBar();
    // Searches for the find field's text after (or before) the selection,
    // wrapping around; false (with a beep) when it is not there.
    bool FindNext(bool backwards = false);
    void SetWordWrap(bool on);
    void SetProportional(bool on);

protected:
    bool EscapeTaken() override;

private:
    void LoadMore();

    // The decoded text still to go into the editor; released once it is all in.
    QString text_;
    qsizetype inserted_ = 0;
    bool loaded_ = false;
    QPlainTextEdit* editor_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findField_ = nullptr;
    QTimer* loader_ = nullptr;
};

} // namespace corvane
