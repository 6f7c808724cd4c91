#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/loader/resource_loader.h"
#include "src/game/state/game_state.h"
#include "src/game/state/story_session_layout.h"
#include "src/game/unlock_data_manager.h"
#include "src/overlay/mydata/mydata_option_common.h"
#include "src/sound/sound_front_end.h"
#include "src/system/app_alloc.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr const char* kGalleryTabLayer = "tab_Sound";
constexpr const char* kGalleryStoryLayer = "tab_Story";
constexpr const char* kGalleryChapterElement = "sysf_value_Story_4";
constexpr const char* kGallerySceneElement = "sysf_value_Story_5";
// The area words of the stage variants 4 to 6.
constexpr const char* kGalleryAreaWordKeys[3] = {"adv_area_word_A", "adv_area_word_B", "adv_area_word_C"};
constexpr int32_t kGalleryStagePrefixP = 1;
constexpr int32_t kGalleryStagePrefixS = 2;
constexpr int32_t kGalleryExtraStage = 3;
constexpr int32_t kGalleryFirstArea = 4;
constexpr int32_t kGalleryLastArea = 6;
// The story's chapters and stage numbers, and the dialogues it plays: a stage's, the opening
// and the ending.
constexpr int32_t kGalleryLastChapter = 10;
constexpr int32_t kGalleryLastStageNo = 10;
constexpr uint8_t kGalleryDemoStage = 0;
constexpr uint8_t kGalleryDemoOpening = 1;
constexpr uint8_t kGalleryDemoEnding = 2;
constexpr const char* kGalleryHeaderLayer = "setting_panel";
constexpr uint32_t kGalleryMusicSlot = 0;
constexpr uint32_t kGalleryVoiceSlot = 0;
constexpr uint32_t kGalleryMenuMusic = 1;
constexpr uint32_t kGalleryMusicFade = 30;
// The first set of characters; the second set speaks with their voices' other sheet.
constexpr int32_t kGalleryFirstSet = 40;
// Voice numbers past a character's standard voices: three calls, then the numbered ones.
constexpr int32_t kGalleryStandardVoices = 45;
constexpr int32_t kGalleryFirstNumberedVoice = 48;
// Positions of the music table whose tracks open with unlocks.
constexpr int32_t kGalleryFirstLockedPosition = 21;
constexpr int32_t kGalleryLastLockedPosition = 31;

constexpr const char* kGalleryHelpKeys[MydataKansyou_BGM_ADV_Tab::kRowCount] = {
    "mydata_sound_help00", "mydata_sound_help01", "mydata_sound_help02", "mydata_sound_help03"};
constexpr const char* kGalleryStoryHelpKeys[MydataKansyou_BGM_ADV_Tab::kStoryRowCount] = {
    "mydata_adventure_help00", "mydata_adventure_help01", "mydata_adventure_help02"};

// The sound test's effects, in the order it steps through them (one effect is listed twice).
std::vector<uint32_t> GalleryEffectList() {
    std::vector<uint32_t> ids;
    const auto run = [&ids](uint32_t first, uint32_t last) {
        for (uint32_t id = first; id <= last; ++id) ids.push_back(id);
    };
    run(0, 36);
    ids.push_back(54);
    run(37, 50);
    run(103, 108);
    ids.push_back(144);
    run(51, 53);
    run(55, 85);
    ids.push_back(54);
    run(86, 101);
    run(110, 133);
    run(135, 138);
    return ids;
}

const GalleryStoryLinks* g_galleryStoryLinks = nullptr;

}  // namespace

void SetGalleryStoryLinks(const GalleryStoryLinks* links) { g_galleryStoryLinks = links; }

const GalleryStoryLinks* GetGalleryStoryLinks() { return g_galleryStoryLinks; }

int32_t RegisteredStageLinks::CountStageLinks(int32_t chapter) {
    const GalleryStoryLinks* links = g_galleryStoryLinks;
    return links != nullptr && links->countStageLinks != nullptr ? links->countStageLinks(chapter) : 0;
}

bool RegisteredStageLinks::IsStageLinkOpen(int32_t chapter, int32_t link) {
    const GalleryStoryLinks* links = g_galleryStoryLinks;
    return links != nullptr && links->isStageLinkOpen != nullptr && links->isStageLinkOpen(chapter, link);
}

