#include "src/ui/gumo2pwindialogue/replay_list_item.h"

#include <cstdio>
#include <string>

#include "engine/core/string/text_conversion.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/character_info.h"
#include "src/game/match/replay/replay_header.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace app::ui {
namespace {

constexpr const char* kReplayNoKey = "";

constexpr const char* kReplayTagKeys[ReplayListItem::kTagCount] = {
    "replay_tag_top",     "replay_tag_ranker",  "replay_tag_arearanker", "replay_tag_god",
    "replay_tag_gekokujo", "replay_tag_ultra",  "replay_tag_bigreverse", "replay_tag_seesaw",
    "replay_tag_reverse", "replay_tag_super",   "replay_tag_rankup",
};

constexpr const char* kReplayModeKeys[] = {
    "BROADCAST_MODE_NAME_DARCADE_SOLO", "BROADCAST_MODE_NAME_DARCADE_MULCH", "BROADCAST_MODE_NAME_WORLD_LEAGUE",
    "BROADCAST_MODE_NAME_CLUB",         kReplayNoKey,                        "BROADCAST_MODE_NAME_DARCADE_MULCH",
    "BROADCAST_MODE_NAME_ADV",          "BROADCAST_MODE_NAME_TOKOTON",
};
constexpr int32_t kReplayModeCount = static_cast<int32_t>(sizeof kReplayModeKeys / sizeof kReplayModeKeys[0]);
constexpr int32_t kReplayFirstEndlessRule = 7;
constexpr int32_t kReplayLastEndlessRule = 12;

// The rule names of one list: the mode number each rule's key carries, -1 for none.
constexpr int32_t kReplayOtherRuleNumbers[ReplayListItem::kRuleCount] = {3,  -1, 1,  4,  5,  2,  0,  9,  10, 11,
                                                                        6,  8,  7,  -1, -1, -1, -1, -1, -1, -1};
constexpr int32_t kReplayAdventureRuleNumbers[ReplayListItem::kRuleCount] = {3,  -1, 1,  4,  5,  2,  0,  -1, -1, -1,
                                                                            -1, -1, -1, 9,  10, 11, 6,  8,  7,  -1};

// "mydata_replay_rule03", "broadcast_arcade_mode03", "mydata_replay_advrule03",
// "broadcast_adv_mode03" and the like, by the list and the mode.
constexpr const char* kReplayRuleKeys[2][2][12] = {
    {{"mydata_replay_rule00", "mydata_replay_rule01", "mydata_replay_rule02", "mydata_replay_rule03",
      "mydata_replay_rule04", "mydata_replay_rule05", "mydata_replay_rule06", "mydata_replay_rule07",
      "mydata_replay_rule08", "mydata_replay_rule09", "mydata_replay_rule10", "mydata_replay_rule11"},
     {"mydata_replay_advrule00", "mydata_replay_advrule01", "mydata_replay_advrule02", "mydata_replay_advrule03",
      "mydata_replay_advrule04", "mydata_replay_advrule05", "mydata_replay_advrule06", "mydata_replay_advrule07",
      "mydata_replay_advrule08", "mydata_replay_advrule09", "mydata_replay_advrule10", "mydata_replay_advrule11"}},
    {{"broadcast_arcade_mode00", "broadcast_arcade_mode01", "broadcast_arcade_mode02", "broadcast_arcade_mode03",
      "broadcast_arcade_mode04", "broadcast_arcade_mode05", "broadcast_arcade_mode06", "broadcast_arcade_mode07",
      "broadcast_arcade_mode08", "broadcast_arcade_mode09", "broadcast_arcade_mode10", "broadcast_arcade_mode11"},
     {"broadcast_adv_mode00", "broadcast_adv_mode01", "broadcast_adv_mode02", "broadcast_adv_mode03",
      "broadcast_adv_mode04", "broadcast_adv_mode05", "broadcast_adv_mode06", "broadcast_adv_mode07",
      "broadcast_adv_mode08", "broadcast_adv_mode09", "broadcast_adv_mode10", "broadcast_adv_mode11"}},
};

constexpr const char* kReplayTeamPoses[] = {"PRM_t1", "PRM_t2", "PRM_t3", "PRM_t4"};
constexpr const char* kReplayNoTeamPose = "PRM_t5";
constexpr uint32_t kReplayLastCharacter = 41;
constexpr uint64_t kReplayNameBytes = 128;
// The replay's version beside the pictures, in a layer of the screen's own scene.
constexpr std::string_view kReplayVersionLayer = "replay_ver";
constexpr const char* kReplayVersionText = "sysf_replay_ver";
constexpr const char* kReplayVersionKey = "replay_ver";
// The characters' pictures the thumbnails show, over the placeholders of the list's texture
// list (or, in a project with a single list, of that one).
constexpr const char* kReplayPicturePack = "tv";
constexpr const char* kReplayPictureList = "ui_int_thumbnail_img";
constexpr const char* kReplayPicturePlaceholder = "uiMIRVEK_dummy_kansyou_chr_img%02u";
// The controllers the panels' reference casts get on the screen's sprite: one range per part,
// above the ids the screens give their own layers.
constexpr uint16_t kReplayPanelId = 900;
constexpr uint16_t kReplayThumbnailIds = 910;
constexpr uint16_t kReplayTeamIconIds = 920;
constexpr uint16_t kReplayUserIds = 930;
constexpr uint16_t kReplayUserTeamIconIds = 940;

std::string ReplayFormat(const char* format, uint32_t value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A posed layer shows the first frame of the pose.
void ReplayPose(rk::ui::LayerController* layer, const std::string& pose) {
    if (layer != nullptr) (void)layer->ApplyAnimationAtFrame(pose, 0.0f);
}

// A layer whose every animation is a pose starts on its first one, and a pose applied over it
// is undone when that restored animation is evaluated again: such a layer plays the pose, so
// that it stays the one evaluated.
void ReplayHoldPose(rk::ui::LayerController* layer, const std::string& pose) {
    if (layer != nullptr) (void)layer->PlayAnimation(pose);
}

void ReplayPoseTeam(const rk::ui::LayerController* owner, uint16_t id, uint32_t team) {
    rk::ui::LayerController* icon = owner != nullptr ? owner->GetRefCastLayer("ref_teamicon", id) : nullptr;
    if (icon == nullptr) return;
    ReplayPose(icon, ReplayListItem::TeamPose(team));
    (void)icon->PlayAnimation("in");
}

rk::ui::LayerController* ReplayThumbnail(const rk::ui::LayerController* panel, uint32_t slot) {
    if (panel == nullptr) return nullptr;
    return panel->GetRefCastLayer(ReplayFormat("ref_thumbnail_%up", slot + 1), static_cast<uint16_t>(kReplayThumbnailIds + slot));
}

const char* ReplayUserPose(uint32_t count) {
    if (count >= 3) return "PRM_3.4user";
    return count == 2 ? "PRM_2user" : "PRM_1user";
}

// The picture faces inwards: the right-hand slots turn it round, keeping its other scales.
void ReplayMirrorPicture(const rk::ui::LayerController* thumbnail, bool mirrored) {
    Orvanite::Cast* picture = thumbnail->FindCastDeep("thumbnail_chara00");
    if (picture == nullptr) return;
    auto& transform = picture->GetTransform();
    transform.SetScale(mirrored ? -1.0f : 1.0f, transform.scale[1], transform.scale[2]);
}

// The screen's controller of its "replay_ver" layer, when it made one.
rk::ui::LayerController* ReplayVersionLayer(const rk::ui::LayerController* layer) {
    const rk::ui::GOCSprite* sprite = layer != nullptr ? layer->GetSprite() : nullptr;
    if (sprite == nullptr) return nullptr;
    for (rk::ui::LayerController* controller : sprite->GetControllers()) {
        if (controller != nullptr && controller->GetLayer() != nullptr &&
            controller->GetLayerHandle().GetLayerName() == kReplayVersionLayer) {
            return controller;
        }
    }
    return nullptr;
}

void ReplayShowVersion(const ReplayListItem& item, const rk::ui::LayerController* layer,
                       const rk::ui::GOCUIComposition* composition) {
    if (composition == nullptr || ReplayVersionLayer(layer) == nullptr) return;
    rk::ui::UITextElement* text = FindTextCast(composition, kReplayVersionLayer, kReplayVersionText);
    if (text == nullptr) return;
    std::string tier;
    std::string level;
    (void)Gumo::Replay::FormatLeagueClass(tier, level, item.GetLeagueClass());
    text->ClearVariables();
    text->SetVariable("replay_ver", tier);
    text->SetVariable("replay_ver_decimal", level);
    text->SetText(kReplayVersionKey);
}

// The slot's character over the slot's placeholder; without the pictures' pack or the picture
// the placeholder stays.
void ReplayShowPicture(const rk::ui::LayerController* thumbnail, uint32_t slot, const ReplayListItem::Player& player,
                       bool mirrored) {
    const rk::ui::GOCSprite* sprite = thumbnail->GetSprite();
    rk::ui::ProjectInstance* instance = sprite != nullptr ? sprite->GetProjectInstance() : nullptr;
    const rk::fnd::Packfile* pack = GetPackfileResource(kReplayPicturePack);
    if (instance == nullptr || pack == nullptr) return;
    const uint32_t character = player.character <= kReplayLastCharacter ? player.character : 0;
    const bool variant = mirrored && CharacterInfo::HasCharacterSkin(character);
    std::string key;
    if (!CharacterInfo::FormatCharacterImageKey(&key, character, player.skin, variant)) return;
    const auto* picture =
        static_cast<const rk::gfnd::ResTexture*>(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), key.c_str()));
    if (picture == nullptr) return;
    const std::string placeholder = ReplayFormat(kReplayPicturePlaceholder, slot + 1);
    if (!rk::ui::SetProjectTexture(picture, *instance, kReplayPictureList, placeholder)) {
        (void)rk::ui::SetProjectTexture(picture, *instance, "", placeholder);
    }
}

