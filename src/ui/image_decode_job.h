// One image decode on a worker thread, its result handed back on the
// window's thread. Destroying the job abandons a decode still running: the
// worker holds its own copy of the bytes, stops at its next read and its
// result goes nowhere.
#pragma once

#include "ui/image_decoder.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

namespace corvane {

class ImageDecodeJob : public QObject {
    Q_OBJECT
public:
    // Starts at once.
    explicit ImageDecodeJob(DecodeRequest request, QObject* parent = nullptr);
    ~ImageDecodeJob() override;

    QSize Box() const { return box_; }

signals:
    // Once: the picture, or why it cannot be shown (also when a decoder
    // that cannot be cut off overruns the budget).
    void Finished(const corvane::DecodedImage& result);

private:
    void Deliver(const DecodedImage& result);

    QSize box_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    QFutureWatcher<DecodedImage> watcher_;
    QTimer overrun_;
    bool delivered_ = false;
};

} // namespace corvane