bool RegisteredStageLinks::FindStageLink(int32_t chapter, int32_t link, Row* row) {
    const GalleryStoryLinks* links = g_galleryStoryLinks;
    return row != nullptr && links != nullptr && links->findStageLink != nullptr && links->findStageLink(chapter, link, row);
}

void ProgramGallerySound::PlayMusic(uint32_t cue) {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    sound->StopBgm(kGalleryMusicSlot, 0);
    Sound::StopAllVoicesAndApplySettings();
    sound->SetBgm(kGalleryMusicSlot, cue);
    (void)sound->PlayBgm(kGalleryMusicSlot, 0);
}

void ProgramGallerySound::PlayEffect(uint32_t id) {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    sound->StopAllSe();
    (void)sound->PlaySe(id);
}

void ProgramGallerySound::PlayVoice(uint32_t character, uint32_t number, bool secondSet) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->PlayVoice(kGalleryVoiceSlot, character, number, secondSet);
}

void ProgramGallerySound::FadeOutMusic() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(kGalleryMusicFade);
}

void ProgramGallerySound::RestoreMenuMusic() {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    sound->StopBgm(kGalleryMusicSlot, 0);
    sound->SetBgm(kGalleryMusicSlot, kGalleryMenuMusic);
    (void)sound->PlayBgm(kGalleryMusicSlot, 1);
}

ProgramGallerySound::~ProgramGallerySound() {
    if (voiceLoader_ == nullptr) return;
    voiceLoader_->UnloadAll();
    voiceLoader_->Release();
}

void ProgramGallerySound::PlayVoiceByName(const char* name) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->PlayVoiceInSlot(kGalleryVoiceSlot, name);
}

void ProgramGallerySound::StopEffects() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllSe();
}

void ProgramGallerySound::StopVoice() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopVoice(kGalleryVoiceSlot, 0);
}

void ProgramGallerySound::LoadVoiceSheet(uint32_t character, bool secondSet) {
    if (voiceLoader_ == nullptr) {
        qel::fnd::IAllocator* allocator = GetAppAllocator();
        if (allocator == nullptr) return;
        voiceLoader_ = new (allocator) rk::fnd::ResourceLoader(allocator);
        if (voiceLoader_ == nullptr) return;
        voiceLoader_->AddRef();
    }
    (void)Sound::LoadCharacterVoiceSheet(voiceLoader_, character, secondSet);
}

void ProgramGallerySound::UnloadVoiceSheets() {
    if (voiceLoader_ != nullptr) voiceLoader_->UnloadAll();
}

bool ProgramGallerySound::IsVoiceSheetLoading() { return voiceLoader_ != nullptr && voiceLoader_->GetRequestCount() != 0; }

void ProgramGallerySound::Update() {
    if (voiceLoader_ != nullptr) voiceLoader_->Update();
}

bool ProgramGallerySound::IsMusicIndexUnlocked(uint32_t index) { return IsContentUnlocked(index); }

bool ProgramGallerySound::IsCharacterSelectable(int32_t character) {
    if (character < kGalleryFirstSet) return IsCharacterUnlockedGlobal(character);
    game::UnlockDataManager* unlocks = game::UnlockDataManager::GetInstance();
    return unlocks != nullptr && unlocks->IsCharacterAvailable(static_cast<uint32_t>(character - kGalleryFirstSet));
}

MydataKansyou_BGM_ADV_Tab::MydataKansyou_BGM_ADV_Tab(GalleryScreenState& screen, MydataView& view, GallerySound& sound)
    : screen_(screen), view_(view), sound_(sound) {
    BuildScenes();
    // The first character's voices are ready before the player reaches them.
    sound_.LoadVoiceSheet(0, false);
}

// The chapter and scene chosen stay only while the scene they name is being played.
MydataKansyou_BGM_ADV_Tab::~MydataKansyou_BGM_ADV_Tab() {
    if (returnRecord_ == nullptr || keepReturn_) return;
    returnRecord_->chapterIndex = 0;
    returnRecord_->sceneIndex = 0;
}

void MydataKansyou_BGM_ADV_Tab::SetStory(StageLinkSource* links, bool endingSeen) {
    links_ = links;
    endingSeen_ = endingSeen;
    highestChapter_ = 0;
    for (int32_t chapter = kChapterCount; chapter >= 1 && links_ != nullptr; --chapter) {
        if (!links_->IsStageLinkOpen(chapter, 0)) continue;
        highestChapter_ = chapter - 1;
        break;
    }
    chapterIndex_ = 0;
    sceneIndex_ = 0;
    BuildScenes();
}

