// Decoding a document's image off the window's thread: checked first, cut
// off past its time budget, held to a memory budget, and decoded at the size
// it is shown at.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <vector>

namespace corvane {

// How long one decode may take; what reaches the decoder after that is cut
// off and the image refused.
constexpr std::chrono::milliseconds kDecodeTimeBudget{10000};
// The most memory one image (every frame of an animation together) may take.
constexpr int kImageMemoryBudgetMiB = 1024;

struct DecodeRequest {
    QByteArray bytes;
    // The device pixels the picture is shown in; a larger picture is decoded
    // to fit them. Invalid: decode at full size.
    QSize box;
    std::chrono::milliseconds budget = kDecodeTimeBudget;
};

struct DecodedImage {
    // One frame for a still picture, every frame of an animation.
    std::vector<QImage> frames;
    // How long each frame is shown, in milliseconds (as the file says).
    std::vector<int> delays;
    // As QImageReader::loopCount: -1 plays for ever.
    int loopCount = 0;
    // The picture's own size, as it stands upright; frames are smaller when
    // reduced.
    QSize fullSize;
    bool reduced = false;
    // Why it cannot be shown; empty when frames hold the picture.
    QString problem;
};

// Qt's limit on one image's allocation, raised to the memory budget. Called
// on the window's thread before any decode starts: the limit is global.
void SetImageMemoryBudget();

// Decodes on the calling thread; stops early once `cancelled` is set.
DecodedImage DecodeImage(const DecodeRequest& request, const std::atomic<bool>& cancelled);

// The refusal of an image whose decode ran out of time.
QString OutOfTimeProblem(std::chrono::milliseconds budget);

} // namespace corvane
