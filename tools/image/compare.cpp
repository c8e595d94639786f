#include "image/compare.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include "image/pipeline.h"

namespace vz::image {
namespace {

// The same stretch of both images.
struct BatchPair {
    ImageBatch first;
    ImageBatch second;
    std::optional<std::uint64_t> difference;
    // A worker's failure waits for its turn, so that what is reported does not depend on
    // which worker was faster: the first problem in the image wins.
    std::exception_ptr error;
};

std::optional<std::uint64_t> firstDifference(const ImageBatch& a, const ImageBatch& b) {
    auto end = a.plain.begin() + static_cast<std::ptrdiff_t>(a.length);
    auto [at, other] = std::mismatch(a.plain.begin(), end, b.plain.begin());
    if (at == end)
        return std::nullopt;
    return a.offset + static_cast<std::uint64_t>(at - a.plain.begin());
}

}  // namespace

Comparison compareImages(const ImageReader& first, const ImageReader& second,
                         const ConversionOptions& options) {
    Comparison result;
    const std::uint64_t size = first.size();
    if (size != second.size()) {
        result.sameSize = false;
        return result;
    }
    const std::uint32_t unit = std::max(first.blockSize(), second.blockSize());
    const std::size_t batchBytes = batchBytesFor(unit);
    const std::uint64_t total = first.inputSize() + second.inputSize();
    std::uint64_t next = 0;
    // Set once nothing more needs reading: a difference was found, or a table is broken.
    std::atomic<bool> ended{false};
    // A pair holds two batches, each its image bytes and its packed bytes.
    Pipeline<BatchPair, WorkerCodecs>::run(
        options.threads, batchesInFlight(options.threads, batchBytes, 4),
        [] { return std::make_unique<WorkerCodecs>(); },
        [&](BatchPair& pair) {
            if (next == size || ended.load())
                return false;
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(batchBytes, size - next));
            placeBatch(pair.first, next, length, unit);
            placeBatch(pair.second, next, length, unit);
            pair.difference.reset();
            pair.error = nullptr;
            try {
                first.fetch(pair.first);
                second.fetch(pair.second);
            } catch (...) {
                pair.error = std::current_exception();
                ended.store(true);
            }
            next += length;
            return true;
        },
        [&](BatchPair& pair, WorkerCodecs& codecs) {
            if (pair.error)
                return;
            try {
                decodeBatch(first, pair.first, codecs, 1);
                decodeBatch(second, pair.second, codecs, 1);
                pair.difference = firstDifference(pair.first, pair.second);
            } catch (...) {
                pair.error = std::current_exception();
            }
        },
        [&](BatchPair& pair) {
            if (result.firstDifference)
                return;
            if (pair.error)
                std::rethrow_exception(pair.error);
            if (pair.difference) {
                result.firstDifference = pair.difference;
                ended.store(true);
                return;
            }
            if (options.progress)
                options.progress(pair.first.inputEnd + pair.second.inputEnd, total);
        });
    return result;
}

}  // namespace vz::image
