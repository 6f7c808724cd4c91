#include "src/ui/fieldlayout/field_layout_display.h"

#include <array>
#include <string>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/fieldlayout/field_layout_rules.h"
#include "src/ui/fieldlayout/split_field_layout_view.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/fieldlayout/ui_field_layout_bigbang.h"
#include "src/ui/fieldlayout/ui_field_layout_classic.h"
#include "src/ui/fieldlayout/ui_field_layout_mix.h"
#include "src/ui/fieldlayout/ui_field_layout_swap.h"
#include "src/ui/fieldlayout/ui_field_layout_tokoton.h"

namespace app::ui::fieldlayout {
namespace {

// A scene of a layout's project, the sprite its layers are addressed by and its draw priority.
struct SceneOfSprite {
    const char* scene;
    uint32_t sprite;
    uint8_t priority;
};

// A layout's project: its name and its scenes.
template <size_t N>
struct LayoutProject {
    const char* project;
    std::array<SceneOfSprite, N> scenes;
};
using ClassicProject = LayoutProject<3>;

constexpr ClassicProject kClassic2P = {"layout_classic_2p",
                                       {{
                                           {"layout_classic_2p", UIFieldLayoutClassic::kSpriteMain, 45},
                                           {"layout_classic_2p_next", UIFieldLayoutClassic::kSpriteNext, 24},
                                           {"layout_classic_2p_user", UIFieldLayoutClassic::kSpriteUser, 57},
                                       }}};
constexpr ClassicProject kAbilityDuel2P = {"layout_ability_duel_2p",
                                          {{
                                              {"layout_ability_duel_2p", UIFieldLayoutClassic::kSpriteMain, 45},
                                              {"layout_ability_duel_2p_next", UIFieldLayoutClassic::kSpriteNext, 24},
                                              {"layout_ability_duel_2p_user", UIFieldLayoutClassic::kSpriteUser, 57},
                                          }}};
constexpr ClassicProject kBigbang2P = {"layout_bigbang_2p",
                                       {{
                                           {"layout_bigbang_2p", UIFieldLayoutBigbang::kSpriteMain, 45},
                                           {"layout_bigbang_2p_next", UIFieldLayoutBigbang::kSpriteNext, 24},
                                           {"layout_bigbang_2p_user", UIFieldLayoutBigbang::kSpriteUser, 57},
                                       }}};
constexpr LayoutProject<4> kMix2P = {"layout_mix_2p",
                                     {{
                                         {"layout_mix_2p", UIFieldLayoutMix::kSpriteMain, 45},
                                         {"layout_mix_2p_next", UIFieldLayoutMix::kSpriteNext, 24},
                                         {"layout_mix_2p_cover", UIFieldLayoutMix::kSpriteCover, 52},
                                         {"layout_mix_2p_user", UIFieldLayoutMix::kSpriteUser, 57},
                                     }}};
constexpr ClassicProject kParty2P = {"layout_party_2p",
                                     {{
                                         {"layout_party_2p", UIFieldLayoutClassic::kSpriteMain, 45},
                                         {"layout_party_2p_next", UIFieldLayoutClassic::kSpriteNext, 24},
                                         {"layout_party_2p_user", UIFieldLayoutClassic::kSpriteUser, 57},
                                     }}};

// The frames and the grid cells share a sprite: the cells take the ids after the frames'.
constexpr ClassicProject kClassic4P = {"layout_classic_4p",
                                       {{
                                           {"layout_classic_4p", UIFieldLayoutClassic4p::kSpriteFrames, 45},
                                           {"layout_classic_4p_grid", UIFieldLayoutClassic4p::kSpriteFrames, 45},
                                           {"layout_classic_4p_user", UIFieldLayoutClassic4p::kSpriteUser, 57},
                                       }}};
constexpr ClassicProject kParty4P = {"layout_party_4p",
                                     {{
                                         {"layout_party_4p", UIFieldLayoutClassic4p::kSpriteFrames, 45},
                                         {"layout_party_4p_grid", UIFieldLayoutClassic4p::kSpriteFrames, 45},
                                         {"layout_party_4p_user", UIFieldLayoutClassic4p::kSpriteUser, 57},
                                     }}};
constexpr ClassicProject kMix4P = {"layout_mix_4p",
                                   {{
                                       {"layout_mix_4p", UIFieldLayoutClassic4p::kSpriteFrames, 45},
                                       {"layout_mix_4p_grid", UIFieldLayoutClassic4p::kSpriteFrames, 45},
                                       {"layout_mix_4p_user", UIFieldLayoutClassic4p::kSpriteUser, 57},
                                   }}};
constexpr ClassicProject kBigbang4P = {"layout_bigbang_4p",
                                       {{
                                           {"layout_bigbang_4p", UIFieldLayoutBigbang4p::kSpriteFrames, 34},
                                           {"layout_bigbang_grid", UIFieldLayoutBigbang4p::kSpriteGrid, 36},
                                           {"layout_bigbang_4p_user", UIFieldLayoutBigbang4p::kSpriteUser, 57},
                                       }}};
// The endless kinds of three or four players draw on the party project in three sprites.
constexpr ClassicProject kTokoton4P = {"layout_party_4p",
                                       {{
                                           {"layout_party_4p", UIFieldLayoutTokoton4p::kSpriteFrames, 34},
                                           {"layout_party_4p_grid", UIFieldLayoutTokoton4p::kSpriteGrid, 36},
                                           {"layout_party_4p_user", UIFieldLayoutTokoton4p::kSpriteUser, 57},
                                       }}};
// The swap layouts: the plates' sprite comes first in the layouts' numbering but its scene is
// made last, as the plates are drawn by the UI manager.
constexpr LayoutProject<5> kSwap2P = {"layout_swap_2p",
                                      {{
                                          {"layout_swap_2p_gumo", UIFieldLayoutSwap::kSpriteBlob, 45},
                                          {"layout_swap_2p_klot", UIFieldLayoutSwap::kSpriteKlotan, 45},
                                          {"layout_swap_2p_gumo_next", UIFieldLayoutSwap::kSpriteBlobNext, 24},
                                          {"layout_swap_2p_klot_next", UIFieldLayoutSwap::kSpriteKlotanNext, 24},
                                          {"layout_swap_2p", UIFieldLayoutSwap::kSpriteUser, 57},
                                      }}};
// The grid is played twice, once for each side's cells.
constexpr LayoutProject<4> kSwap4P = {"layout_swap_4p",
                                      {{
                                          {"layout_swap_4p", UIFieldLayoutSwap4p::kSpriteFrames, 38},
                                          {"layout_swap_4p_grid", UIFieldLayoutSwap4p::kSpriteBlobGrid, 45},
                                          {"layout_swap_4p_grid", UIFieldLayoutSwap4p::kSpriteKlotanGrid, 45},
                                          {"layout_swap_4p_user", UIFieldLayoutSwap4p::kSpriteUser, 57},
                                      }}};
constexpr std::array<uint32_t, 3> kNoIdOffsets = {0, 0, 0};
constexpr std::array<uint32_t, 3> k4PIdOffsets = {0, UIFieldLayoutClassic4p::kGridIdOffset, 0};
constexpr const char* kSeatLayers[UIFieldLayoutClassic4p::kSeats] = {"1p", "2p", "3p", "4p"};
constexpr const char* kNameElement = "sysf_user_name";
constexpr uint32_t kPlateKind = 14;

// Whether a layout class can run its start again on its scenes rewound (see StartAgain).
template <typename Layout>
constexpr bool StartsAgainInPlace() {
    if constexpr (requires { Layout::kStartsAgainInPlace; }) {
        return Layout::kStartsAgainInPlace;
    } else {
        return false;
    }
}

// A layout of the classic family over its view: the rules' layout answers the messages and
// runs every frame; the view's scenes draw it. It starts once its plates can be drawn (their
// object is taken into the game after the game's step); what the scene tells it before is
// kept for the start, except the scores, which are 0 until then.
template <typename Layout>
class ClassicFieldLayout final : public Gumo::P2P::MatchFieldLayout {
public:
    ClassicFieldLayout(uint32_t playerCount, bool namesBySeat)
        : layout_(&view_, playerCount), playerCount_(playerCount), namesBySeat_(namesBySeat) {}

