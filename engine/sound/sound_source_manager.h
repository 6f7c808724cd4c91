#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"
#include "engine/core/string/dynamic_string.h"

namespace rk::snd {

// What the sound source manager is made from: its categories, in index order, and the
// voice pools of the sound kit.
struct SoundSourceDescription {
    static constexpr uint32_t kMaxCategories = 8;
    static constexpr uint32_t kMaxVoicePools = 4;

    struct Category {
        uint32_t index = 0;
        const char* name = "";
    };
    struct VoicePool {
        uint32_t maxSamplingRate = 48000;
    };

    Category categories[kMaxCategories];
    uint32_t categoryCount = 0;
    VoicePool voicePools[kMaxVoicePools];
    uint32_t voicePoolCount = 0;
};

// One sound source per category. It plays nothing yet; it keeps its categories and name.
class SoundSourceManager final : public fnd::BaseObject {
public:
    // Makes a manager from the description and makes it the process-wide one, destroying
    // the earlier one. Null when memory runs out.
    static SoundSourceManager* Create(qel::fnd::IAllocator* allocator,
                                      const SoundSourceDescription& description);
    // Destroys the process-wide manager.
    static void DestroyInstance();
    [[nodiscard]] static SoundSourceManager* GetInstance();

    void SetName(const char* name) { name_.Assign(name); }
    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }
    [[nodiscard]] uint32_t GetCategoryCount() const { return description_.categoryCount; }
    // Null when there is no such category.
    [[nodiscard]] const char* GetCategoryName(uint32_t index) const;

    ~SoundSourceManager() override;

private:
    SoundSourceManager(qel::fnd::IAllocator* allocator, const SoundSourceDescription& description);

    SoundSourceDescription description_;
    qel::ut::DynamicString name_;
};

}  // namespace rk::snd
