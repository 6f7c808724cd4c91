#pragma once
#include <cstdint>
#include <span>

namespace Gumo::Replay {

constexpr uint8_t kRunMarker = 0x80;
constexpr uint8_t kMaxRunCount = 255;

// Appends one player's operation bytes to a stream, folding repeats into runs: a byte with
// bit 7 set is followed by a count n and stands for 1 + n frames of its low 7 bits. Raw
// streams (the skill battle, whose skill codes use bit 7) store every frame as it is.
//
// Store gives out the stream's next byte: uint8_t* Push() returns null when it is full. The
// writer keeps pointers into what it was given, so the store must not move stored bytes.
template <typename Store>
class OperationStreamWriter {
public:
    explicit OperationStreamWriter(bool raw = false) : raw_(raw) {}

    // False when the store is full; the frame is then not recorded.
    [[nodiscard]] bool Append(uint8_t operation, Store& store) {
        if (raw_) return StorePlain(operation, store);
        // Bit 7 is the run marker here; a plain byte carrying it would swallow the next
        // frame as a count and shift every later frame of the stream.
        operation &= static_cast<uint8_t>(~kRunMarker);
        if (openCount_ != nullptr) {
            if (operation == lastOperation_ && *openCount_ < kMaxRunCount) {
                ++*openCount_;
                return true;
            }
            openCount_ = nullptr;
            return StorePlain(operation, store);
        }
        if (lastStored_ != nullptr && operation == lastOperation_) {
            uint8_t* count = store.Push();
            if (count == nullptr) return false;
            *lastStored_ |= kRunMarker;
            *count = 1;
            openCount_ = count;
            return true;
        }
        return StorePlain(operation, store);
    }

private:
    bool StorePlain(uint8_t operation, Store& store) {
        uint8_t* slot = store.Push();
        if (slot == nullptr) return false;
        *slot = operation;
        lastStored_ = slot;
        lastOperation_ = operation;
        return true;
    }

    bool raw_;
    uint8_t lastOperation_ = 0;
    uint8_t* lastStored_ = nullptr;
    uint8_t* openCount_ = nullptr;
};

// A fixed buffer as a stream store.
class FlatStreamStore {
public:
    explicit FlatStreamStore(std::span<uint8_t> buffer) : buffer_(buffer) {}
    [[nodiscard]] uint8_t* Push() { return used_ < buffer_.size() ? &buffer_[used_++] : nullptr; }
    [[nodiscard]] uint32_t Size() const { return static_cast<uint32_t>(used_); }

private:
    std::span<uint8_t> buffer_;
    size_t used_ = 0;
};

// Reads one player's stream back frame by frame. After the last byte the stream counts as
// finished and every further frame reads operation 0.
class OperationStreamReader {
public:
    void Reset(std::span<const uint8_t> stream, bool raw);
    // The operation of the next frame.
    [[nodiscard]] uint8_t Next();
    [[nodiscard]] bool IsFinished() const { return finished_; }
    // Frames still owed by the current run; 0 when the next frame reads a new stream byte.
    [[nodiscard]] uint8_t GetRepeatsLeft() const { return repeatsLeft_; }

private:
    std::span<const uint8_t> stream_;
    uint32_t position_ = 0;
    uint8_t held_ = 0;
    uint8_t repeatsLeft_ = 0;
    bool raw_ = false;
    bool finished_ = false;
};

}  // namespace Gumo::Replay
