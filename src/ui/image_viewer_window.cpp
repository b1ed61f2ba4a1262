/*
 * Shows one picture, still or animated, fitted to the window or at full size, and decodes it again
 * when the view needs other frames. The constructor starts a decode bounded by the screen;
 * Received stores its frames, sizes the window the first time and calls MatchFramesToView, which
 * compares the frames with the view and may start another decode. Resizes, through the refit_
 * timer, and changes of mode lead to the same comparison. job_ holds the decode in progress, and
 * settled_ records that the first one has ended, well or badly.
 */
#include "ui/image_viewer_window.h"

#include "ui/image_decode_job.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

namespace corvane {

namespace {

// A frame far larger than it is shown is decoded again at that size, once it
// is big enough for painting it scaled to cost.
constexpr qsizetype kLargeFrameBytes = qsizetype(16) * 1024 * 1024;
// Frames whose delay is this short or none are shown this long, as web
// browsers do.
constexpr int kShortestFrameDelayMs = 10;
constexpr int kDefaultFrameDelayMs = 100;
// Each resize restarts this wait, so dragging the window's edge leads to one comparison after it
// pauses, not to a decode at each step.
constexpr int kRefitDelayMs = 150;

QLabel* CentredLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    return label;
}

// The window wholly on its screen, moved up and left where it grew past it.
void KeepOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint shift;
    if (frame.right() > available.right())
        shift.setX(available.right() - frame.right());
    if (frame.bottom() > available.bottom())
        shift.setY(available.bottom() - frame.bottom());
    // The left and top edges win when the window is larger than the screen. With a screen from 0
    // to 999 and a frame from 100 to 1199, the right edge asks for -200, but -100 already puts the
    // left edge at 0.
    shift.setX(std::max(shift.x(), available.left() - frame.left()));
    shift.setY(std::max(shift.y(), available.top() - frame.top()));
    if (!shift.isNull())
        window->move(frame.topLeft() + shift);
}

} // namespace

// Paints the current frame over the picture's full size: scaled into its
// rectangle with the aspect ratio kept, or at the full size (a reduced frame
// stands in, stretched, until the full one arrives).
class ImageCanvas : public QWidget {
public:
    explicit ImageCanvas(QWidget* parent) : QWidget(parent) {}

    void SetFrame(const QImage& frame, QSize full) {
        frame_ = frame;
        full_ = full;
        update();
    }
    // Does not repaint; SetFitToWindow calls update() once the canvas has its new size.
    void SetFit(bool fit) { fit_ = fit; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (frame_.isNull())
            return;
        QPainter painter(this);
        QSize size = full_.isValid() ? full_ : frame_.size();
        // Centred in what is left over: 4000 by 3000 in a canvas of 800 by 800 is drawn at 800 by
        // 600, 100 down from the top.
        if (fit_)
            size = size.scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, fit_ || frame_.size() != size);
        painter.drawImage(target, frame_);
    }

private:
    QImage frame_;
    QSize full_;
    bool fit_ = true;
};

ImageViewerWindow::ImageViewerWindow(const DocumentToShow& document, QByteArray bytes,
                                     DocumentServices services)
    : DocumentWindow(document, std::move(bytes), std::move(services)) {
    setObjectName(QStringLiteral("ImageViewerWindow"));
    pages_ = new QStackedWidget;
    loading_ = CentredLabel(tr("Loading the picture\u2026"), "loading");
    scroll_ = new QScrollArea;
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new ImageCanvas(scroll_);
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(true);
    message_ = CentredLabel(QString(), "problem");
    for (QWidget* page : {static_cast<QWidget*>(loading_), static_cast<QWidget*>(scroll_),
                          static_cast<QWidget*>(message_)})
        pages_->addWidget(page);
    setCentralWidget(pages_);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto* modes = new QActionGroup(this);
    fitAction_ = view->addAction(tr("&Fit to Window"));
    fitAction_->setObjectName(QStringLiteral("fit"));
    fitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    actualAction_ = view->addAction(tr("&Actual Size (1:1)"));
    actualAction_->setObjectName(QStringLiteral("actualSize"));
    actualAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    for (QAction* a : {fitAction_, actualAction_}) {
        a->setCheckable(true);
        // Enabled by Received when the first picture arrives, since until then there is nothing to
        // view in either mode.
        a->setEnabled(false);
        modes->addAction(a);
    }
    fitAction_->setChecked(true);
    connect(fitAction_, &QAction::triggered, this, [this] { SetFitToWindow(true); });
    connect(actualAction_, &QAction::triggered, this, [this] { SetFitToWindow(false); });

    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &ImageViewerWindow::NextFrame);
    refit_.setSingleShot(true);
    refit_.setInterval(kRefitDelayMs);
    connect(&refit_, &QTimer::timeout, this, &ImageViewerWindow::MatchFramesToView);

    resize(QSize(std::max(480, TitleWidth()), 360).boundedTo(LargestBox() / devicePixelRatio()));
    // The picture's size is not known yet, so the first decode is bounded by the largest size the
    // window would take.
    Decode(LargestBox());
}

