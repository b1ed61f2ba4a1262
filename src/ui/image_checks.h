// What an image's bytes must pass before a decoder sees them: an SVG picture
// may refer to nothing outside itself but data: URLs (its image plug-in
// would open any path or device named there), and a JPEG may not repeat its
// scans without end (each one costs a pass over the whole picture).
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <vector>

namespace corvane {

// Progressive JPEGs have about ten scans; more than this is an attack.
constexpr int kMostJpegScans = 300;
// A compressed SVG may unpack to no more than this.
constexpr qsizetype kLargestSvgDocument = qsizetype(256) * 1024 * 1024;
// Pictures inside pictures (data: URLs of SVG images) go no deeper.
constexpr int kDeepestNestedPicture = 8;

// When the work on one image must stop: past its deadline, or cancelled
// because nobody waits for it any more.
struct DecodeBudget {
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* cancelled = nullptr;

    bool Spent() const {
        return (cancelled && cancelled->load(std::memory_order_relaxed)) ||
               std::chrono::steady_clock::now() > deadline;
    }
};

// What one pass over an SVG document found: why it must not be drawn (empty
// when it may be), and the pictures its data: URLs hold, which the image
// plug-in decodes in turn.
struct SvgReferences {
    QString problem;
    std::vector<QByteArray> embedded;
};
SvgReferences CheckSvgReferences(const QByteArray& document, const DecodeBudget& budget);

// The scans (SOS markers) before the end of the picture, walked marker by
// marker: segments are skipped by their length, entropy-coded data byte by
// byte.
int JpegScanCount(const QByteArray& bytes);

// The format Qt's image plug-ins take the bytes for ("png", "svg", ...), or
// empty.
QByteArray DetectedImageFormat(const QByteArray& bytes);

// Why bytes of `format` must not be decoded, or an empty string. Pictures
// embedded in an SVG are checked the same way.
QString ImageRefusal(const QByteArray& bytes, const QByteArray& format, const DecodeBudget& budget);

} // namespace corvane
