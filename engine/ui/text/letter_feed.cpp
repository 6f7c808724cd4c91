#include "engine/ui/text/letter_feed.h"

#include <algorithm>
#include <utility>

#include "engine/text/text_layout_object.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/transform.h"

namespace rk::ui {

namespace {

using font::LayoutCharacter;

// While a letter animates a character: the character is held unfinished and its quad and
// alpha are the letter's; the feed's own fade no longer sets its alpha.
constexpr uint8_t kLetterTakes = LayoutCharacter::kHold | LayoutCharacter::kHookCorners | LayoutCharacter::kHookAlpha;

std::array<float, 2> Centre(const std::array<font::QuadPoint, 4>& corners) {
    return {(corners[0].x + corners[3].x) * 0.5f, (corners[0].y + corners[3].y) * 0.5f};
}

// The pivot's offset of a cast, by its pivot kind, for placing a letter's overlay.
std::array<float, 2> PivotOffset(const Orvanite::Cast& cast) {
    const float w = cast.GetWidth();
    const float h = cast.GetHeight();
    static constexpr float kX[9] = {0.0f, -0.5f, -1.0f, 0.0f, -0.5f, -1.0f, 0.0f, -0.5f, -1.0f};
    static constexpr float kY[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};
    const uint32_t kind = cast.GetPivotType();
    if (kind < 9) return {kX[kind] * w, kY[kind] * h};
    if (kind == 9) {
        const std::array<float, 2> point = cast.GetPivotPoint();
        return {-point[0], -point[1]};
    }
    return {0.0f, 0.0f};
}

void TakeCharacter(LayoutCharacter& character) {
    character.AddFlags(kLetterTakes);
    character.ClearFlags(LayoutCharacter::kAlphaFollows);
    for (const auto& child : character.GetChildren()) TakeCharacter(*child);
}

void ReleaseCharacter(LayoutCharacter& character) {
    character.ClearFlags(LayoutCharacter::kHold);
    for (const auto& child : character.GetChildren()) ReleaseCharacter(*child);
}

// Each corner, relative to the centre, scaled, turned and moved by the letter's transform.
void MoveCharacter(LayoutCharacter& character, const std::array<float, 2>& centre, const Orvanite::Transform& letter,
                   uint8_t alpha, float rasterScale) {
    float sine = 0.0f;
    float cosine = 1.0f;
    Orvanite::SinCos(static_cast<float>(letter.rotation[2]) * Orvanite::kUnitsToRadians, &sine, &cosine);
    std::array<font::QuadPoint, 4> moved = character.GetCorners();
    for (font::QuadPoint& point : moved) {
        const float x = (point.x - centre[0]) * letter.scale[0];
        const float y = (point.y - centre[1]) * letter.scale[1];
        point.x = centre[0] + x * cosine - y * sine + letter.position[0] * rasterScale;
        point.y = centre[1] + x * sine + y * cosine + letter.position[1] * rasterScale;
    }
    character.SetAnimatedCorners(moved);
    character.SetCurrentAlpha(static_cast<uint8_t>(character.GetAlpha() * alpha / 255));
    for (const auto& child : character.GetChildren()) MoveCharacter(*child, centre, letter, alpha, rasterScale);
}

}  // namespace

// --- Letter ------------------------------------------------------------------------------------

LetterInstance::LetterInstance(std::shared_ptr<Orvanite::Layer> copy, std::string_view letterCast)
    : copy_(std::move(copy)), letter_(copy_->FindCast(letterCast)) {
    copy_->SetHidden(true);
}

LetterInstance::~LetterInstance() { Stop(); }

void LetterInstance::Start(std::shared_ptr<font::LayoutCharacter> character, const std::array<float, 2>& position,
                           const std::string& overlayCast, const std::string& animation, float rasterScale) {
    character_ = std::move(character);
    rasterScale_ = rasterScale;
    TakeCharacter(*character_);
    (void)copy_->SetAnimation(animation);
    copy_->SetPaused(false);
    copy_->SetHidden(false);
    // Only the letter cast's transform is wanted, not its picture.
    letter_->SetHidden(true);
    if (Orvanite::Cast* overlay = copy_->FindCast(overlayCast)) {
        Orvanite::Transform& transform = overlay->GetTransform();
        transform.SetPosition(position[0], position[1], transform.position[2]);
    }
    copy_->Update(0.0f);
}

void LetterInstance::Apply() {
    if (character_ == nullptr) return;
    const Orvanite::Transform& transform = letter_->GetTransform();
    MoveCharacter(*character_, Centre(character_->GetCorners()), transform, static_cast<uint8_t>(transform.color >> 24),
                  rasterScale_);
    if (HasEnded()) ReleaseCharacter(*character_);
}

bool LetterInstance::HasEnded() const { return copy_->HasEnded(); }

void LetterInstance::Stop() {
    if (character_ != nullptr) ReleaseCharacter(*character_);
    character_.reset();
    copy_->SetHidden(true);
}

void LetterInstance::SetPaused(bool paused) { copy_->SetPaused(paused); }

// --- Pool --------------------------------------------------------------------------------------

LetterPool::LetterPool(std::shared_ptr<Orvanite::Layer> layout, std::string letterCast)
    : template_(std::move(layout)), letterCast_(std::move(letterCast)) {
    template_->SetHidden(true);
    for (uint32_t i = 0; i < kInitialLetters; ++i) letters_.push_back({false, MakeLetter()});
}

LetterPool::~LetterPool() {
    Orvanite::Scene* scene = template_->GetScene();
    for (Slot& slot : letters_) {
        if (scene != nullptr) scene->RemoveLayer(slot.letter->GetCopy().get());
    }
}

std::unique_ptr<LetterInstance> LetterPool::MakeLetter() {
    std::shared_ptr<Orvanite::Layer> copy = template_->Clone();
    if (Orvanite::Scene* scene = template_->GetScene()) scene->AddLayer(copy);
    return std::make_unique<LetterInstance>(std::move(copy), letterCast_);
}

LetterInstance* LetterPool::Acquire() {
    for (Slot& slot : letters_) {
        if (!slot.inUse) {
            slot.inUse = true;
            return slot.letter.get();
        }
    }
    letters_.push_back({true, MakeLetter()});
    return letters_.back().letter.get();
}

void LetterPool::Release(const LetterInstance* letter) {
    for (Slot& slot : letters_) {
        if (slot.letter.get() == letter) slot.inUse = false;
    }
}

// --- Feed --------------------------------------------------------------------------------------

LetterFeed::~LetterFeed() {
    Clear();
    if (layout_ != nullptr) layout_->GetCharacterList().RemoveListener(this);
}

void LetterFeed::Setup(const LetterFeedSettings& settings) {
    Clear();
    pool_.reset();
    cast_ = settings.cast;
    animation_ = settings.animationName;
    letterCast_ = settings.letterCastName;
    overlayCast_ = settings.overlayCastName;
    if (cast_ == nullptr || settings.sceneName.empty() || settings.layerName.empty()) return;
    Orvanite::Scene* own = cast_->GetLayer() != nullptr ? cast_->GetLayer()->GetScene() : nullptr;
    Orvanite::Scene* scene = own != nullptr ? own->GetProject()->FindScene(settings.sceneName) : nullptr;
    if (scene == nullptr) return;
    for (const auto& layer : scene->GetLayers()) {
        if (layer->GetName() == settings.layerName && layer->FindCast(letterCast_) != nullptr) {
            pool_ = std::make_unique<LetterPool>(layer, letterCast_);
            return;
        }
    }
}

void LetterFeed::Attach(font::TextLayoutObject* layout, const std::array<float, 2>& areaOffset, float rasterScale) {
    areaOffset_ = areaOffset;
    rasterScale_ = rasterScale > 0.0f ? rasterScale : 1.0f;
    if (layout_ == layout) return;
    Clear();
    if (layout_ != nullptr) layout_->GetCharacterList().RemoveListener(this);
    layout_ = layout;
    if (layout_ != nullptr) layout_->GetCharacterList().AddListener(this);
}

void LetterFeed::OnCharacterShown(void* owner, uint32_t index) {
    (void)owner;
    if (layout_ == nullptr) return;
    if (std::shared_ptr<LayoutCharacter> character = layout_->GetCharacterList().ShareChar(index)) OnLetter(character);
}

void LetterFeed::OnLetter(const std::shared_ptr<LayoutCharacter>& character) {
    if (pool_ == nullptr) {
        // Without a template the letter simply appears.
        character->SetAnimatedCorners(character->GetCorners());
        character->SetCurrentAlpha(character->GetAlpha());
        return;
    }
    LetterInstance* letter = pool_->Acquire();
    const std::array<float, 2> pivot = PivotOffset(*cast_);
    const std::array<float, 2> centre = Centre(character->GetCorners());
    // This runtime's 2D space runs downward, as the text's does: both offsets add.
    const std::array<float, 2> position = {pivot[0] + areaOffset_[0] + centre[0] / rasterScale_,
                                           pivot[1] + areaOffset_[1] + centre[1] / rasterScale_};
    letter->Start(character, position, overlayCast_, animation_, rasterScale_);
    active_.push_back(letter);
}

void LetterFeed::Update() {
    for (LetterInstance* letter : active_) letter->Apply();
    for (size_t i = 0; i < active_.size();) {
        LetterInstance* letter = active_[i];
        if (!letter->HasEnded()) {
            ++i;
            continue;
        }
        letter->Stop();
        active_[i] = active_.back();
        active_.pop_back();
        pool_->Release(letter);
    }
}

void LetterFeed::Clear() {
    for (LetterInstance* letter : active_) {
        letter->Stop();
        if (pool_ != nullptr) pool_->Release(letter);
    }
    active_.clear();
}

void LetterFeed::PauseLetters() {
    for (LetterInstance* letter : active_) letter->SetPaused(true);
}

void LetterFeed::ResumeLetters() {
    for (LetterInstance* letter : active_) letter->SetPaused(false);
}

}  // namespace rk::ui