ImageViewerWindow::~ImageViewerWindow() {
    // Deleting the job cancels its decode, and doing so here means the window's members still
    // exist when it goes.
    delete job_;
}

// The reference points into frames_ and holds until Received replaces them.
const QImage& ImageViewerWindow::Frame() const {
    static const QImage none;
    return frames_.empty() ? none : frames_[current_];
}

void ImageViewerWindow::Decode(QSize box) {
    // Deleting the old job also drops its result, so Received hears only from the job that job_
    // points to.
    delete job_;
    job_ = new ImageDecodeJob(DecodeRequest{Bytes(), box}, this);
    connect(job_, &ImageDecodeJob::Finished, this, &ImageViewerWindow::Received);
}

void ImageViewerWindow::Received(const DecodedImage& result) {
    // Read before the job is let go. The job is still emitting its signal here, so it is deleted
    // later, and job_ is cleared at once because MatchFramesToView below would otherwise delete it
    // on the spot.
    const bool fullSize = !job_->Box().isValid();
    job_->deleteLater();
    job_ = nullptr;
    const bool first = !settled_;
    settled_ = true;

    if (!result.problem.isEmpty() || result.frames.empty()) {
        const QString problem = result.problem.isEmpty() ? tr("unknown format") : result.problem;
        // Remembered so that the full size is not decoded again after it has failed.
        if (fullSize)
            fullSizeProblem_ = problem;
        // A view of another size that failed leaves the fitted picture.
        if (frames_.empty() || !fit_)
            ShowProblem(problem);
        if (first)
            resize(480, 200);
        return;
    }
    frames_ = result.frames;
    delays_ = result.delays;
    loopCount_ = result.loopCount;
    fullSize_ = result.fullSize;
    reduced_ = result.reduced;
    // A new decode of the same animation goes on from the frame now shown. frames_ is not empty
    // here, so the subtraction cannot wrap.
    current_ = std::min(current_, frames_.size() - 1);
    if (first) {
        fitAction_->setEnabled(true);
        actualAction_->setEnabled(true);
        SizeToPicture();
    }
    if (!fit_)
        canvas_->resize(fullSize_);
    // At actual size with a failed full decode, the message stays up instead of a stretched,
    // reduced frame.
    if (fit_ || fullSizeProblem_.isEmpty())
        ShowPicture();
    // A running timer is left alone, so a decode for another size does not disturb the animation's
    // pace. Delays of 0 and 10 become 100 ms, while 11 stays 11.
    if (Animated() && !frameTimer_.isActive())
        frameTimer_.start(std::max(delays_[current_], 0) <= kShortestFrameDelayMs
                              ? kDefaultFrameDelayMs
                              : delays_[current_]);
    MatchFramesToView();
}

void ImageViewerWindow::ShowPicture() {
    problem_.clear();
    canvas_->SetFrame(Frame(), fullSize_);
    pages_->setCurrentWidget(scroll_);
}

void ImageViewerWindow::ShowProblem(const QString& problem) {
    problem_ = problem;
    message_->setText(tr("This image cannot be shown: %1").arg(problem));
    pages_->setCurrentWidget(message_);
}

void ImageViewerWindow::SizeToPicture() {
    const QSize size = fullSize_ + QSize(8, 8 + menuBar()->sizeHint().height());
    // The upper bound is applied last, so the screen wins over the width a long title asks for.
    resize(size.expandedTo(QSize(std::max(240, TitleWidth()), 160))
               .boundedTo(LargestBox() / devicePixelRatio()));
    KeepOnScreen(this);
}