std::string ReplayNumberKey(const ReplayListItem::Player& player) {
    if (player.computer) return ReplayFormat("com_num%02u", player.computerLevel > 0 ? player.computerLevel - 1 : 0);
    return ReplayFormat("player_num%02u", player.playerNumber);
}

// What a slot's "user_name" shows: a text key (a number, a character's name) or the name itself.
struct ReplayUserText {
    std::string value;
    bool isKey = false;
};

ReplayUserText ReplayUserName(const ReplayListItem& item, const ReplayListItem::Player& player) {
    if (item.GetMode() == ReplayListItem::kNumberedMode) {
        if (player.computer) return {ReplayFormat("com_num0%u", player.computerLevel > 0 ? player.computerLevel - 1 : 0), true};
        return {ReplayFormat("player_num0%u", player.playerNumber), true};
    }
    if (player.name.empty()) {
        return {ReplayFormat("character_name%02u", player.character <= kReplayLastCharacter ? player.character : 0), true};
    }
    char utf8[kReplayNameBytes + 1] = {};
    (void)qel::ut::ConvertUtf16ToUtf8(utf8, player.name.c_str(), kReplayNameBytes);
    return {utf8, false};
}

}  // namespace

rk::ui::LayerController* ReplayListItem::GetThumbnailPanel(const rk::ui::LayerController* layer) {
    return layer != nullptr ? layer->GetRefCastLayer("ref_thumbnail_panel", kReplayPanelId) : nullptr;
}

