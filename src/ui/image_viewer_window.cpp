/*
 * Decodes the document's bytes as a playing animation or a still picture and sizes the window to
 * the result. Frames from either source pass through ShowFrame, which keeps the current one for
 * Decoded and for 1:1 sizing and hands it to the canvas in the scroll area. Window and canvas each
 * hold the fit setting, and SetFitToWindow keeps the two equal. When nothing decodes, a message
 * takes the place of the scroll area.
 */
#include "ui/image_viewer_window.h"

#include <QActionGroup>
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace corvane {

// Paints the current frame: scaled into its rectangle with the aspect ratio
// kept, or at its own size.
class ImageCanvas : public QWidget {
public:
    explicit ImageCanvas(QWidget* parent) : QWidget(parent) {}

    void SetFrame(const QImage& frame) {
        frame_ = frame;
        update();
    }
    void SetFit(bool fit) { fit_ = fit; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (frame_.isNull())
            return;
        QPainter painter(this);
        QSize size = frame_.size();
        // Small frames are enlarged too: 400x200 in an 800x600 canvas becomes 800x400, drawn at
        // (0, 100).
        if (fit_)
            size = size.scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, fit_);
        painter.drawImage(target, frame_);
    }

private:
    QImage frame_;
    bool fit_ = true;
};

ImageViewerWindow::ImageViewerWindow(const DocumentToShow& document, QByteArray bytes,
                                     DocumentServices services)
    : DocumentWindow(document, std::move(bytes), std::move(services)) {
    setObjectName(QStringLiteral("ImageViewerWindow"));
    scroll_ = new QScrollArea;
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new ImageCanvas(scroll_);
    scroll_->setWidget(canvas_);
    setCentralWidget(scroll_);

    // The movie reads from this buffer while it plays, so the buffer belongs to the window and
    // outlasts the constructor.
    buffer_ = new QBuffer(this);
    buffer_->setData(Bytes());
    buffer_->open(QIODevice::ReadOnly);
    QImageReader reader(buffer_);
    reader.setAutoTransform(true);
    // Only a count of exactly 1 is taken as a still; a reader that reports 0 or an error still
    // gets a try as an animation.
    if (reader.supportsAnimation() && reader.imageCount() != 1) {
        buffer_->seek(0);
        movie_ = new QMovie(buffer_, QByteArray(), this);
        connect(movie_, &QMovie::frameChanged, this, [this] { ShowFrame(movie_->currentImage()); });
        movie_->start();
        // start() loads the first frame at once, so a null image here means none could be read;
        // the bytes are then tried again as a still.
        if (movie_->currentImage().isNull()) {
            delete movie_;
            movie_ = nullptr;
        }
    }
    if (!movie_) {
        buffer_->seek(0);
        QImageReader still(buffer_);
        still.setAutoTransform(true);
        QImage image = still.read();
        if (image.isNull())
            problem_ = still.errorString();
        else
            ShowFrame(image);
    }

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto* modes = new QActionGroup(this);
    QAction* fit = view->addAction(tr("&Fit to Window"));
    fit->setObjectName(QStringLiteral("fit"));
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction* actual = view->addAction(tr("&Actual Size (1:1)"));
    actual->setObjectName(QStringLiteral("actualSize"));
    actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    for (QAction* a : {fit, actual}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    fit->setChecked(true);
    connect(fit, &QAction::triggered, this, [this] { SetFitToWindow(true); });
    connect(actual, &QAction::triggered, this, [this] { SetFitToWindow(false); });

    if (!Decoded()) {
        message_ = new QLabel(tr("This image cannot be shown: %1")
                                  .arg(problem_.isEmpty() ? tr("unknown format") : problem_));
        message_->setObjectName(QStringLiteral("problem"));
        message_->setAlignment(Qt::AlignCenter);
        message_->setWordWrap(true);
        message_->setMargin(24);
        setCentralWidget(message_);
        // Replacing the central widget deletes the scroll area and the canvas inside it, so both
        // pointers are cleared; ShowFrame and SetFitToWindow test canvas_ before using them.
        scroll_ = nullptr;
        canvas_ = nullptr;
        fit->setEnabled(false);
        actual->setEnabled(false);
        resize(480, 200);
        return;
    }

    SetFitToWindow(true);
    QSize size = frame_.size() + QSize(8, 8 + menuBar()->sizeHint().height());
    QSize limit(800, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        limit = screen->availableSize() * 9 / 10;
    // Wide enough for the title too (the toolkit adds the program's name and
    // the window manager its buttons), which a window manager would cut.
    const int titleWidth =
        fontMetrics().horizontalAdvance(windowTitle() + QStringLiteral(" \u2014 Corvane")) + 160;
    // The limit is applied last and wins over the minimum: with 1920x1080 available, a 4000x3000
    // image gets a 1728x972 window.
    resize(size.expandedTo(QSize(std::max(240, titleWidth), 160)).boundedTo(limit));
}

void ImageViewerWindow::ShowFrame(const QImage& frame) {
    frame_ = frame;
    if (!canvas_)
        return;
    canvas_->SetFrame(frame);
    if (!fit_)
        canvas_->resize(frame.size());
}

void ImageViewerWindow::SetFitToWindow(bool fit) {
    fit_ = fit;
    if (!canvas_)
        return;
    canvas_->SetFit(fit);
    // While resizable, the canvas is stretched to the viewport by the scroll area; once that is
    // off, it must be given the frame's own size.
    scroll_->setWidgetResizable(fit);
    if (!fit)
        canvas_->resize(frame_.size());
    canvas_->update();
}

} // namespace corvane