int32_t MydataKansyou_BGM_ADV_Tab::VoiceCount(int32_t character) {
    if (character < 28) return 53;
    return character < kGalleryFirstSet ? 48 : 45;
}

uint32_t MydataKansyou_BGM_ADV_Tab::EffectId(int32_t entry) {
    const std::vector<uint32_t> ids = GalleryEffectList();
    return entry >= 0 && entry < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(entry)] : ids.front();
}

bool MydataKansyou_BGM_ADV_Tab::IsTrackSelectable(int32_t track) const {
    const int32_t position = FindMatchMusicIndex(track);
    if (position < kGalleryFirstLockedPosition || position > kGalleryLastLockedPosition) return true;
    return sound_.IsMusicIndexUnlocked(static_cast<uint32_t>(position));
}

void MydataKansyou_BGM_ADV_Tab::Show() {
    if (tab_ == kStoryTab) {
        view_.Play(kGalleryHeaderLayer, "next_on1");
        view_.SetLayerVisible(kGalleryTabLayer, false);
        view_.SetLayerVisible(kGalleryStoryLayer, true);
        inItems_ = false;
        (void)SetCursor(kStaffRollRow);
        ShowChapterText();
        ShowSceneText();
        return;
    }
    view_.SetLayerVisible(kGalleryStoryLayer, false);
    view_.Play(kGalleryHeaderLayer, "next_on0");
    view_.SetLayerVisible(kGalleryTabLayer, true);
    inItems_ = false;
    (void)SetCursor(0);
    ShowValues();
}

void MydataKansyou_BGM_ADV_Tab::Leave() {
    view_.SetLayerVisible(kGalleryTabLayer, false);
    view_.SetLayerVisible(kGalleryStoryLayer, false);
    inItems_ = false;
}

void MydataKansyou_BGM_ADV_Tab::Focus() {
    inItems_ = true;
    if (tab_ == kStoryTab) {
        view_.Play(kGalleryHeaderLayer, "off1");
        (void)SetCursor(kChapterRow);
        return;
    }
    view_.Play(kGalleryHeaderLayer, "off0");
    (void)SetCursor(0);
    sound_.FadeOutMusic();
}

void MydataKansyou_BGM_ADV_Tab::Unfocus() {
    inItems_ = false;
    if (tab_ == kStoryTab) {
        view_.Play(kGalleryHeaderLayer, "on1");
        (void)SetCursor(kStaffRollRow);
        return;
    }
    view_.Play(kGalleryHeaderLayer, "on0");
    (void)SetCursor(0);
    sound_.RestoreMenuMusic();
    sound_.StopEffects();
    if (effects_ != nullptr) effects_->StopNote();
}

bool MydataKansyou_BGM_ADV_Tab::SetCursor(int32_t index) {
    if (tab_ == kStoryTab) return SetStoryCursor(index);
    if (index >= kLeaveUpward) {
        screen_.backRequest = true;
        screen_.cursor = 0;
        return true;
    }
    if (index < 0 || index >= kRowCount) return false;
    // An effect heard on one row does not go on under the next.
    sound_.StopEffects();
    screen_.clamp = false;
    screen_.wrap = true;
    screen_.cursor = index;
    view_.SetText("sysf_window", inItems_ ? kGalleryHelpKeys[index] : "mydata_sound_help_tab");
    ShowCursor();
    return true;
}

int32_t MydataKansyou_BGM_ADV_Tab::Neighbour(int32_t item, MydataDirection direction) const {
    if (tab_ == kStoryTab) return StoryNeighbour(item, direction);
    if (item < 0 || item >= kRowCount) return -1;
    if (direction == MydataDirection::kUp) return item == 0 ? kLeaveUpward : item - 1;
    if (direction == MydataDirection::kDown) return item + 1 < kRowCount ? item + 1 : -1;
    return -1;
}

