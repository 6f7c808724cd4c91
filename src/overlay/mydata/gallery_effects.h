#pragma once
#include <cstdint>

namespace app::ui {

// The gallery's layers that the note mark and the two emblems play on, as far as their
// animations need them.
class GalleryEffectLayers {
public:
    virtual ~GalleryEffectLayers() = default;
    [[nodiscard]] virtual bool IsShown(const char* layer) const = 0;
    [[nodiscard]] virtual bool IsCurrent(const char* layer, const char* animation) const = 0;
    // The current animation does not loop and has reached its end.
    [[nodiscard]] virtual bool HasEnded(const char* layer) const = 0;
    // Plays the animation from its start and shows the layer.
    virtual void PlayFromStart(const char* layer, const char* animation) = 0;
    virtual void SetShown(const char* layer, bool shown) = 0;
};

// The note mark that says something is playing, and the blob and four-block emblems beside
// the sound test and the story, which the replay lists show only while they are empty.
class GalleryEffects {
public:
    static constexpr const char* kNoteLayer = "onpu_effect";
    static constexpr const char* kBlobEmblemLayer = "gumo";
    static constexpr const char* kBlockEmblemLayer = "klotan";
    // How a sound starts the note: music comes in with the whole mark, a short sound with a
    // quick one unless the mark is already there.
    enum NoteState : int32_t { kNoteMusic = 1, kNoteShort = 2 };

    explicit GalleryEffects(GalleryEffectLayers& layers) : layers_(layers) {}

    void PlayNote(NoteState state);
    void StopNote();
    // Every frame: the note settles into its loop after coming in, and goes once it went out.
    void UpdateNote();
    // Every frame while the emblems play. `listEntries`: on a replay list, its replay count;
    // -1 on the sound test or the story, where the emblems always show.
    void UpdateEmblems(int32_t listEntries);
    // The screen is left: the emblems stop following the page.
    void StopEmblems() { emblemsOn_ = false; }
    [[nodiscard]] bool AreEmblemsOn() const { return emblemsOn_; }

private:
    void UpdateEmblem(const char* layer, int32_t listEntries);

    GalleryEffectLayers& layers_;
    bool emblemsOn_ = true;
};

}  // namespace app::ui
