#include "src/ui/fieldlayout/field_layout_display.h"

#include <array>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/fieldlayout/field_layout_rules.h"
#include "src/ui/fieldlayout/legacy_field_layout_view.h"
#include "src/ui/fieldlayout/ui_field_layout_classic.h"

namespace app::ui::fieldlayout {
namespace {

// A scene of a layout's project, the sprite its layers are addressed by and its draw priority.
struct SceneOfSprite {
    const char* scene;
    uint32_t sprite;
    uint8_t priority;
};

constexpr const char* kClassic2PProject = "layout_classic_2p";
constexpr std::array<SceneOfSprite, 3> kClassic2PScenes = {{
    {"layout_classic_2p", UIFieldLayoutClassic::kSpriteMain, 45},
    {"layout_classic_2p_next", UIFieldLayoutClassic::kSpriteNext, 24},
    {"layout_classic_2p_user", UIFieldLayoutClassic::kSpriteUser, 57},
}};

constexpr const char* kClassic4PProject = "layout_classic_4p";
// The frames and the grid cells share a sprite: the cells take the ids after the frames'.
constexpr std::array<SceneOfSprite, 3> kClassic4PScenes = {{
    {"layout_classic_4p", UIFieldLayoutClassic4p::kSpriteFrames, 45},
    {"layout_classic_4p_grid", UIFieldLayoutClassic4p::kSpriteFrames, 45},
    {"layout_classic_4p_user", UIFieldLayoutClassic4p::kSpriteUser, 57},
}};
constexpr std::array<uint32_t, 3> kClassic4PIdOffsets = {0, UIFieldLayoutClassic4p::kGridIdOffset, 0};
constexpr const char* kSeatLayers[UIFieldLayoutClassic4p::kSeats] = {"1p", "2p", "3p", "4p"};

// A layout of the classic family over its view: the rules' layout answers the messages and
// runs every frame; the view's scenes draw it.
template <typename Layout>
class ClassicFieldLayout final : public Gumo::P2P::MatchFieldLayout {
public:
    explicit ClassicFieldLayout(uint32_t playerCount) : layout_(&view_, playerCount) {}

    LegacyFieldLayoutView& GetView() { return view_; }
    void Start() { layout_.OnAddedToWorld(); }

    void Update() override { layout_.Update(); }
    void SetHoldEnabled(bool enabled, int32_t player) override { layout_.OnUpdateHold(enabled, player); }
    void OnMessage(const Gumo::MatchMessage& message) override {
        if (message.id == Gumo::kMsgIngameUpdateScore) {
            layout_.OnUpdateScore(message.payload[0], message.payload[1]);
        } else if (message.id == Gumo::kMsgIngameUpdateFomula) {
            layout_.OnUpdateFormula(message.payload[0], message.payload[1], message.payload[2]);
        }
    }

private:
    LegacyFieldLayoutView view_;
    Layout layout_;
};

// The scenes of a project in the order given; false when one is missing.
template <size_t N>
bool AddScenes(LegacyFieldLayoutView& view, TaskBase* owner, rk::game::GameManager* game, const char* project,
               const std::array<SceneOfSprite, N>& scenes, std::array<int32_t, N>* indices) {
    for (size_t i = 0; i < N; ++i) {
        (*indices)[i] = view.AddScene(owner, game, project, scenes[i].scene, scenes[i].priority);
        if ((*indices)[i] < 0) return false;
    }
    return true;
}

std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeClassic2P(TaskBase* owner, rk::game::GameManager* game,
                                                           uint32_t playerCount) {
    auto layout = std::make_unique<ClassicFieldLayout<UIFieldLayoutClassic>>(playerCount);
    LegacyFieldLayoutView& view = layout->GetView();
    std::array<int32_t, kClassic2PScenes.size()> scenes{};
    if (!AddScenes(view, owner, game, kClassic2PProject, kClassic2PScenes, &scenes)) return nullptr;
    for (uint32_t id = 0; id < kClassicLayerKinds; ++id) {
        const uint32_t sprite = ClassicLayerSprite(id);
        for (size_t s = 0; s < kClassic2PScenes.size(); ++s) {
            if (kClassic2PScenes[s].sprite == sprite) static_cast<void>(view.AddLayer(sprite, id, scenes[s], ClassicLayerName(id)));
        }
    }
    layout->Start();
    return layout;
}

std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeClassic4P(TaskBase* owner, rk::game::GameManager* game,
                                                           uint32_t playerCount) {
    auto layout = std::make_unique<ClassicFieldLayout<UIFieldLayoutClassic4p>>(playerCount);
    LegacyFieldLayoutView& view = layout->GetView();
    std::array<int32_t, kClassic4PScenes.size()> scenes{};
    if (!AddScenes(view, owner, game, kClassic4PProject, kClassic4PScenes, &scenes)) return nullptr;
    for (size_t s = 0; s < kClassic4PScenes.size(); ++s) {
        for (uint32_t seat = 0; seat < UIFieldLayoutClassic4p::kSeats; ++seat) {
            static_cast<void>(view.AddLayer(kClassic4PScenes[s].sprite, seat + kClassic4PIdOffsets[s], scenes[s], kSeatLayers[seat]));
        }
    }
    layout->Start();
    return layout;
}

}  // namespace

std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeFieldLayout(TaskBase* owner, rk::game::GameManager* game,
                                                             uint32_t gameKind, uint32_t playerCount) {
    switch (ChooseFieldLayout(gameKind, playerCount)) {
        case FieldLayoutClass::kClassic:
            return MakeClassic2P(owner, game, playerCount);
        case FieldLayoutClass::kClassic4p:
            return MakeClassic4P(owner, game, playerCount);
        default:
            return nullptr;
    }
}

void AddFieldLayouts(Gumo::P2P::MatchPartMakers& makers) { makers.fieldLayout = &MakeFieldLayout; }

}  // namespace app::ui::fieldlayout