// A fresh press may wrap round; once a value was stepped the held key stops at the end until
// every direction is let go.
void MydataKansyou_BGM_ADV_Tab::Update(bool right, bool left, bool held) {
    if (right && left) return;
    if (!right && !left) {
        if (held) return;
        screen_.wrap = true;
        screen_.clamp = false;
        return;
    }
    if (!inItems_ || screen_.tabRow || screen_.clamp) return;
    if (tab_ == kStoryTab) {
        StepStory(screen_.cursor, right);
        return;
    }
    const int32_t row = screen_.cursor;
    const int32_t old = values_[static_cast<size_t>(row)];
    const int32_t stepped = Step(row, right);
    values_[static_cast<size_t>(row)] = stepped;
    if (row == kCharacterRow && stepped != old) OnCharacterChanged();
    if (stepped != old && !screen_.clamp) view_.Cue(kCueCursor);
    screen_.wrap = false;
    ShowValues();
}

int32_t MydataKansyou_BGM_ADV_Tab::StepSelectable(int32_t value, int32_t count, bool up,
                                                  bool (MydataKansyou_BGM_ADV_Tab::*selectable)(int32_t) const) {
    int32_t next = value;
    for (int32_t tries = 0; tries < count; ++tries) {
        next += up ? 1 : -1;
        if (next >= count || next < 0) {
            if (!screen_.wrap) {
                screen_.clamp = true;
                return value;
            }
            next = next >= count ? 0 : count - 1;
        }
        if ((this->*selectable)(next)) return next;
    }
    return value;
}

int32_t MydataKansyou_BGM_ADV_Tab::Step(int32_t row, bool up) {
    const int32_t value = values_[static_cast<size_t>(row)];
    switch (row) {
        case kMusicRow: return StepSelectable(value, kMusicCount, up, &MydataKansyou_BGM_ADV_Tab::IsTrackSelectable);
        case kCharacterRow:
            return StepSelectable(value, kCharacterCount, up, &MydataKansyou_BGM_ADV_Tab::IsCharacterSelectable);
        default: {
            const int32_t count = row == kEffectRow ? kEffectCount : VoiceCount(values_[kCharacterRow]);
            int32_t next = value + (up ? 1 : -1);
            if (next >= count || next < 0) {
                if (!screen_.wrap) {
                    screen_.clamp = true;
                    return next < 0 ? 0 : count - 1;
                }
                next = next < 0 ? count - 1 : 0;
            }
            return next;
        }
    }
}

void MydataKansyou_BGM_ADV_Tab::Decide() {
    if (!inItems_) return;
    if (tab_ == kStoryTab) {
        DecideStory();
        return;
    }
    switch (screen_.cursor) {
        case kMusicRow:
            sound_.PlayMusic(static_cast<uint32_t>(values_[kMusicRow]));
            PlayNote(GalleryEffects::kNoteMusic);
            break;
        case kEffectRow:
            sound_.PlayEffect(EffectId(values_[kEffectRow]));
            PlayNote(GalleryEffects::kNoteShort);
            break;
        default: DecideVoice(); break;
    }
}

// Another character's voices need their sheet: the voice range follows the character at once,
// the sheet is asked for at the next decide.
void MydataKansyou_BGM_ADV_Tab::OnCharacterChanged() {
    values_[kVoiceRow] = std::min(values_[kVoiceRow], VoiceCount(values_[kCharacterRow]) - 1);
    sound_.StopVoice();
    reloadVoiceSheet_ = true;
    pendingVoice_ = -1;
    sound_.UnloadVoiceSheets();
}

// A voice whose sheet is still loading waits for it (Tick plays it).
void MydataKansyou_BGM_ADV_Tab::DecideVoice() {
    sound_.StopVoice();
    if (reloadVoiceSheet_) {
        const int32_t character = values_[kCharacterRow];
        sound_.LoadVoiceSheet(static_cast<uint32_t>(character % kGalleryFirstSet), character >= kGalleryFirstSet);
        pendingVoice_ = -1;
        reloadVoiceSheet_ = false;
    }
    if (sound_.IsVoiceSheetLoading()) {
        pendingVoice_ = values_[kVoiceRow];
        return;
    }
    PlayVoiceNumber(values_[kVoiceRow]);
    PlayNote(GalleryEffects::kNoteShort);
}

void MydataKansyou_BGM_ADV_Tab::Tick() {
    sound_.Update();
    if (pendingVoice_ < 0 || sound_.IsVoiceSheetLoading()) return;
    PlayVoiceNumber(pendingVoice_);
    PlayNote(GalleryEffects::kNoteShort);
    pendingVoice_ = -1;
}

