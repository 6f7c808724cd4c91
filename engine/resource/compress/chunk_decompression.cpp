#include "engine/resource/compress/chunk_decompression.h"

#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"

namespace rk::fnd {
namespace {

constexpr int kRawWindowBits = -15;
constexpr int kDetectHeaderWindowBits = 32 + 15;
constexpr uint64_t kHistorySize = 0x10000;

qel::fnd::IAllocator* ResolveAllocator(const DecompressContext* context) {
    if (context != nullptr && context->GetAllocator() != nullptr) {
        return context->GetAllocator();
    }
    return GetGlobalAllocator();
}

voidpf ZlibAlloc(voidpf opaque, uInt items, uInt size) {
    const uint64_t bytes = uint64_t{items} * size;
    return static_cast<qel::fnd::IAllocator*>(opaque)->Alloc(bytes, 16);
}

void ZlibFree(voidpf opaque, voidpf block) {
    static_cast<qel::fnd::IAllocator*>(opaque)->Free(block);
}

// zlib counts in 32-bit units; pack bodies never come near that, and a larger request is
// refused rather than cut short.
bool FitsZlib(uint64_t size) { return size <= UINT_MAX; }

bool Inflate(const DecompressContext* context, const void* source, uint64_t sourceSize,
             void* destination, uint64_t destinationSize, int windowBits, uint64_t* produced) {
    if (produced != nullptr) {
        *produced = 0;
    }
    qel::fnd::IAllocator* allocator = ResolveAllocator(context);
    if (allocator == nullptr || source == nullptr || destination == nullptr ||
        !FitsZlib(sourceSize) || !FitsZlib(destinationSize)) {
        return false;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.zalloc = &ZlibAlloc;
    stream.zfree = &ZlibFree;
    stream.opaque = allocator;
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        return false;
    }
    const auto* in = static_cast<const Bytef*>(source);
    auto* out = static_cast<Bytef*>(destination);
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(sourceSize);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(destinationSize);

    bool success = false;
    const bool inPlace = in >= out && in < out + destinationSize;
    if (!inPlace) {
        success = inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END;
    } else {
        int result = Z_OK;
        while (result == Z_OK) {
            // Output never passes the unread input, so in-place inflation cannot overwrite
            // bytes it still has to read.
            const uint64_t gap = static_cast<uint64_t>(stream.next_in - stream.next_out);
            const uint64_t left = destinationSize - stream.total_out;
            stream.avail_out = static_cast<uInt>(std::min(gap, left));
            result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                success = true;
            } else if (result == Z_BUF_ERROR) {
                // The output has caught up with the input: the rest of the input moves
                // aside and inflation finishes from there.
                const uInt rest = stream.avail_in;
                void* aside = allocator->Alloc(rest == 0 ? 1 : rest, 16);
                if (aside != nullptr) {
                    std::memcpy(aside, stream.next_in, rest);
                    stream.next_in = static_cast<Bytef*>(aside);
                    stream.avail_out = static_cast<uInt>(destinationSize - stream.total_out);
                    success = inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END;
                    allocator->Free(aside);
                }
                break;
            }
        }
    }
    const uint64_t total = stream.total_out;
    if (inflateEnd(&stream) != Z_OK) {
        return false;
    }
    if (produced != nullptr) {
        *produced = total;
    }
    return success;
}

// Working memory of one LZ4 call: the 64 KiB history and the staging buffer that keeps
// unread input safe while output overwrites the source region.
class Lz4Stream {
public:
    Lz4Stream(qel::fnd::IAllocator* allocator, const uint8_t* source, uint64_t sourceSize)
        : allocator_(allocator), source_(source), sourceLeft_(sourceSize) {}
    ~Lz4Stream() {
        allocator_->Free(history_);
        allocator_->Free(staging_);
    }
    Lz4Stream(const Lz4Stream&) = delete;
    Lz4Stream& operator=(const Lz4Stream&) = delete;

    bool Start(uint64_t stagingSize) {
        history_ = static_cast<uint8_t*>(allocator_->Alloc(kHistorySize, 16));
        if (history_ == nullptr || !GrowStaging(stagingSize)) {
            return false;
        }
        Refill();
        return true;
    }

