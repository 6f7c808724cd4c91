#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/component/goc_animation_single.h"

namespace rk::fnd {
class Packfile;
class RflTypeRecord;
}  // namespace rk::fnd

namespace rk::anim {

class ClipLayer;
class GOCAnimationSimple;
class ResAnimationPxd;

// One clip of a simple animation component's list.
struct SimpleClip {
    static constexpr size_t kNameSize = 64;
    static constexpr uint8_t kPlayOnce = 0;
    static constexpr uint8_t kLoop = 1;

    uint8_t kind = kPlayOnce;
    float speed = 1.0f;
    std::array<char, kNameSize> name{};  // cut to 63 bytes, always terminated
    ClipLayer* layer = nullptr;          // one reference
};

class SimpleAnimationListener {
public:
    virtual ~SimpleAnimationListener() = default;
    // After a clip starts and after Stop.
    virtual void OnClipChanged(GOCAnimationSimple* component) = 0;
    virtual void OnAdvance(GOCAnimationSimple* component, float deltaTime) = 0;
};

// What a placed object's simple animation is spawned from: its parameters (of the spawner
// class or a class derived from it) and the pack file its resources come from.
struct SimpleAnimationSpawnInfo {
    const void* parameters = nullptr;
    const fnd::RflTypeRecord* parameterClass = nullptr;
    const fnd::Packfile* packfile = nullptr;
};

// Plays one clip at a time from a short named list, without a state machine. A clip asked
// for before a model is bound is remembered and starts when the model arrives.
class GOCAnimationSimple final : public GOCAnimationSingle {
public:
    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();
    static game::GOComponent* Create(qel::fnd::IAllocator* allocator);

    // The spawn parameters: "resSkeleton" and "resAnimation", two strings.
    [[nodiscard]] static const fnd::RflTypeRecord* GetSpawnerRecord();

    explicit GOCAnimationSimple(qel::fnd::IAllocator* allocator);
    ~GOCAnimationSimple() override;
    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }

    // Sets the component up ungated with the pack file's skeleton named by the parameters;
    // parameters of another class, or no pack file, leave it without a skeleton (the
    // model's is used then). The "resAnimation" parameter adds no clip.
    void SetupFromSpawnInfo(const SimpleAnimationSpawnInfo& info);
    // A null animation adds nothing.
    void AddClip(std::string_view name, ResAnimationPxd* animation, uint8_t kind);
    [[nodiscard]] int32_t FindClip(std::string_view name) const;
    // False for an absent name.
    bool Play(std::string_view name);
    void Stop();
    [[nodiscard]] float GetCurrentTime() const;
    [[nodiscard]] float GetCurrentSpeed() const;
    void SetCurrentSpeed(float speed);
    [[nodiscard]] float GetClipDuration(int32_t clip) const;
    [[nodiscard]] int32_t GetCurrentClip() const { return current_; }
    [[nodiscard]] int32_t GetPendingClip() const { return pending_; }
    [[nodiscard]] int32_t GetClipCount() const { return static_cast<int32_t>(clips_.size()); }
    [[nodiscard]] const SimpleClip& GetClip(int32_t index) const { return clips_[index]; }
    void AddListener(SimpleAnimationListener* listener) { listeners_.push_back(listener); }
    // Removes the first equal entry, keeping the order of the rest.
    void RemoveListener(SimpleAnimationListener* listener);

    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    void OnModelBound() override;
    void OnModelUnbound() override;
    bool Advance(float deltaTime) override;

private:
    void Start(int32_t clip);
    void ReleaseClips();
    void NotifyClipChanged();

    std::vector<SimpleClip> clips_;
    int32_t current_ = -1;
    std::vector<SimpleAnimationListener*> listeners_;
    int32_t pending_ = -1;
};

}  // namespace rk::anim
