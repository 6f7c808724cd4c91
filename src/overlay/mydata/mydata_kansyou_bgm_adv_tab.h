#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/mydata/mydata_tab_base.h"

namespace app::ui {

// What the gallery shares with its page: the cursor, the tab row and the stepping flags (a
// fresh press may wrap round a row's range, a held one stops at its end).
struct GalleryScreenState {
    int32_t cursor = 0;
    // The tab shown: 0 the sound test, 2 and 3 the replay lists.
    int32_t tab = 0;
    bool tabRow = true;
    bool backRequest = false;
    bool wrap = true;
    bool clamp = false;
};

// What the gallery's sound test plays and may offer.
class GallerySound {
public:
    virtual ~GallerySound() = default;
    virtual void PlayMusic(uint32_t cue) = 0;
    virtual void PlayEffect(uint32_t id) = 0;
    virtual void PlayVoice(uint32_t character, uint32_t number, bool secondSet) = 0;
    virtual void FadeOutMusic() = 0;
    virtual void RestoreMenuMusic() = 0;
    [[nodiscard]] virtual bool IsMusicIndexUnlocked(uint32_t index) = 0;
    [[nodiscard]] virtual bool IsCharacterSelectable(int32_t character) = 0;
};

// The program's sound front end and unlocks.
class ProgramGallerySound final : public GallerySound {
public:
    void PlayMusic(uint32_t cue) override;
    void PlayEffect(uint32_t id) override;
    void PlayVoice(uint32_t character, uint32_t number, bool secondSet) override;
    void FadeOutMusic() override;
    void RestoreMenuMusic() override;
    bool IsMusicIndexUnlocked(uint32_t index) override;
    bool IsCharacterSelectable(int32_t character) override;
};

// The gallery's sound test: a music track, a sound effect, a character and one of its voices,
// each stepped with left and right (locked tracks and characters passed over) and played with
// decide.
class MydataKansyou_BGM_ADV_Tab final : public Mydata_TabBase {
public:
    static constexpr int32_t kMusicRow = 0;
    static constexpr int32_t kEffectRow = 1;
    static constexpr int32_t kCharacterRow = 2;
    static constexpr int32_t kVoiceRow = 3;
    static constexpr int32_t kRowCount = 4;
    static constexpr int32_t kMusicCount = 49;
    static constexpr int32_t kEffectCount = 138;
    static constexpr int32_t kCharacterCount = 80;

    MydataKansyou_BGM_ADV_Tab(GalleryScreenState& screen, MydataView& view, GallerySound& sound);

    void Show() override;
    void Leave() override;
    void Focus() override;
    void Unfocus() override;
    bool SetCursor(int32_t index) override;
    [[nodiscard]] int32_t GetItemCount() const override { return kRowCount; }
    [[nodiscard]] int32_t Neighbour(int32_t item, MydataDirection direction) const override;
    [[nodiscard]] const char* TitleKey() const override { return "mydata_appreciation_text00"; }

    // One frame's left and right.
    void Update(bool right, bool left);
    void Decide();

    [[nodiscard]] int32_t GetValue(int32_t row) const { return values_[static_cast<size_t>(row)]; }
    [[nodiscard]] bool IsTrackSelectable(int32_t track) const;
    // The voices of a character: 53 for the first 28, 48 for the rest of the first set, 45 for
    // the second set.
    [[nodiscard]] static int32_t VoiceCount(int32_t character);
    // The effect id of an entry of the effect list.
    [[nodiscard]] static uint32_t EffectId(int32_t entry);

private:
    int32_t Step(int32_t row, bool up);
    int32_t StepSelectable(int32_t value, int32_t count, bool up, bool (MydataKansyou_BGM_ADV_Tab::*selectable)(int32_t) const);
    [[nodiscard]] bool IsCharacterSelectable(int32_t character) const { return sound_.IsCharacterSelectable(character); }
    void ShowValues();
    void ShowCursor();

    GalleryScreenState& screen_;
    MydataView& view_;
    GallerySound& sound_;
    std::array<int32_t, kRowCount> values_{};
    bool inItems_ = false;
};

}  // namespace app::ui
