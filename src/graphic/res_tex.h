#pragma once
#include <cstdint>

#include "src/graphic/tarvenol/render_bridge.h"
#include "src/system/task_base.h"

class ResDat;

namespace rk::fnd {
class ManagedResource;
}

// The base of the legacy drawing resources: a work of the task tree that holds them.
class ResDraw : public TaskBase::WorkClass {
public:
    explicit ResDraw(TaskBase* owner) : TaskBase::WorkClass(owner) {}
};

// A legacy texture's file data, size and format.
class ResTexBase : public ResDraw {
public:
    // The renderer's code for 8-bit blue, green, red, alpha: every texture made here.
    static constexpr uint32_t kFormatBgra8 = 87;
    static constexpr uint32_t kFlagRefresh = 1u << 0;

    ResTexBase(TaskBase* owner, uint32_t options) : ResDraw(owner), options_(options) {}
    ~ResTexBase() override;

    // Takes over the caller's reference (null drops the data).
    virtual void SetData(ResDat* data);
    virtual void RequestRefresh() { flags_ |= kFlagRefresh; }
    virtual void SetSourceByIndex(int32_t archive, int32_t index, uint32_t options);
    virtual void SetSourceByPath(const char* path, uint32_t options);
    virtual void Refresh();
    virtual void Apply() = 0;
    virtual void Upload(bool flag) = 0;
    virtual void SetSize(uint32_t format, uint16_t width, uint16_t height);

    [[nodiscard]] ResDat* GetData() const { return data_; }
    [[nodiscard]] uint16_t GetWidth() const { return width_; }
    [[nodiscard]] uint16_t GetHeight() const { return height_; }
    [[nodiscard]] uint32_t GetFormat() const { return format_; }
    [[nodiscard]] uint32_t GetOptions() const { return options_; }
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }
    void SetLoadedObject(void* object) { loadedObject_ = object; }

protected:
    void DropData();

    uint32_t flags_ = 0;
    ResDat* data_ = nullptr;
    void* loadedObject_ = nullptr;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    uint32_t format_ = 0;
    uint32_t options_;
};

// A legacy texture turned into a GPU texture through the render bridge; the graphic binds
// it with its sampler record.
class ResTex final : public ResTexBase {
public:
    // Options of the textures made without owner (fonts' sheets, process-wide ones).
    static constexpr uint32_t kUnownedOptions = 3;

    // The archive member's texture (nothing when the member is missing).
    ResTex(TaskBase* owner, int32_t archive, int32_t index, uint32_t options);
    // A texture without data, filled later with SetData or SetTexture.
    ResTex(TaskBase* owner, uint32_t options);
    ~ResTex() override;

    [[nodiscard]] static ResTex* ResTexUnowned();
    [[nodiscard]] static ResTex* ResTexEmpty(TaskBase* owner, uint32_t options);

    // A texture from DDS or TGA bytes; false when the bridge makes none or one is held.
    bool CreateFromData(const uint8_t* data, uint32_t size);
    // Takes a texture of the bridge made elsewhere, with its own reference.
    bool SetTexture(void* texture, uint32_t width, uint32_t height);
    void SetData(ResDat* data) override;
    void Apply() override {}
    void Upload(bool flag) override;

    [[nodiscard]] void* GetNativeTexture() const { return texture_; }
    void ClearSamplerChanged() { samplerChanged_ = 0; }
    [[nodiscard]] bool IsSamplerChanged() const { return samplerChanged_ != 0; }
    // Legacy address codes 0, 1, 2 (clamp, wrap, mirror) for u and v.
    void SetWrap(uint32_t u, uint32_t v);
    // 1 linear; 0 and 2 point; other modes change nothing.
    void SetFilter(uint32_t mode);
    [[nodiscard]] uint32_t GetFilterMode() const { return filterMode_; }
    [[nodiscard]] const Tarvenol::SamplerRecord& GetSampler() const { return sampler_; }
    [[nodiscard]] const uint8_t* GetDataPointer() const;
    [[nodiscard]] uint32_t GetDataSize() const { return dataSize_; }
    [[nodiscard]] uint32_t GetTextureWidth() const { return textureWidth_; }
    [[nodiscard]] uint32_t GetTextureHeight() const { return textureHeight_; }

    // Screens set it around loads whose file data they still read; returns the old value.
    static bool SetKeepSourceData(bool keep);
    [[nodiscard]] static bool GetKeepSourceData();

private:
    void TakeData();

    uint32_t wrapU_ = 2;
    uint32_t wrapV_ = 2;
    uint32_t filterMode_ = 1;
    Tarvenol::SamplerRecord sampler_;
    uint32_t dataSize_ = 0;
    uint8_t samplerChanged_ = 1;
    uint32_t textureWidth_ = 0;
    uint32_t textureHeight_ = 0;
    void* texture_ = nullptr;
};

// Clears the legacy texture memory's frame words once per draw frame; nothing allocates
// through it.
class VramAllocator {
public:
    static void ResetFrame();
    [[nodiscard]] static uint32_t GetFrameCount();
};

// The resource itself when it is of the model texture-pattern animation class
// ("ResAnimTexPat") or of the visibility animation class ("ResAnimVis"); null otherwise and
// for null. The class is told by its record's class name, which stays the same whichever
// library registers the record.
[[nodiscard]] rk::fnd::ManagedResource* AsResAnimTexPat(rk::fnd::ManagedResource* object);
[[nodiscard]] rk::fnd::ManagedResource* AsResAnimVis(rk::fnd::ManagedResource* object);