void ReplayListItem::SetupThumbnail(const ReplayListItem& item, const rk::ui::LayerController* layer, const char* animation) {
    rk::ui::LayerController* panel = GetThumbnailPanel(layer);
    if (panel == nullptr) return;
    for (uint32_t s = 0; s < item.GetPlayerCount(); ++s) {
        if (rk::ui::LayerController* thumbnail = ReplayThumbnail(panel, s)) (void)thumbnail->PlayAnimation(animation);
    }
    if (rk::ui::LayerController* version = ReplayVersionLayer(layer)) (void)version->PlayAnimation(animation);
}

bool ReplayListItem::IsThumbnailInFinished(const rk::ui::LayerController* layer) {
    rk::ui::LayerController* panel = GetThumbnailPanel(layer);
    if (panel == nullptr || !panel->IsVisible()) return true;
    rk::ui::LayerController* first = ReplayThumbnail(panel, 0);
    if (first == nullptr || !first->IsVisible()) return true;
    return !first->IsCurrentAnimation("in") || first->IsAnimationEnd();
}

void ReplayListItem::SetupPanel(const ReplayListItem& item, const rk::ui::LayerController* layer,
                                const rk::ui::GOCUIComposition* composition) {
    rk::ui::LayerController* panel = GetThumbnailPanel(layer);
    if (panel == nullptr) return;
    const uint32_t count = item.GetPlayerCount();
    ReplayHoldPose(panel, ReplayFormat("PRM_%up", count));
    ReplayShowVersion(item, layer, composition);
    for (uint32_t s = 0; s < count; ++s) {
        rk::ui::LayerController* thumbnail = ReplayThumbnail(panel, s);
        if (thumbnail == nullptr) continue;
        const Player& player = item.SlotPlayer(s);
        const uint32_t shown = item.ShownNumber(s);
        ReplayPose(thumbnail, ReplayFormat("PRM_%up", shown + 1));
        ReplayPose(thumbnail, ReplayUserPose(count));
        if (composition != nullptr) {
            const std::string group = ReplayFormat("ref_thumbnail_%up", s + 1);
            SetCompositionTextKey(composition, group, ReplayFormat("sysf_playerNo.%u", shown + 1), ReplayNumberKey(player));
        }
        const bool mirrored = IsMirroredSlot(count, s);
        ReplayMirrorPicture(thumbnail, mirrored);
        ReplayShowPicture(thumbnail, s, player, mirrored);
        (void)thumbnail->SetCastCropIndex("thumbnail_chara00", 0, static_cast<int32_t>(s));
        ReplayPose(thumbnail, PlayStylePose(player.playStyle));
        ReplayPoseTeam(thumbnail, static_cast<uint16_t>(kReplayTeamIconIds + s), player.team);
    }
}

