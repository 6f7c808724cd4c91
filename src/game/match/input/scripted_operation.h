#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/game/gumo/think_interface.h"
#include "src/game/rules/operation_input.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo::Input {

// A script of operation bytes: either bytes on given player frames (every other frame reads
// 0), or a stream with one byte per controlled frame, as a replay holds them.
struct OperationScript {
    enum class Mode : uint8_t { Frames, Stream };
    // Frames: the byte on every frame first..last. Stream: `last` is the repeat count.
    struct Run {
        uint32_t first = 0;
        uint32_t last = 0;
        uint8_t byte = 0;
    };
    Mode mode = Mode::Frames;
    std::vector<Run> runs;  // frames: sorted and not overlapping

    // One byte per controlled frame, in order.
    [[nodiscard]] static OperationScript FromStream(std::span<const uint8_t> bytes);
};

// Reads a script text. Lines: "# comment"; an optional first line "frames" or "stream";
// in frames mode "<frame> <byte>" or "<first>-<last> <byte>"; in stream mode any number of
// "<byte>" or "<byte>*<count>" tokens. Numbers are decimal or 0x hex; a byte is 0..255 and
// never the relay's marker 240. False with a message naming the line on bad input.
[[nodiscard]] bool ParseOperationScript(std::string_view text, OperationScript* out, std::string* error);

// Stands in for a computer player's brain: it hands out the scripted operation bytes, is
// always decided and ready, and never thinks. Blob and four-block computer operate objects
// read it through the brain interface of the piece operation.
class ScriptedOperation final : public Think::IBase, public Klotan::Operate::IOperationBrain {
public:
    explicit ScriptedOperation(OperationScript script);

    // The player whose frame counter a frames script follows.
    void Attach(const Player::GumoPlayerBase* player) { player_ = player; }
    void SetFastDrop(bool on) { fastDrop_ = on; }
    // Back to the first byte of a stream (a restarted game).
    void Rewind() { run_ = 0, used_ = 0; }
    [[nodiscard]] uint32_t GetOperationCount() const { return handedOut_; }

    // The brain interface of the piece operation.
    uint8_t GetOperation() override;
    bool WantsFastDrop() const override { return fastDrop_; }
    [[nodiscard]] bool IsReadyForPiece() const { return true; }

    // Think::IBase: nothing to think about.
    void Update(uint32_t) override {}
    void Start(uint32_t, Operate::IOperate*) override {}
    void ResetCounters() override {}
    void StepFrame() override {}
    bool IsDone() override { return true; }
    bool IsDecisionReady() override { return true; }
    bool IsThinking() override { return false; }
    bool HasDecided() override { return true; }
    void TakeDecision() override {}
    bool KeepsPlan() override { return true; }
    void AddWaitFrames(uint8_t) override {}

private:
    uint8_t ByteOfFrame(uint32_t frame) const;
    uint8_t NextStreamByte();

    OperationScript script_;
    const Player::GumoPlayerBase* player_ = nullptr;
    size_t run_ = 0;
    uint32_t used_ = 0;  // bytes taken from the current stream run
    uint32_t handedOut_ = 0;
    bool fastDrop_ = false;
};

}  // namespace Gumo::Input