    // Decodes one chunk of `compressed` bytes into at most `size` bytes at `out`; answers
    // the bytes produced, or -1.
    int64_t DecodeChunk(uint64_t compressed, uint64_t size, uint8_t* out) {
        if (compressed > INT_MAX || size > INT_MAX) {
            return -1;
        }
        if (compressed > staged_ + sourceLeft_) {
            return -1;  // the source ends inside the chunk
        }
        // A chunk larger than the staging buffer gets a larger one instead of a read past it.
        if (compressed > stagingSize_ && !GrowStaging(compressed)) {
            return -1;
        }
        Refill();
        if (compressed > staged_) {
            return -1;  // the source ends inside the chunk
        }
        const int result = LZ4_decompress_safe_usingDict(
            reinterpret_cast<const char*>(staging_), reinterpret_cast<char*>(out),
            static_cast<int>(compressed), static_cast<int>(size),
            reinterpret_cast<const char*>(history_), static_cast<int>(historyFill_));
        if (result < 0) {
            return -1;
        }
        Remember(out, static_cast<uint64_t>(result));
        std::memmove(staging_, staging_ + compressed, staged_ - compressed);
        staged_ -= compressed;
        Refill();
        return result;
    }

private:
    bool GrowStaging(uint64_t size) {
        auto* larger = static_cast<uint8_t*>(allocator_->Alloc(size == 0 ? 1 : size, 16));
        if (larger == nullptr) {
            return false;
        }
        if (staged_ != 0) {
            std::memcpy(larger, staging_, staged_);
        }
        allocator_->Free(staging_);
        staging_ = larger;
        stagingSize_ = size;
        return true;
    }

    void Refill() {
        const uint64_t take = std::min(stagingSize_ - staged_, sourceLeft_);
        std::memcpy(staging_ + staged_, source_, take);
        staged_ += take;
        source_ += take;
        sourceLeft_ -= take;
    }

    void Remember(const uint8_t* produced, uint64_t size) {
        if (size >= kHistorySize) {
            std::memcpy(history_, produced + size - kHistorySize, kHistorySize);
            historyFill_ = kHistorySize;
            return;
        }
        if (size > kHistorySize - historyFill_) {
            const uint64_t keep = kHistorySize - size;
            std::memmove(history_, history_ + historyFill_ - keep, keep);
            historyFill_ = keep;
        }
        std::memcpy(history_ + historyFill_, produced, size);
        historyFill_ += size;
    }

    qel::fnd::IAllocator* allocator_;
    const uint8_t* source_;
    uint64_t sourceLeft_;
    uint8_t* history_ = nullptr;
    uint64_t historyFill_ = 0;
    uint8_t* staging_ = nullptr;
    uint64_t stagingSize_ = 0;
    uint64_t staged_ = 0;
};

}  // namespace

bool InflateRaw(const DecompressContext* context, const void* source, uint64_t sourceSize,
                void* destination, uint64_t destinationSize, uint64_t* produced) {
    return Inflate(context, source, sourceSize, destination, destinationSize, kRawWindowBits,
                   produced);
}

bool InflateAuto(const DecompressContext* context, const void* source, uint64_t sourceSize,
                 void* destination, uint64_t destinationSize, uint64_t* produced) {
    return Inflate(context, source, sourceSize, destination, destinationSize,
                   kDetectHeaderWindowBits, produced);
}

bool DecompressLz4Chunks(const DecompressContext* context, const void* source, uint64_t sourceSize,
                         const PacChunk* chunks, int32_t chunkCount, void* destination,
                         uint64_t destinationSize, uint64_t* produced) {
    if (produced != nullptr) {
        *produced = 0;
    }
    qel::fnd::IAllocator* allocator = ResolveAllocator(context);
    if (allocator == nullptr || source == nullptr || destination == nullptr || chunkCount < 0 ||
        (chunks == nullptr && chunkCount != 0)) {
        return false;
    }
    // Without a table the whole source is one chunk; its size is whatever it decodes to,
    // up to the destination.
    const bool single = chunks == nullptr;
    const PacChunk whole{static_cast<uint32_t>(std::min<uint64_t>(sourceSize, UINT32_MAX)),
                         static_cast<uint32_t>(std::min<uint64_t>(destinationSize, UINT32_MAX))};
    const PacChunk* table = single ? &whole : chunks;
    const int32_t count = single ? 1 : chunkCount;
    if (count == 0) {
        return true;
    }
    // Staging never needs more than the source holds; a first chunk that claims more is
    // refused when it is decoded, not honoured with a huge allocation.
    const uint64_t stagingSize = std::min<uint64_t>(
        std::max<uint64_t>(table[0].compressedSize,
                           std::min<uint64_t>(uint64_t{2} * table[0].size, sourceSize)),
        sourceSize);
    Lz4Stream stream(allocator, static_cast<const uint8_t*>(source), sourceSize);
    if (!stream.Start(stagingSize)) {
        return false;
    }
    auto* out = static_cast<uint8_t*>(destination);
    uint64_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t size = table[i].size;
        if (size > destinationSize - written) {
            return false;  // the chunks claim more than the destination holds
        }
        const int64_t result = stream.DecodeChunk(table[i].compressedSize, size, out + written);
        // A chunk of the table must fill exactly its uncompressed size; a lone block of
        // unknown size fills what it holds.
        if (result < 0 || (!single && static_cast<uint64_t>(result) != size)) {
            return false;
        }
        size = static_cast<uint64_t>(result);
        written += size;
    }
    if (produced != nullptr) {
        *produced = written;
    }
    return true;
}

}  // namespace rk::fnd
