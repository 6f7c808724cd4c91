#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "src/overlay/mydata/gallery_effects.h"
#include "src/overlay/mydata/gallery_scene_list.h"
#include "src/overlay/mydata/mydata_tab_base.h"

namespace rk::fnd {
class ResourceLoader;
}  // namespace rk::fnd

namespace app::ui {

class GalleryEffects;

// What the gallery shares with its page: the cursor, the tab row and the stepping flags (a
// fresh press may wrap round a row's range, a held one stops at its end).
struct GalleryScreenState {
    int32_t cursor = 0;
    // The tab shown: 0 the sound test, 1 the story's scenes, 2 and 3 the replay lists.
    int32_t tab = 0;
    bool tabRow = true;
    bool backRequest = false;
    bool wrap = true;
    bool clamp = false;
};

// What a story scene played from the gallery leaves for the gallery's return: the chapter and
// scene chosen and the row to come back to. It outlives the gallery while the scene plays.
struct GalleryReturnRecord {
    uint16_t chapterIndex = 0;
    bool returning = false;
    uint16_t sceneIndex = 0;
    int32_t row = 0;
    void Reset() { *this = GalleryReturnRecord{}; }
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
    // A voice cue by its name (the calls and the numbered voices after the standard ones).
    virtual void PlayVoiceByName(const char* /*name*/) {}
    virtual void StopVoice() {}
    // Every sound effect the test started stops at once.
    virtual void StopEffects() {}
    // The voices' cue sheet of a character of the first set: asked for, every one dropped, and
    // whether one asked for is still loading.
    virtual void LoadVoiceSheet(uint32_t /*character*/, bool /*secondSet*/) {}
    virtual void UnloadVoiceSheets() {}
    [[nodiscard]] virtual bool IsVoiceSheetLoading() { return false; }
    // Every frame: the loads that finished are taken in.
    virtual void Update() {}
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
    void PlayVoiceByName(const char* name) override;
    void StopVoice() override;
    void StopEffects() override;
    void LoadVoiceSheet(uint32_t character, bool secondSet) override;
    void UnloadVoiceSheets() override;
    bool IsVoiceSheetLoading() override;
    void Update() override;

    ProgramGallerySound() = default;
    ~ProgramGallerySound() override;
    ProgramGallerySound(const ProgramGallerySound&) = delete;
    ProgramGallerySound& operator=(const ProgramGallerySound&) = delete;

private:
    // Made with the first sheet asked for; released with the sound test.
    rk::fnd::ResourceLoader* voiceLoader_ = nullptr;
};

// The gallery's sound test: a music track, a sound effect, a character and one of its voices,
// each stepped with left and right (locked tracks and characters passed over) and played with
// decide.
// The story's stage link table as the story answers it: the story registers it at start-up;
// without it the story's page lists the opening (and the ending) only.
struct GalleryStoryLinks {
    int32_t (*countStageLinks)(int32_t chapter) = nullptr;
    bool (*isStageLinkOpen)(int32_t chapter, int32_t link) = nullptr;
    // False (the row untouched) when the chapter has no such row.
    bool (*findStageLink)(int32_t chapter, int32_t link, StageLinkSource::Row* row) = nullptr;
};
// The registered links (null: none); the record must outlive every gallery.
void SetGalleryStoryLinks(const GalleryStoryLinks* links);
[[nodiscard]] const GalleryStoryLinks* GetGalleryStoryLinks();

// The registered links as the page reads them; none registered reads as no rows.
class RegisteredStageLinks final : public StageLinkSource {
public:
    [[nodiscard]] int32_t CountStageLinks(int32_t chapter) override;
    [[nodiscard]] bool IsStageLinkOpen(int32_t chapter, int32_t link) override;
    bool FindStageLink(int32_t chapter, int32_t link, Row* row) override;
};

// The same page serves the story's tab: a chapter, one of its dialogue scenes and the staff
// roll; decide on them asks the gallery to leave for the scene, and the return record brings
// the player back to the same row, chapter and scene.
class MydataKansyou_BGM_ADV_Tab final : public Mydata_TabBase {
public:
    static constexpr int32_t kSoundTab = 0;
    static constexpr int32_t kStoryTab = 1;
    static constexpr int32_t kMusicRow = 0;
    static constexpr int32_t kEffectRow = 1;
    static constexpr int32_t kCharacterRow = 2;
    static constexpr int32_t kVoiceRow = 3;
    static constexpr int32_t kRowCount = 4;
    static constexpr int32_t kMusicCount = 49;
    static constexpr int32_t kEffectCount = 138;
    static constexpr int32_t kCharacterCount = 80;
    static constexpr int32_t kChapterRow = 4;
    static constexpr int32_t kSceneRow = 5;
    static constexpr int32_t kStaffRollRow = 6;
    static constexpr int32_t kStoryRowCount = 3;
    static constexpr int32_t kChapterCount = 10;
    // The chapter index of the extra chapter, named by its prefix rather than its number.
    static constexpr int32_t kExtraChapterIndex = 8;

    // Where decide on the story's rows sends the player.
    enum class StoryLeave : uint8_t { kNone, kScene, kStaffRoll };

    MydataKansyou_BGM_ADV_Tab(GalleryScreenState& screen, MydataView& view, GallerySound& sound);
    ~MydataKansyou_BGM_ADV_Tab() override;