// The standard voices play by number; the three calls and the numbered voices after them by
// the names their builders give.
void MydataKansyou_BGM_ADV_Tab::PlayVoiceNumber(int32_t number) {
    const int32_t character = values_[kCharacterRow];
    const auto speaker = static_cast<uint32_t>(character % kGalleryFirstSet);
    if (number < kGalleryStandardVoices) {
        sound_.PlayVoice(speaker, static_cast<uint32_t>(number), character >= kGalleryFirstSet);
        return;
    }
    char name[Sound::kNameSize];
    const bool built = number < kGalleryFirstNumberedVoice
                           ? Sound::BuildTitleCallName(name, speaker, static_cast<uint32_t>(number - kGalleryStandardVoices))
                           : Sound::BuildVoiceNameNumbered(name, speaker, static_cast<uint32_t>(number - kGalleryFirstNumberedVoice));
    if (built) sound_.PlayVoiceByName(name);
}

void MydataKansyou_BGM_ADV_Tab::PlayNote(GalleryEffects::NoteState state) {
    if (effects_ != nullptr) effects_->PlayNote(state);
}

// The numbers shown count from 1; the character row shows the name, marked for the second set.
void MydataKansyou_BGM_ADV_Tab::ShowValues() {
    view_.SetLiteral("sysf_value_Sound_0", std::to_string(values_[kMusicRow] + 1));
    view_.SetLiteral("sysf_value_Sound_1", std::to_string(values_[kEffectRow] + 1));
    char key[24];
    std::snprintf(key, sizeof(key), "chara_name_%02d", static_cast<int>(values_[kCharacterRow] % kGalleryFirstSet));
    view_.SetText("sysf_value_Sound_2", key);
    view_.SetCastVisible(kGalleryTabLayer, "second_voice_mark", values_[kCharacterRow] >= kGalleryFirstSet);
    view_.SetLiteral("sysf_value_Sound_3", std::to_string(values_[kVoiceRow] + 1));
}

void MydataKansyou_BGM_ADV_Tab::ShowCursor() {
    for (int32_t row = 0; row < kRowCount; ++row) {
        const bool here = inItems_ && screen_.cursor == row;
        for (const char* cast : {"cursor_Sound_", "arrow_left_Sound_", "arrow_right_Sound_"}) {
            view_.SetCastVisible(kGalleryTabLayer, (std::string(cast) + std::to_string(row)).c_str(), here);
        }
    }
}

// --- the story's tab ---

bool MydataKansyou_BGM_ADV_Tab::SetStoryCursor(int32_t index) {
    if (index >= kLeaveUpward) {
        screen_.backRequest = true;
        screen_.cursor = kChapterRow;
        return true;
    }
    if (index < kChapterRow || index > kStaffRollRow) return false;
    screen_.clamp = false;
    screen_.wrap = true;
    screen_.cursor = index;
    view_.SetText("sysf_window", inItems_ ? kGalleryStoryHelpKeys[index - kChapterRow] : "mydata_adventure_help_tab");
    for (int32_t row = kChapterRow; row <= kStaffRollRow; ++row) {
        const bool here = inItems_ && screen_.cursor == row;
        for (const char* cast : {"cursor_Story_", "arrow_left_Story_", "arrow_right_Story_"}) {
            // The staff roll has no value to step, so no arrows beside it.
            const bool arrow = cast[0] == 'a';
            view_.SetCastVisible(kGalleryStoryLayer, (std::string(cast) + std::to_string(row)).c_str(),
                                 here && !(arrow && row == kStaffRollRow));
        }
    }
    return true;
}

int32_t MydataKansyou_BGM_ADV_Tab::StoryNeighbour(int32_t item, MydataDirection direction) const {
    if (item < kChapterRow || item > kStaffRollRow) return -1;
    if (direction == MydataDirection::kUp) return item == kChapterRow ? kLeaveUpward : item - 1;
    if (direction == MydataDirection::kDown) return item < kStaffRollRow ? item + 1 : -1;
    return -1;
}

// Left and right on the staff roll change nothing and sound nothing.
void MydataKansyou_BGM_ADV_Tab::StepStory(int32_t row, bool up) {
    if (row == kStaffRollRow) return;
    if (row == kChapterRow) StepChapter(up);
    else StepScene(up);
    if (!screen_.clamp) view_.Cue(kCueCursor);
    screen_.wrap = false;
}

