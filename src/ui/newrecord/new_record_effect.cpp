#include "src/ui/newrecord/new_record_effect.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/mode/match_sound.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint8_t kUpdatePhase = 0x1;
constexpr const char* kBannerLayer = "newrecord";

const rk::game::GameObjectClass kNewRecordClass("NewRecordEffect", sizeof(NewRecordEffect), &NewRecordEffect::Create);

class NewRecordBanner final : public Gumo::Toko::EndlessBanner {
public:
    explicit NewRecordBanner(NewRecordEffect* effect) : handle_(effect) {}
    ~NewRecordBanner() override {
        if (rk::game::GameObject* object = handle_.Get()) object->Kill();
    }
    // A banner that went away holds nothing up.
    [[nodiscard]] bool IsLooping() const override {
        return !handle_.IsAlive() || static_cast<const NewRecordEffect*>(handle_.Get())->IsLooping();
    }

private:
    rk::game::GameObjectHandle handle_;
};

}  // namespace

NewRecordEffect::NewRecordEffect(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kUpdatePhase);
}

rk::game::GameObject* NewRecordEffect::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) NewRecordEffect(allocator);
}

const rk::game::GameObjectClass* NewRecordEffect::GetStaticClass() { return &kNewRecordClass; }

void NewRecordEffect::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    layer_ = layers::MakeLayer(sprite_, kProject, kBannerLayer, 0, true);
    if (rk::ui::GOCUIComposition* composition = layers::MakeComposition(this, sprite_)) composition->StartElements();
    layers::Play(layer_, "in");
    if (Gumo::IsMatchSoundEnabled()) (void)Gumo::PlaySe(kNewRecordSound, 0);
}

void NewRecordEffect::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (looping_ || !layers::IsEnded(layer_)) return;
    layers::Play(layer_, "loop");
    looping_ = true;
}

std::unique_ptr<Gumo::Toko::EndlessBanner> MakeNewRecordBanner(rk::game::GameManager* game) {
    if (game == nullptr) game = rk::game::GameManager::GetInstance();
    if (game == nullptr || rk::ui::GetProjectResource(NewRecordEffect::kProject) == nullptr) return nullptr;
    auto* effect = static_cast<NewRecordEffect*>(NewRecordEffect::Create(game->GetAllocator()));
    if (effect == nullptr) return nullptr;
    game->AddGameObject(effect);
    return std::make_unique<NewRecordBanner>(effect);
}

}  // namespace app::ui