void ReplayListItem::SetupPlayers(const ReplayListItem& item, rk::ui::LayerController* layer,
                                  const rk::ui::GOCUIComposition* composition) {
    if (layer == nullptr) return;
    const uint32_t count = item.GetPlayerCount();
    ReplayPose(layer, ReplayFormat("PPM_%up", count));
    for (uint32_t s = 0; s < count; ++s) {
        const Player& player = item.SlotPlayer(s);
        const std::string group = ReplayFormat("ref_username_%up", s + 1);
        if (composition != nullptr) {
            const ReplayUserText name = ReplayUserName(item, player);
            if (name.isKey) {
                SetCompositionTextKeyWithVariableKey(composition, group, "sysf_user_name", "broadcast_user_name", "user_name",
                                                     name.value);
            } else {
                SetCompositionTextKeyWithVariable(composition, group, "sysf_user_name", "broadcast_user_name", "user_name",
                                                  name.value);
            }
        }
        rk::ui::LayerController* user = layer->GetRefCastLayer(group, static_cast<uint16_t>(kReplayUserIds + s));
        if (user == nullptr) continue;
        ReplayPose(user, ReplayFormat("PRM_p%u", item.ShownNumber(s) + 1));
        ReplayPoseTeam(user, static_cast<uint16_t>(kReplayUserTeamIconIds + s), player.team);
    }
}

uint32_t ReplayListItem::PlayerCountFromLayout(uint32_t layout) {
    switch (layout) {
        case 0: return 1;
        case 1:
        case 2: return 2;
        case 3: return 3;
        case 4: return 4;
        default: return 1;
    }
}

uint32_t ReplayListItem::ClampPlayerCount(uint32_t count) { return count >= 1 && count <= kMaxPlayers ? count : 1; }

bool ReplayListItem::IsMirroredSlot(uint32_t count, uint32_t slot) {
    switch (count) {
        case 2: return slot == 1;
        case 3: return slot == 1 || slot == 2;
        case 4: return slot == 2 || slot == 3;
        default: return false;
    }
}

const char* ReplayListItem::PlayStylePose(int32_t style) {
    if (style == -1) return "PRM_playerstyle_no";
    return style == 1 ? "PRM_playerstyle_klot" : "PRM_playerstyle_gumo";
}

const char* ReplayListItem::TeamPose(uint32_t team) { return team < 4 ? kReplayTeamPoses[team] : kReplayNoTeamPose; }

uint32_t ReplayListItem::EntryOfSlot(uint32_t slot) const {
    if (swapped_ && slot < 2) return 1 - slot;
    return slot;
}

uint32_t ReplayListItem::ShownNumber(uint32_t slot) const {
    return mode_ == kNumberedMode ? SlotPlayer(slot).playerNumber : slot;
}

uint32_t ReplayListItem::GetReplayPlayerCount(int32_t replayKind) {
    switch (replayKind) {
        case 0: return 1;
        case 1:
        case 5: return 2;
        case 2:
        case 3: return 4;
        default: return 0;
    }
}

int32_t ReplayListItem::GetReplayRuleGroup(int32_t rule) {
    if (rule == 0) return 0;
    if (rule >= 1 && rule <= 3) return 1;
    if (rule >= 4 && rule <= 7) return 2;
    if (rule >= 8 && rule <= 10) return 3;
    return -1;
}

const char* ReplayListItem::GetReplayTagKey(int32_t tag) { return tag >= 0 && tag < kTagCount ? kReplayTagKeys[tag] : nullptr; }

const char* ReplayListItem::GetBroadcastModeNameKey(int32_t mode, int32_t rule) {
    if (rule >= kReplayFirstEndlessRule && rule <= kReplayLastEndlessRule) return "BROADCAST_MODE_NAME_TOKOTON";
    return mode >= 0 && mode < kReplayModeCount ? kReplayModeKeys[mode] : kReplayNoKey;
}

const char* ReplayListItem::GetReplayRuleNameKey(int32_t mode, int32_t rule, bool broadcast) {
    if (rule < 0 || rule >= kRuleCount) return kReplayNoKey;
    const bool adventure = mode == kAdventureMode;
    const int32_t number = adventure ? kReplayAdventureRuleNumbers[rule] : kReplayOtherRuleNumbers[rule];
    return number < 0 ? kReplayNoKey : kReplayRuleKeys[broadcast ? 1 : 0][adventure ? 1 : 0][number];
}

}  // namespace app::ui
