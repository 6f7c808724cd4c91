#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {

class ObjectWorldListener;
class ObjectWorldPart;

// The object world's service: holds the world's parts, objects and listeners, updates the
// parts once a step while enabled and drops everything when it leaves the game.
class ObjectWorld2 final : public GameService {
public:
    static constexpr uint8_t kFlagEnabled = 0x01;
    static constexpr uint8_t kFlagPaused = 0x02;

    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();

    explicit ObjectWorld2(qel::fnd::IAllocator* allocator);
    ~ObjectWorld2() override;

    [[nodiscard]] const void* GetClass() const override;
    void OnRemovedFromGame() override;
    void UpdateService(const StepTiming& timing) override;

    // Each holds a reference (parts also learn their world); listeners are not owned.
    void AddPart(ObjectWorldPart* part);
    void AddObject(rk::fnd::ReferencedObject* object);
    void AddListener(ObjectWorldListener* listener);
    // Replaces the current data, holding a reference on the new one.
    void SetCurrentData(rk::fnd::ReferencedObject* data);

    // The first part whose class chain holds the node, or null.
    [[nodiscard]] ObjectWorldPart* FindPart(const ClassNode* node) const;

    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    void SetFlags(uint8_t flags) { flags_ = flags; }
    [[nodiscard]] uint64_t GetPartCount() const { return parts_.Count(); }
    [[nodiscard]] uint64_t GetObjectCount() const { return objects_.Count(); }

private:
    qel::ut::Array<rk::fnd::ReferencedObject*> objects_;
    qel::ut::Array<ObjectWorldListener*> listeners_;
    qel::ut::Array<ObjectWorldPart*> parts_;
    rk::fnd::ReferencedObject* currentData_ = nullptr;
    uint8_t flags_ = 0;
};

}  // namespace rk::game
