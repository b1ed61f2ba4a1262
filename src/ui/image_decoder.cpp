/*
 * Turns an image's bytes into frames ready to show, or into a reason why not. The bytes reach Qt's
 * reader through BudgetedDevice, which refuses reads once the deadline has passed or the job is
 * cancelled. The order in DecodeImage matters: the checks run before size or pixels are asked for,
 * the scaled size is set before the first read, and the frames are then gathered against one
 * memory total. A refused image comes back with a problem and no frames.
 */
#include "ui/image_decoder.h"

#include "ui/image_checks.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageReader>

#include <cstring>

namespace corvane {

namespace {

constexpr qint64 kBytesPerMiB = 1024 * 1024;
constexpr qint64 kBytesPerPixel = 4;

// The document's bytes as a device that stops giving them once the budget
// is spent, so that a decoder reading them stops too. Not a QBuffer: the
// JPEG plug-in reads a QBuffer's bytes directly, past any budget.
class BudgetedDevice : public QIODevice {
public:
    // Both are held by value, but the budget still points at the caller's cancel flag, which must
    // outlive the device. Unbuffered keeps QIODevice from reading ahead of what the decoder asks
    // for.
    BudgetedDevice(const QByteArray& bytes, const DecodeBudget& budget)
        : bytes_(bytes), budget_(budget) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return bytes_.size(); }
    // Whether the decoder was refused bytes: what it made is not the picture.
    bool CutOff() const { return cutOff_; }

protected:
    qint64 readData(char* data, qint64 most) override {
        // -1 is an error and 0 the end of the data; the flag lets DecodeImage tell a cut-off from
        // a file that is merely short.
        if (budget_.Spent()) {
            cutOff_ = true;
            return -1;
        }
        const qint64 count = std::min(most, bytes_.size() - pos());
        if (count <= 0)
            return 0;
        std::memcpy(data, bytes_.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    DecodeBudget budget_;
    bool cutOff_ = false;
};

// Why the reader made no picture: the memory it would need when that is
// beyond the budget, else the plug-in's own words.
QString ReadProblem(const QImageReader& reader, QSize size) {
    // Widened before multiplying, as the product can pass what an int holds. 16384 by 16384 pixels
    // at 4 bytes is exactly 1024 MiB and is not blamed on memory; one more row is.
    const qint64 needed = qint64(size.width()) * size.height() * kBytesPerPixel;
    if (size.isValid() && needed > kImageMemoryBudgetMiB * kBytesPerMiB)
        return QCoreApplication::translate(
                   "ImageChecks", "at %1 \u00d7 %2 pixels it needs more than the %3 MiB of memory "
                                  "an image may take")
            .arg(size.width())
            .arg(size.height())
            .arg(kImageMemoryBudgetMiB);
    const QString said = reader.errorString();
    return said.isEmpty() ? QCoreApplication::translate("ImageChecks", "unknown format") : said;
}

} // namespace

QString OutOfTimeProblem(std::chrono::milliseconds budget) {
    // Shown with three significant digits: 10000 ms reads as 10 and 1500 ms as 1.5.
    const auto seconds = std::chrono::duration<double>(budget).count();
    return QCoreApplication::translate("ImageChecks", "decoding took longer than %1 seconds")
        .arg(seconds, 0, 'g', 3);
}

void SetImageMemoryBudget() {
    // Once the limit is set, later calls only read it, so a new job does not write the global
    // while another job's worker decodes.
    if (QImageReader::allocationLimit() != kImageMemoryBudgetMiB)
        QImageReader::setAllocationLimit(kImageMemoryBudgetMiB);
}

DecodedImage DecodeImage(const DecodeRequest& request, const std::atomic<bool>& cancelled) {
    DecodedImage result;
    const DecodeBudget budget{std::chrono::steady_clock::now() + request.budget, &cancelled};
    BudgetedDevice device(request.bytes, budget);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    // The format is known from the first bytes alone; nothing is parsed
    // before the checks have passed.
    const QByteArray format = reader.format();
    if (const QString refusal = ImageRefusal(request.bytes, format, budget); !refusal.isEmpty()) {
        // The checks stop for time as well, so a spent budget is what the user is told, with its
        // seconds.
        result.problem = budget.Spent() ? OutOfTimeProblem(request.budget) : refusal;
        return result;
    }

    const QSize stored = reader.size();
    // The reader scales before it turns, so the box is turned to match the stored picture. Stored
    // at 4000 by 3000 with a quarter turn and a box of 900 by 1200, it is scaled to 1200 by 900
    // and comes out 900 by 1200.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    result.fullSize = turned ? stored.transposed() : stored;
    const QSize box = turned ? request.box.transposed() : request.box;
    if (stored.isValid() && box.isValid() &&
        (stored.width() > box.width() || stored.height() > box.height())) {
        // A very thin picture would lose a side: 10000 by 2 fitted to a width of 1000 gives height
        // 0, which is raised to 1.
        reader.setScaledSize(stored.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        result.reduced = true;
    }

    // A count of 0 means the plug-in cannot tell, so such a file is still read as an animation.
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    qint64 held = 0;
    while (true) {
        QImage frame = reader.read();
        // Tested before the frame itself, because a decoder refused bytes may still return a
        // partly filled image.
        if (device.CutOff()) {
            result = DecodedImage();
            result.problem = OutOfTimeProblem(request.budget);
            return result;
        }
        // After the first frame a null one just ends the animation with what was read.
        if (frame.isNull()) {
            if (result.frames.empty())
                result.problem = ReadProblem(reader, stored);
            break;
        }
        held += frame.sizeInBytes();
        // The reader's own limit covers one image, this one their sum. Frames of 1920 by 1080 at 4
        // bytes a pixel take 8294400 bytes each, so the 130th is one too many.
        if (held > kImageMemoryBudgetMiB * kBytesPerMiB) {
            result = DecodedImage();
            result.problem =
                QCoreApplication::translate("ImageChecks",
                                            "its animation needs more than the %1 MiB of memory "
                                            "an image may take")
                    .arg(kImageMemoryBudgetMiB);
            return result;
        }
        result.frames.push_back(std::move(frame));
        result.delays.push_back(reader.nextImageDelay());
        if (!animated || !reader.canRead())
            break;
    }
    if (result.frames.empty()) {
        result.reduced = false;
        return result;
    }
    result.loopCount = reader.loopCount();
    // The size was not known beforehand, so nothing was scaled and the first frame, already
    // upright, gives it.
    if (!result.fullSize.isValid())
        result.fullSize = result.frames.front().size();
    return result;
}

} // namespace corvane
