// The built-in image viewer: every format Qt's image plugins read, GIF
// animations played, fit to the window or shown 1:1.
#pragma once

#include "ui/document_window.h"

#include <QImage>
#include <QString>

class QBuffer;
class QLabel;
class QMovie;
class QScrollArea;

namespace corvane {

class ImageCanvas;

class ImageViewerWindow : public DocumentWindow {
    Q_OBJECT
public:
    ImageViewerWindow(const DocumentToShow& document, QByteArray bytes, DocumentServices services);

    // Whether the bytes decoded; when not, the window says why.
    bool Decoded() const { return !frame_.isNull(); }
    const QImage& Frame() const { return frame_; }
    bool Animated() const { return movie_ != nullptr; }
    bool FitToWindow() const { return fit_; }
    void SetFitToWindow(bool fit);

private:
    void ShowFrame(const QImage& frame);

    QBuffer* buffer_ = nullptr;
    QMovie* movie_ = nullptr;
    QImage frame_;
    QString problem_;
    bool fit_ = true;
    QScrollArea* scroll_ = nullptr;
    ImageCanvas* canvas_ = nullptr;
    QLabel* message_ = nullptr;
};

} // namespace corvane