void ImageViewerWindow::NextFrame() {
    if (frames_.size() < 2)
        return;
    size_t next = current_ + 1;
    if (next == frames_.size()) {
        ++passes_;
        // The count is of repeats after the first pass: 0 plays once, 2 plays three times and -1
        // never stops. Returning without starting the timer leaves the last frame standing.
        if (loopCount_ >= 0 && passes_ > loopCount_)
            return;
        next = 0;
    }
    current_ = next;
    canvas_->SetFrame(Frame(), fullSize_);
    const int delay = delays_[current_];
    frameTimer_.start(delay <= kShortestFrameDelayMs ? kDefaultFrameDelayMs : delay);
}

void ImageViewerWindow::SetFitToWindow(bool fit) {
    fit_ = fit;
    (fit ? fitAction_ : actualAction_)->setChecked(true);
    canvas_->SetFit(fit);
    // Switched before the canvas is resized, because a resizable scroll area sets its widget's
    // size itself.
    scroll_->setWidgetResizable(fit);
    if (!fit)
        canvas_->resize(fullSize_);
    canvas_->update();
    if (!settled_ || frames_.empty())
        return;
    // A full size known to have failed is reported at once, without another decode.
    if (!fit && !fullSizeProblem_.isEmpty())
        ShowProblem(fullSizeProblem_);
    else
        ShowPicture();
    MatchFramesToView();
}

void ImageViewerWindow::resizeEvent(QResizeEvent* event) {
    DocumentWindow::resizeEvent(event);
    // Before the first result there is nothing to compare, and at actual size the window's size
    // does not change which pixels are needed.
    if (settled_ && fit_)
        refit_.start();
}

void ImageViewerWindow::MatchFramesToView() {
    if (!settled_ || frames_.empty())
        return;
    // An invalid box stands for the full size, both here and in the job's Box().
    const QSize want = fit_ ? FittedBox() : QSize();
    if (!want.isValid()) {
        // The full size is shown: decoded once, unless that failed.
        if (reduced_ && fullSizeProblem_.isEmpty() && !(job_ && !job_->Box().isValid()))
            Decode(QSize());
        return;
    }
    const QSize fitted = fullSize_.scaled(want, Qt::KeepAspectRatio);
    const QImage& have = frames_.front();
    // Two pixels of slack absorb rounding between the decoder's scaling and this one, which could
    // otherwise set off needless decodes.
    const bool tooSmall = have.width() < fitted.width() - 2 || have.height() < fitted.height() - 2;
    // For a view of 1000 by 750, a frame of 2000 by 1500 at 4 bytes a pixel is wide enough to
    // count but takes under 16 MiB and is kept; one of 3000 by 2250 takes 27000000 bytes and is
    // decoded again.
    const bool tooLarge =
        have.width() > fitted.width() * 3 / 2 && have.sizeInBytes() > kLargeFrameBytes;
    if (!tooSmall && !tooLarge) {
        // What the frames hold will do: a decode for another size is moot.
        delete job_;
        job_ = nullptr;
        return;
    }
    // A job already decoding for this very box is left to finish; one for another box is replaced.
    if (!job_ || job_->Box() != want)
        Decode(want);
}

QSize ImageViewerWindow::FittedBox() const {
    if (fullSize_.isEmpty())
        return QSize();
    const QSize shown = fullSize_.scaled(scroll_->viewport()->size(), Qt::KeepAspectRatio);
    // Decoding works in device pixels. A picture of 4000 by 3000 in a viewport of 1000 by 1000 at
    // ratio 2 gives 2000 by 1500; one of 1600 by 1200 would be enlarged, so its full size is asked
    // for instead.
    const QSize device = shown * devicePixelRatio();
    if (device.width() >= fullSize_.width() || device.height() >= fullSize_.height())
        return QSize();
    return device;
}

QSize ImageViewerWindow::LargestBox() const {
    QSize limit(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        limit = screen->availableSize() * 9 / 10;
    // In device pixels, so callers sizing the window divide by the ratio again. A screen of 1920
    // by 1040 available at ratio 2 gives 3456 by 1872.
    return limit * devicePixelRatio();
}

// Wide enough for the title too (the toolkit adds the program's name and the
// window manager its buttons), which a window manager would cut.
int ImageViewerWindow::TitleWidth() const {
    return fontMetrics().horizontalAdvance(windowTitle() + QStringLiteral(" \u2014 Corvane")) + 160;
}

} // namespace corvane
