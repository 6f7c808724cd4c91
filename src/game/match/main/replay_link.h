#pragma once
#include <cstdint>

namespace Gumo::Main {

// The replay recorder and the replay player as the match sequence meets them: at a match's
// and a game's start and end, and in the end menu's save choice. The recorder or player of
// the match registers itself as the current link; without one the sequence skips them.
class ReplayLink {
public:
    virtual ~ReplayLink() = default;

    [[nodiscard]] static ReplayLink* GetCurrent();
    static void SetCurrent(ReplayLink* link);

    // True for the player of a viewed replay, false for a recorder.
    [[nodiscard]] virtual bool IsPlayback() const = 0;

    // Match and game start (seeding state): a new match first sets up the match (player:
    // reads the header; recorder: writes it), then every game begins its record.
    virtual void SetupMatch() = 0;
    virtual void BeginGame() = 0;
    // The game's seed: the player answers the recorded one; the recorder stores `seed`.
    [[nodiscard]] virtual uint32_t GetGameSeed() const { return 0; }
    virtual void StoreGameSeed(uint32_t /*seed*/) {}
    // The game's start data after the start barrier (recorder).
    virtual void RecordStartData() {}
    // Play starts: the player starts the game's streams.
    virtual void StartGameStreams() {}
    // Play ended: the player ends the game's playback, the recorder closes the record.
    virtual void EndGame() = 0;
    // The match was decided: the recorder writes the players' summaries.
    virtual void WritePlayerSummaries() {}

    // Playback only.
    [[nodiscard]] virtual bool IsSeeking() const { return false; }
    [[nodiscard]] virtual bool IsSeekPending() const { return false; }
    // Every recorded game was played.
    [[nodiscard]] virtual bool IsReplayFinished() const { return false; }
    [[nodiscard]] virtual bool IsEndDisplayDone() const { return true; }
    virtual void SetDisplayByte(uint8_t /*value*/) {}
    virtual void Rewind() {}

    // Saving the replay from the end menu (automatic or chosen).
    virtual void StartSave(uint32_t /*player*/, bool /*manual*/) {}
    [[nodiscard]] virtual bool IsSaving() const { return false; }
    // The replay went into the store: the menus offer no second save.
    [[nodiscard]] virtual bool IsSaved() const { return false; }
};

}  // namespace Gumo::Main