    SplitFieldLayoutView& GetView() { return view_; }
    Layout& GetLayout() { return layout_; }
    // Starts at once when it can; else at the first frame that can.
    void TryStart() {
        if (started_ || !view_.IsPlateReady()) return;
        started_ = true;
        layout_.OnAddedToWorld();
        WritePlayerNames();
        if (holdSet_) layout_.OnUpdateHold(holdEnabled_, holdPlayer_);
    }
    [[nodiscard]] bool IsStarted() const { return started_; }

    void Update() override {
        TryStart();
        if (started_) layout_.Update();
    }
    // The scenes back at their first frames and the start run again: what a layout made now
    // shows, with nothing made.
    bool StartAgain() override {
        if constexpr (StartsAgainInPlace<Layout>()) {
            if (!started_ || !layout_.CanStartAgain()) return false;
            view_.RewindScenes();
            layout_.StartAgain();
            WritePlayerNames();
            return true;
        } else {
            return false;
        }
    }
    // Whether a player's hold is in use; a negative player means every player.
    void SetHoldEnabled(bool enabled, int32_t player) {
        holdSet_ = true;
        holdEnabled_ = enabled;
        holdPlayer_ = player;
        if (started_) layout_.OnUpdateHold(enabled, player);
    }
    void OnMessage(const Gumo::MatchMessage& message) override {
        if (message.id == app::ui::fieldlayout::MsgFieldLayoutUpdateHold::kId) {
            const auto hold = app::ui::fieldlayout::MsgFieldLayoutUpdateHold::Unpack(message);
            SetHoldEnabled(hold.holdEnabled != 0, hold.player);
            return;
        }
        if (!started_) return;
        if constexpr (requires(Layout& l) { l.OnMessage(message); }) layout_.OnMessage(message);
        if (message.id == app::game::MsgIngameUpdateScore::kId) {
            const auto score = app::game::MsgIngameUpdateScore::Unpack(message);
            layout_.OnUpdateScore(score.player, score.score);
        } else if (message.id == app::game::MsgIngameUpdateFomula::kId) {
            const auto formula = app::game::MsgIngameUpdateFomula::Unpack(message);
            layout_.OnUpdateFormula(formula.player, formula.base, formula.magnification);
        }
    }

private:
    void WritePlayerNames();