bool MydataKansyou_BGM_ADV_Tab::ChapterHasScenes(int32_t chapterIndex) const {
    if (chapterIndex == 0) return true;  // the opening
    if (chapterIndex == GallerySceneList::kEndingChapterIndex && endingSeen_) return true;
    return links_ != nullptr && links_->CountStageLinks(chapterIndex + 1) > 0;
}

void MydataKansyou_BGM_ADV_Tab::StepChapter(bool up) {
    const int32_t count = highestChapter_ + 1;
    int32_t next = chapterIndex_;
    for (int32_t tries = 0; tries < count; ++tries) {
        next += up ? 1 : -1;
        if (next >= count || next < 0) {
            if (!screen_.wrap) {
                screen_.clamp = true;
                return;
            }
            next = next >= count ? 0 : count - 1;
        }
        if (ChapterHasScenes(next)) break;
    }
    chapterIndex_ = next;
    sceneIndex_ = 0;
    BuildScenes();
    ShowChapterText();
    ShowSceneText();
}

void MydataKansyou_BGM_ADV_Tab::StepScene(bool up) {
    const int32_t count = static_cast<int32_t>(scenes_.size());
    if (count == 0) return;
    int32_t next = sceneIndex_ + (up ? 1 : -1);
    if (next >= count || next < 0) {
        if (!screen_.wrap) {
            screen_.clamp = true;
            return;
        }
        next = next < 0 ? count - 1 : 0;
    }
    sceneIndex_ = next;
    ShowSceneText();
}

// Without the story's links only the opening (and the ending, once seen) can be listed.
void MydataKansyou_BGM_ADV_Tab::BuildScenes() {
    class NoStageLinks final : public StageLinkSource {
    public:
        int32_t CountStageLinks(int32_t) override { return 0; }
        bool IsStageLinkOpen(int32_t, int32_t) override { return false; }
        bool FindStageLink(int32_t, int32_t, Row*) override { return false; }
    };
    NoStageLinks none;
    scenes_ = GallerySceneList::Build(chapterIndex_, links_ != nullptr ? *links_ : none, endingSeen_);
}

const GalleryScene* MydataKansyou_BGM_ADV_Tab::GetChosenScene() const {
    if (storyLeave_ != StoryLeave::kScene || sceneIndex_ >= static_cast<int32_t>(scenes_.size())) return nullptr;
    return &scenes_[static_cast<size_t>(sceneIndex_)];
}

// A chapter whose stages are all closed lists no scene: decide there plays nothing.
void MydataKansyou_BGM_ADV_Tab::DecideStory() {
    if (storyLeave_ != StoryLeave::kNone) return;
    const int32_t row = screen_.cursor;
    if (row != kStaffRollRow && (row < kChapterRow || sceneIndex_ >= static_cast<int32_t>(scenes_.size()))) return;
    view_.Cue(kCueDecide);
    storyLeave_ = row == kStaffRollRow ? StoryLeave::kStaffRoll : StoryLeave::kScene;
    if (returnRecord_ == nullptr) return;
    if (storyLeave_ == StoryLeave::kScene) {
        returnRecord_->chapterIndex = static_cast<uint16_t>(chapterIndex_);
        returnRecord_->sceneIndex = static_cast<uint16_t>(sceneIndex_);
        keepReturn_ = true;
    }
    returnRecord_->row = row;
    returnRecord_->returning = true;
}

void MydataKansyou_BGM_ADV_Tab::WriteChosenSceneToStory() const {
    const GalleryScene* scene = GetChosenScene();
    GameState::AdventureSession* session = GetAdventureSession();
    if (scene == nullptr || session == nullptr) return;
    uint8_t* bytes = session->bytes;
    bytes[StorySessionLayout::kGalleryPlayback] = 1;
    StageLinkSource::Row link{};
    if (scene->kind == GalleryScene::kStage && links_ != nullptr && links_->FindStageLink(scene->chapter, scene->link, &link)) {
        const int32_t chapter = std::clamp<int32_t>(scene->chapter, 1, kGalleryLastChapter);
        const int32_t stage = std::clamp<int32_t>(static_cast<int32_t>(link.stageNumber), 1, kGalleryLastStageNo);
        const auto position = static_cast<uint16_t>(chapter * 10 - 11 + stage);
        const auto variant = static_cast<int32_t>(link.variant);
        std::memcpy(bytes + StorySessionLayout::kStageCode, &position, sizeof(position));
        std::memcpy(bytes + StorySessionLayout::kStageType, &variant, sizeof(variant));
    }
    bytes[StorySessionLayout::kDemoPart] = 0;
    bytes[StorySessionLayout::kDemoKind] = scene->kind == GalleryScene::kOpening ? kGalleryDemoOpening
                                           : scene->kind == GalleryScene::kEnding ? kGalleryDemoEnding
                                                                                  : kGalleryDemoStage;
}