    // The story's stage links (none: only the opening) and whether the ending was seen; the
    // highest open chapter and the scenes of the first chapter follow from them.
    void SetStory(StageLinkSource* links, bool endingSeen);
    // The record a scene played from here returns through (none: no return is kept).
    void SetReturnRecord(GalleryReturnRecord* record) { returnRecord_ = record; }
    // The note mark that follows what plays (none: nothing is marked).
    void SetEffects(GalleryEffects* effects) { effects_ = effects; }
    // The tab the page shows from its next `Show`: the sound test or the story.
    void SelectTab(int32_t tab) { tab_ = tab == kStoryTab ? kStoryTab : kSoundTab; }
    [[nodiscard]] int32_t GetTabIndex() const { return tab_; }
    // After a scene played from here: the story tab with the cursor on the row, chapter and
    // scene chosen; nothing when no scene was played.
    void RestoreReturnState();

    void Show() override;
    void Leave() override;
    void Focus() override;
    void Unfocus() override;
    bool SetCursor(int32_t index) override;
    [[nodiscard]] int32_t GetItemCount() const override { return tab_ == kStoryTab ? kStoryRowCount : kRowCount; }
    [[nodiscard]] int32_t Neighbour(int32_t item, MydataDirection direction) const override;
    [[nodiscard]] const char* TitleKey() const override {
        return tab_ == kStoryTab ? "mydata_appreciation_text01" : "mydata_appreciation_text00";
    }

    // One frame's left and right steps (fresh presses and the repeats of a held direction);
    // `held`: a direction is held down, so the stepping may not wrap round again until it is
    // let go.
    void Update(bool right, bool left, bool held);
    void Update(bool right, bool left) { Update(right, left, right || left); }
    void Decide();
    // Every frame, whatever takes the keys: a voice asked for while its sheet loaded plays once
    // the sheet is in.
    void Tick();
    // The voice decide asked for while its sheet loads (-1 none).
    [[nodiscard]] int32_t GetPendingVoice() const { return pendingVoice_; }

    [[nodiscard]] int32_t GetValue(int32_t row) const { return values_[static_cast<size_t>(row)]; }
    [[nodiscard]] bool IsTrackSelectable(int32_t track) const;
    // The voices of a character: 53 for the first 28, 48 for the rest of the first set, 45 for
    // the second set.
    [[nodiscard]] static int32_t VoiceCount(int32_t character);
    // The effect id of an entry of the effect list.
    [[nodiscard]] static uint32_t EffectId(int32_t entry);

    [[nodiscard]] int32_t GetChapterIndex() const { return chapterIndex_; }
    [[nodiscard]] int32_t GetSceneIndex() const { return sceneIndex_; }
    [[nodiscard]] int32_t GetHighestChapter() const { return highestChapter_; }
    [[nodiscard]] const std::vector<GalleryScene>& GetScenes() const { return scenes_; }
    [[nodiscard]] StoryLeave GetStoryLeave() const { return storyLeave_; }
    // The scene decide chose cannot be played: the page stays, and no return is kept for it.
    void CancelStoryLeave();
    // The scene decide chose, while the page leaves for it.
    [[nodiscard]] const GalleryScene* GetChosenScene() const;
    // Names the chosen scene in the story's session, marked as played from the gallery, so that
    // the story's dialogue scene plays it and comes back. A stage without its link row keeps
    // the session's stage position and variant.
    void WriteChosenSceneToStory() const;
    // The story plays no scene of the gallery's any more (the gallery is left).
    static void ClearStoryPlayback();

private:
    bool SetStoryCursor(int32_t index);
    [[nodiscard]] int32_t StoryNeighbour(int32_t item, MydataDirection direction) const;
    void StepStory(int32_t row, bool up);
    void StepChapter(bool up);
    void StepScene(bool up);
    [[nodiscard]] bool ChapterHasScenes(int32_t chapterIndex) const;
    void BuildScenes();
    void DecideStory();
    void ShowChapterText();
    void ShowSceneText();
    int32_t Step(int32_t row, bool up);
    int32_t StepSelectable(int32_t value, int32_t count, bool up, bool (MydataKansyou_BGM_ADV_Tab::*selectable)(int32_t) const);
    [[nodiscard]] bool IsCharacterSelectable(int32_t character) const { return sound_.IsCharacterSelectable(character); }
    void ShowValues();
    void ShowCursor();
    void DecideVoice();
    void PlayVoiceNumber(int32_t number);
    void OnCharacterChanged();
    void PlayNote(GalleryEffects::NoteState state);

    GalleryScreenState& screen_;
    MydataView& view_;
    GallerySound& sound_;
    std::array<int32_t, kRowCount> values_{};
    bool inItems_ = false;
    int32_t tab_ = kSoundTab;
    StageLinkSource* links_ = nullptr;
    bool endingSeen_ = false;
    int32_t highestChapter_ = 0;
    int32_t chapterIndex_ = 0;
    int32_t sceneIndex_ = 0;
    std::vector<GalleryScene> scenes_;
    GalleryReturnRecord* returnRecord_ = nullptr;
    // A scene is being played: the return record keeps its chapter and scene.
    bool keepReturn_ = false;
    StoryLeave storyLeave_ = StoryLeave::kNone;
    GalleryEffects* effects_ = nullptr;
    // The character changed since its voices' sheet was asked for.
    bool reloadVoiceSheet_ = false;
    int32_t pendingVoice_ = -1;
};

}  // namespace app::ui