    SplitFieldLayoutView view_;
    Layout layout_;
    uint32_t playerCount_;
    bool namesBySeat_;
    // The name keys on the plates: a game that starts again leaves a plate whose name is
    // already written as it is.
    std::array<std::string, UIFieldLayoutClassic4p::kSeats> namesWritten_;
    std::array<bool, UIFieldLayoutClassic4p::kSeats> nameWritten_{};
    bool started_ = false;
    bool holdSet_ = false;
    bool holdEnabled_ = true;
    int32_t holdPlayer_ = -1;
};

constexpr int32_t kPlateScene = -2;

// The scenes of a project in the order given, the last one (the plates) drawn by the UI manager
// when it can be, else as a legacy scene like the others; false when one is missing.
template <size_t N>
bool AddScenes(SplitFieldLayoutView& view, TaskBase* owner, rk::game::GameManager* game, const char* project,
               const std::array<SceneOfSprite, N>& scenes, std::array<int32_t, N>* indices) {
    for (size_t i = 0; i < N; ++i) {
        const SceneOfSprite& scene = scenes[i];
        if (i + 1 == N && view.MakePlateSprite(scene.sprite, game, project, scene.scene, scene.priority)) {
            (*indices)[i] = kPlateScene;
            continue;
        }
        (*indices)[i] = view.GetLegacy().AddScene(owner, game, project, scene.scene, scene.priority);
        if ((*indices)[i] < 0) return false;
    }
    return true;
}

void AddLayer(SplitFieldLayoutView& view, uint32_t sprite, uint32_t id, int32_t scene, const char* layer) {
    if (scene == kPlateScene) {
        view.AddPlateLayer(id, layer);
    } else {
        static_cast<void>(view.GetLegacy().AddLayer(sprite, id, scene, layer));
    }
}

// Each player's name on the plate of its side (two players) or seat (four).
template <typename Layout>
void ClassicFieldLayout<Layout>::WritePlayerNames() {
    for (uint32_t p = 0; p < playerCount_ && p < UIFieldLayoutClassic4p::kSeats; ++p) {
        const char* group = namesBySeat_ ? kSeatLayers[p] : ClassicLayerName(ClassicLayerId(kPlateKind, GetPlayerPosition(p)));
        std::string key = MatchPlayerLabelKey(p);
        if (group == nullptr || (nameWritten_[p] && key == namesWritten_[p])) continue;
        view_.SetPlateTextKey(group, kNameElement, key);
        namesWritten_[p] = std::move(key);
        nameWritten_[p] = true;
    }
}

// The name of a layer (sprite, id) of a two-player layout's scheme; null for none.
using LayerNameOf = const char* (*)(uint32_t sprite, uint32_t id);

const char* ClassicLayerOf(uint32_t sprite, uint32_t id) {
    return ClassicLayerSprite(id) == sprite ? ClassicLayerName(id) : nullptr;
}

const char* BigbangLayerOf(uint32_t sprite, uint32_t id) {
    return BigbangLayerSprite(id) == sprite ? BigbangLayerName(id) : nullptr;
}

// A two-player layout: every layer its scheme names, in the scene of the layer's sprite.
template <typename Layout, size_t N>
std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeTwoPlayer(TaskBase* owner, rk::game::GameManager* game,
                                                           uint32_t playerCount, const LayoutProject<N>& project,
                                                           LayerNameOf layerName = &ClassicLayerOf,
                                                           void (*prepare)(Layout&) = nullptr) {
    auto layout = std::make_unique<ClassicFieldLayout<Layout>>(playerCount, false);
    SplitFieldLayoutView& view = layout->GetView();
    std::array<int32_t, N> scenes{};
    if (!AddScenes(view, owner, game, project.project, project.scenes, &scenes)) return nullptr;
    for (size_t s = 0; s < N; ++s) {
        const uint32_t sprite = project.scenes[s].sprite;
        for (uint32_t id = 0; id < LegacyFieldLayoutView::kMaxLayers; ++id) {
            if (const char* name = layerName(sprite, id)) AddLayer(view, sprite, id, scenes[s], name);
        }
    }
    if (prepare != nullptr) prepare(layout->GetLayout());
    layout->TryStart();
    return layout;
}

// The skill battle's layout reads the display parameters the match scene keeps.
void GiveSceneUiParam(UIFieldLayoutAbilityDuel& layout) {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    layout.SetUiParam(scene != nullptr ? scene->GetAbilityUiParam() : nullptr);
}

// The four-player layouts: a layer per seat in each scene.
template <typename Layout>
std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeClassic4P(TaskBase* owner, rk::game::GameManager* game,
                                                           uint32_t playerCount, const ClassicProject& project,
                                                           const std::array<uint32_t, 3>& idOffsets = k4PIdOffsets) {
    auto layout = std::make_unique<ClassicFieldLayout<Layout>>(playerCount, true);
    SplitFieldLayoutView& view = layout->GetView();
    std::array<int32_t, 3> scenes{};
    if (!AddScenes(view, owner, game, project.project, project.scenes, &scenes)) return nullptr;
    for (size_t s = 0; s < project.scenes.size(); ++s) {
        for (uint32_t seat = 0; seat < UIFieldLayoutClassic4p::kSeats; ++seat) {
            AddLayer(view, project.scenes[s].sprite, seat + idOffsets[s], scenes[s], kSeatLayers[seat]);
        }
    }
    layout->TryStart();
    return layout;
}

// The four-player swap layout: a layer per seat in each of its four scenes.
std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeSwap4P(TaskBase* owner, rk::game::GameManager* game,
                                                        uint32_t playerCount) {
    auto layout = std::make_unique<ClassicFieldLayout<UIFieldLayoutSwap4p>>(playerCount, true);
    SplitFieldLayoutView& view = layout->GetView();
    std::array<int32_t, 4> scenes{};
    if (!AddScenes(view, owner, game, kSwap4P.project, kSwap4P.scenes, &scenes)) return nullptr;
    for (size_t s = 0; s < kSwap4P.scenes.size(); ++s) {
        for (uint32_t seat = 0; seat < UIFieldLayoutSwap4p::kSeats; ++seat) {
            AddLayer(view, kSwap4P.scenes[s].sprite, seat, scenes[s], kSeatLayers[seat]);
        }
    }
    layout->TryStart();
    return layout;
}

}  // namespace

std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeFieldLayout(TaskBase* owner, rk::game::GameManager* game,
                                                             uint32_t gameKind, uint32_t playerCount) {
    switch (ChooseFieldLayout(gameKind, playerCount)) {
        case FieldLayoutClass::kClassic:
            return MakeTwoPlayer<UIFieldLayoutClassic>(owner, game, playerCount, kClassic2P);
        case FieldLayoutClass::kParty:
            return MakeTwoPlayer<UIFieldLayoutClassic>(owner, game, playerCount, kParty2P);
        case FieldLayoutClass::kAbilityDuel:
            return MakeTwoPlayer<UIFieldLayoutAbilityDuel>(owner, game, playerCount, kAbilityDuel2P, &ClassicLayerOf,
                                                           &GiveSceneUiParam);
        case FieldLayoutClass::kBigbang:
            return MakeTwoPlayer<UIFieldLayoutBigbang>(owner, game, playerCount, kBigbang2P, &BigbangLayerOf);
        case FieldLayoutClass::kMix:
            return MakeTwoPlayer<UIFieldLayoutMix>(owner, game, playerCount, kMix2P, &UIFieldLayoutMix::LayerName);
        case FieldLayoutClass::kSwap:
            return MakeTwoPlayer<UIFieldLayoutSwap>(owner, game, playerCount, kSwap2P, &UIFieldLayoutSwap::LayerName);
        case FieldLayoutClass::kSwap4p:
            return MakeSwap4P(owner, game, playerCount);
        case FieldLayoutClass::kTokoton:
            return MakeTwoPlayer<UIFieldLayoutTokoton>(owner, game, playerCount, kClassic2P);
        case FieldLayoutClass::kClassic4p:
            return MakeClassic4P<UIFieldLayoutClassic4p>(owner, game, playerCount, kClassic4P);
        case FieldLayoutClass::kParty4p:
            return MakeClassic4P<UIFieldLayoutClassic4p>(owner, game, playerCount, kParty4P);
        case FieldLayoutClass::kBigbang4p:
            return MakeClassic4P<UIFieldLayoutBigbang4p>(owner, game, playerCount, kBigbang4P, kNoIdOffsets);
        case FieldLayoutClass::kTokoton4p:
            return MakeClassic4P<UIFieldLayoutTokoton4p>(owner, game, playerCount, kTokoton4P, kNoIdOffsets);
        case FieldLayoutClass::kMix4p:
            return MakeClassic4P<UIFieldLayoutMix4p>(owner, game, playerCount, kMix4P);
        default:
            return nullptr;
    }
}

void AddFieldLayouts(Gumo::P2P::MatchPartMakers& makers) { makers.fieldLayout = &MakeFieldLayout; }

}  // namespace app::ui::fieldlayout
