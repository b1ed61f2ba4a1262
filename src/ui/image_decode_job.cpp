#include "ui/image_decode_job.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace corvane {

namespace {

// A decoder that never reads again cannot be cut off: past its budget and
// this much more the window stops waiting for it.
constexpr std::chrono::milliseconds kOverrunGrace{2000};

} // namespace

ImageDecodeJob::ImageDecodeJob(DecodeRequest request, QObject* parent)
    : QObject(parent), box_(request.box), cancelled_(std::make_shared<std::atomic<bool>>(false)) {
    SetImageMemoryBudget();
    connect(&watcher_, &QFutureWatcher<DecodedImage>::finished, this, [this] {
        if (watcher_.future().resultCount() > 0)
            Deliver(watcher_.result());
    });
    overrun_.setSingleShot(true);
    connect(&overrun_, &QTimer::timeout, this, [this, budget = request.budget] {
        cancelled_->store(true);
        DecodedImage late;
        late.problem = OutOfTimeProblem(budget);
        Deliver(late);
    });
    overrun_.start(request.budget + kOverrunGrace);
    // The global pool: the application waits for its workers before it
    // unloads the image plug-ins they run in.
    watcher_.setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [request = std::move(request), cancelled = cancelled_] {
                                             return DecodeImage(request, *cancelled);
                                         }));
}

ImageDecodeJob::~ImageDecodeJob() {
    cancelled_->store(true);
}

void ImageDecodeJob::Deliver(const DecodedImage& result) {
    if (delivered_)
        return;
    delivered_ = true;
    overrun_.stop();
    emit Finished(result);
}

} // namespace corvane