void MydataKansyou_BGM_ADV_Tab::ClearStoryPlayback() {
    if (GameState::AdventureSession* session = GetAdventureSession()) session->bytes[StorySessionLayout::kGalleryPlayback] = 0;
}

void MydataKansyou_BGM_ADV_Tab::CancelStoryLeave() {
    storyLeave_ = StoryLeave::kNone;
    keepReturn_ = false;
    if (returnRecord_ != nullptr) returnRecord_->returning = false;
}

// A record naming a chapter or scene the story no longer lists falls back to the first.
void MydataKansyou_BGM_ADV_Tab::RestoreReturnState() {
    if (returnRecord_ == nullptr || !returnRecord_->returning) return;
    returnRecord_->returning = false;
    tab_ = kStoryTab;
    screen_.tabRow = false;
    inItems_ = true;
    chapterIndex_ = returnRecord_->chapterIndex <= highestChapter_ ? returnRecord_->chapterIndex : 0;
    BuildScenes();
    sceneIndex_ = returnRecord_->sceneIndex < scenes_.size() ? returnRecord_->sceneIndex : 0;
    const int32_t row = returnRecord_->row;
    (void)SetCursor(row >= kChapterRow && row <= kStaffRollRow ? row : kChapterRow);
    ShowChapterText();
    ShowSceneText();
}

void MydataKansyou_BGM_ADV_Tab::ShowChapterText() {
    if (chapterIndex_ == kExtraChapterIndex) {
        view_.SetText(kGalleryChapterElement, "ADV_CHAPTER_PREFIX_EX");
        return;
    }
    view_.SetTextVariable(kGalleryChapterElement, "ADV_Chapter_NUM", std::to_string(chapterIndex_ + 1));
    view_.SetText(kGalleryChapterElement, "mydata_adventure_stage");
}

void MydataKansyou_BGM_ADV_Tab::ShowSceneText() {
    if (sceneIndex_ >= static_cast<int32_t>(scenes_.size())) return;
    const GalleryScene& scene = scenes_[static_cast<size_t>(sceneIndex_)];
    if (scene.kind != GalleryScene::kStage) {
        view_.SetText(kGallerySceneElement, scene.kind == GalleryScene::kOpening ? "mydata_adventure_text02" : "mydata_adventure_text03");
        return;
    }
    view_.SetTextVariable(kGallerySceneElement, "adv_sidechapter", "");
    view_.SetTextVariable(kGallerySceneElement, "adv_sidestage", "");
    view_.SetTextVariable(kGallerySceneElement, "ADV_Chapter_NUM", std::to_string(scene.chapter));
    view_.SetTextVariable(kGallerySceneElement, "ADV_Stage_NUM", std::to_string(scene.number));
    if (scene.type == kGalleryStagePrefixP) {
        view_.SetTextVariableKey(kGallerySceneElement, "adv_sidestage", "ADV_STAGE_PREFIX_P");
    } else if (scene.type == kGalleryStagePrefixS) {
        view_.SetTextVariableKey(kGallerySceneElement, "adv_sidestage", "ADV_STAGE_PREFIX_S");
    } else if (scene.type == kGalleryExtraStage) {
        view_.SetTextVariableKey(kGallerySceneElement, "ADV_Chapter_NUM", "ADV_CHAPTER_PREFIX_EX");
    } else if (scene.type >= kGalleryFirstArea && scene.type <= kGalleryLastArea) {
        view_.SetTextVariableKey(kGallerySceneElement, "adv_sidechapter", kGalleryAreaWordKeys[scene.type - kGalleryFirstArea]);
    }
    view_.SetText(kGallerySceneElement, "mydata_adventure_chapter");
}

}  // namespace app::ui
