#include "src/overlay/gumo2p/bg/stage_bg.h"

#include <array>
#include <cstdio>
#include <new>

#include "src/game/character_info.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/bg/stage_pack_source.h"

namespace Gumo::P2P {
namespace {

constexpr int32_t kTournamentContext = 4;
constexpr uint8_t kMainScreen = 0;
constexpr int32_t kFirstNumberedStage = 4;
// Ids 0 and 1 are variants of the first stage's layout, which id 3 plays as well.
constexpr const char* kFirstStageProject = "ui_ingame_bg_0001";

// "ui_ingame_bg_0002" .. "ui_ingame_bg_0042" for ids 4..44, built once.
const char* NumberedStageProject(int32_t id) {
    static const auto names = [] {
        std::array<std::string, kStageIdCount> table{};
        for (int32_t i = kFirstNumberedStage; i < kStageIdCount; ++i) {
            char text[32];
            std::snprintf(text, sizeof(text), "ui_ingame_bg_%04d", i - 2);
            table[static_cast<size_t>(i)] = text;
        }
        return table;
    }();
    return names[static_cast<size_t>(id)].c_str();
}
constexpr uint32_t kFieldCharacterCount = 40;

std::string Printed(const char* format, int32_t value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// A run that left the stage packs on disk gives its match a source: the shown stage's pack
// comes in before its project is looked for.
void BringInPackOf(StagePackSource* source, const char* project) {
    if (source != nullptr) source->BringIn(StagePackOfProject(project).c_str());
}

bool ListHolds(const StageList& list, int32_t id) {
    for (uint8_t i = 0; i < list.count && list.ids != nullptr; ++i) {
        if (list.ids[i] == id) return true;
    }
    return false;
}

}  // namespace

bool IsStageBackgroundId(int32_t id) { return id >= 0 && id < kStageIdCount; }

bool FormatStageKey(std::string* out, int32_t id) {
    if (out == nullptr || id < kFirstStage || id > kLastStage) return false;
    *out = Printed("stage%02d", id - kFirstStage);
    return true;
}

bool FormatStageUiPackage(std::string* out, int32_t id) {
    if (out == nullptr) return false;
    if (id == kPlainBackdropStage) {
        *out = "ui/ui_button";
        return true;
    }
    if (id < kFirstStage || id > kLastStage) return false;
    *out = "ui/ingame_bg/" + Printed("ui_ingame_bg_%04d", id - 2);
    return true;
}

int32_t GameKindToIndexA(int32_t gameKind) {
    switch (gameKind) {
        case 0: case 10: case 11: return 9;
        case 2: return 30;
        case 3: return 6;
        case 4: return 7;
        case 5: return 27;
        case 7: case 8: case 9: return 8;
        case 12: case 13: case 14: return 12;
        default: return 4;
    }
}

int32_t ChooseStageBackground(const StageList& list, const StageChoice& choice) {
    if (choice.playContext == kTournamentContext) return kTournamentStage;
    const int32_t fallback = GameKindToIndexA(choice.gameKind);
    if (!choice.hasRuleRecord) return fallback;
    int32_t chosen = choice.fixedStage;
    if (choice.randomStage) {
        if (choice.pendingStage != nullptr && *choice.pendingStage >= 0) {
            chosen = *choice.pendingStage;
        } else if (list.count > 0 && list.ids != nullptr && choice.randomIndex != nullptr) {
            chosen = list.ids[choice.randomIndex(list.count) % list.count];
            if (choice.pendingStage != nullptr) *choice.pendingStage = chosen;
        } else {
            return fallback;
        }
    }
    return ListHolds(list, chosen) ? chosen : fallback;
}

bool FormatFieldBgKey(std::string* out, uint32_t character, bool oddSeat, bool costume) {
    if (out == nullptr || character >= kFieldCharacterCount) return false;
    const std::string base = Printed("field_c%02d", static_cast<int32_t>(character));
    const char* side = oddSeat && CharacterInfo::HasCharacterSkin(character) ? "_2p" : "";
    const char* suit = costume ? CharacterInfo::GetSkinSuffix(character, true) : "";
    char text[96];
    std::snprintf(text, sizeof(text), "%s%s%s", base.c_str(), side, suit);
    *out = text;
    return true;
}

const char* StageProjectName(int32_t id) {
    if (!IsStageBackgroundId(id) || id == kPlainBackdropStage) return nullptr;
    return id < kFirstNumberedStage ? kFirstStageProject : NumberedStageProject(id);
}

std::string StagePackOfProject(const char* project) { return std::string(kStagePackFolder) + "/" + project; }

StageBg* StageBg::Create(TaskBase* owner, int32_t id, bool /*manyPlayers*/, StagePackSource* packs) {
    if (!IsStageBackgroundId(id)) return nullptr;
    if (id == kPlainBackdropStage) ScreenFade::SetFadeColor(kMainScreen, kWhite555);
    auto* background = new (std::nothrow) StageBg();
    if (background == nullptr) return nullptr;
    background->projectName_ = StageProjectName(id);
    if (background->projectName_ != nullptr) BringInPackOf(packs, background->projectName_);
    if (background->projectName_ != nullptr &&
        background->layout_.Create(owner, nullptr, background->projectName_, {})) {
        OrvaniteScenePlayer* player = background->layout_.GetPlayer();
        player->flags &= static_cast<uint16_t>(~OrvanitePlayerBase::kPaused);
        player->SetVisible(true);
        player->SetPriority(kDrawPriority);
    }
    background->ready_ = 1;
    return background;
}

void StageBg::Release(StageBg* background) {
    if (background != nullptr) background->layout_.Release();
}

void StageBg::SetVisible(StageBg* background, bool visible) {
    if (background == nullptr) return;
    if (OrvaniteScenePlayer* player = background->layout_.GetPlayer()) player->SetVisible(visible);
}

void StageBg::SetPosition(StageBg* background, const float position[2]) {
    if (background == nullptr || position == nullptr) return;
    if (OrvaniteScenePlayer* player = background->layout_.GetPlayer()) {
        player->position[0] = position[0];
        player->position[1] = position[1];
    }
}

}  // namespace Gumo::P2P
