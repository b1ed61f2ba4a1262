// The built-in image viewer: every format Qt's image plugins read, GIF
// animations played, fit to the window or shown 1:1. Pictures are decoded
// on a worker thread at the size they are shown at; the window says
// "Loading" meanwhile and answers the user all the time.
#pragma once

#include "ui/document_window.h"
#include "ui/image_decoder.h"

#include <QImage>
#include <QString>
#include <QTimer>

#include <vector>

class QAction;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace corvane {

class ImageCanvas;
class ImageDecodeJob;

class ImageViewerWindow : public DocumentWindow {
    Q_OBJECT
public:
    ImageViewerWindow(const DocumentToShow& document, QByteArray bytes, DocumentServices services);
    ~ImageViewerWindow() override;

    // Whether the first decode is still running.
    bool Loading() const { return !settled_; }
    // Whether a picture is shown; when not, the window says why.
    bool Decoded() const { return !frames_.empty() && problem_.isEmpty(); }
    // The frame shown now, as decoded (smaller than ImageSize when reduced).
    const QImage& Frame() const;
    // The picture's own size, shown at 1:1.
    QSize ImageSize() const { return fullSize_; }
    // Why the picture is not shown, or empty.
    const QString& Problem() const { return problem_; }
    // Whether a decode for another size is running.
    bool Redecoding() const { return job_ != nullptr && settled_; }
    bool Animated() const { return frames_.size() > 1; }
    bool FitToWindow() const { return fit_; }
    void SetFitToWindow(bool fit);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Decode(QSize box);
    void Received(const DecodedImage& result);
    void ShowPicture();
    void ShowProblem(const QString& problem);
    void SizeToPicture();
    void NextFrame();
    // Starts a decode when the frames held are far from the size shown.
    void MatchFramesToView();
    // The device pixels the canvas shows the picture in when fitted;
    // invalid when that is the full size or more.
    QSize FittedBox() const;
    QSize LargestBox() const;
    int TitleWidth() const;

    QStackedWidget* pages_ = nullptr;
    QLabel* loading_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ImageCanvas* canvas_ = nullptr;
    QLabel* message_ = nullptr;
    QAction* fitAction_ = nullptr;
    QAction* actualAction_ = nullptr;

    ImageDecodeJob* job_ = nullptr;
    bool settled_ = false;
    std::vector<QImage> frames_;
    std::vector<int> delays_;
    int loopCount_ = 0;
    int passes_ = 0;
    size_t current_ = 0;
    QSize fullSize_;
    bool reduced_ = false;
    // Why the full-size decode failed, kept for the next switch to 1:1.
    QString fullSizeProblem_;
    QString problem_;
    bool fit_ = true;
    QTimer frameTimer_;
    QTimer refit_;
};

} // namespace corvane
