#include "src/graphic/res_tex.h"

#include <cstring>
#include <string_view>

#include "engine/resource/resource/managed_resource.h"
#include "src/graphic/graphic.h"
#include "src/system/res_dat.h"

namespace {

// Legacy address codes 0, 1, 2 in the renderer's codes.
constexpr uint32_t kAddressOfLegacy[3] = {2, 0, 1};
constexpr uint32_t kFilterLinear = 1;
constexpr uint32_t kFilterPoint = 0;

constexpr std::string_view kTexPatAnimClass = "ResAnimTexPat";
constexpr std::string_view kVisAnimClass = "ResAnimVis";

bool keepSourceData = false;
uint32_t vramFrameCount = 0;
uint64_t vramFrameValue = 0;

rk::fnd::ManagedResource* IfOfClass(rk::fnd::ManagedResource* object, std::string_view className) {
    const rk::fnd::ResourceTypeInfo* type = object != nullptr ? object->GetTypeInfo() : nullptr;
    if (type == nullptr || type->className == nullptr) return nullptr;
    return className == type->className ? object : nullptr;
}

}  // namespace

ResTexBase::~ResTexBase() { DropData(); }

void ResTexBase::DropData() {
    if (data_ != nullptr) data_->Release();
    data_ = nullptr;
}

void ResTexBase::SetData(ResDat* data) {
    if (data == data_) {
        if (data != nullptr) data->Release();  // the caller's reference; ours stays
        return;
    }
    DropData();
    data_ = data;
}

void ResTexBase::SetSourceByIndex(int32_t archive, int32_t index, uint32_t options) {
    if (index < 0) return;
    SetData(ResDat::LoadMember(archive, static_cast<uint32_t>(index)));
    options_ = options;
}

void ResTexBase::SetSourceByPath(const char* path, uint32_t options) {
    if (path == nullptr) return;
    SetData(ResDat::LoadFile(path, 0));
    options_ = options;
}

void ResTexBase::Refresh() {
    if (data_ == nullptr) return;
    if (loadedObject_ != nullptr && (flags_ & kFlagRefresh) == 0) return;
    Apply();
    flags_ &= ~kFlagRefresh;
}

void ResTexBase::SetSize(uint32_t format, uint16_t width, uint16_t height) {
    format_ = format;
    width_ = width;
    height_ = height;
}

ResTex::ResTex(TaskBase* owner, int32_t archive, int32_t index, uint32_t options) : ResTexBase(owner, options) {
    SetSourceByIndex(archive, index, options);
    if (data_ != nullptr) TakeData();
}

ResTex::ResTex(TaskBase* owner, uint32_t options) : ResTexBase(owner, options) {}

ResTex::~ResTex() {
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (texture_ != nullptr && bridge != nullptr) bridge->ReleaseTexture(texture_);
    texture_ = nullptr;
}

ResTex* ResTex::ResTexUnowned() { return new ResTex(nullptr, kUnownedOptions); }

ResTex* ResTex::ResTexEmpty(TaskBase* owner, uint32_t options) { return new ResTex(owner, options); }

void ResTex::TakeData() {
    if (CreateFromData(data_->Data(), data_->Size())) {
        SetSize(kFormatBgra8, static_cast<uint16_t>(textureWidth_), static_cast<uint16_t>(textureHeight_));
    }
    if (!keepSourceData) {
        Refresh();
        DropData();
    }
}

bool ResTex::CreateFromData(const uint8_t* data, uint32_t size) {
    dataSize_ = size;
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (bridge == nullptr || data == nullptr || size == 0 || texture_ != nullptr) return false;
    uint32_t width = 0;
    uint32_t height = 0;
    void* made = bridge->CreateTexture(data, size, &width, &height);
    if (made == nullptr) return false;
    texture_ = made;
    textureWidth_ = width;
    textureHeight_ = height;
    SetSize(kFormatBgra8, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    return true;
}

bool ResTex::SetTexture(void* texture, uint32_t width, uint32_t height) {
    if (texture == nullptr || texture_ != nullptr) return false;
    texture_ = texture;
    textureWidth_ = width;
    textureHeight_ = height;
    SetSize(kFormatBgra8, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    return true;
}

void ResTex::SetData(ResDat* data) {
    ResTexBase::SetData(data);
    if (data_ != nullptr) TakeData();
}

void ResTex::Upload(bool flag) {
    auto* destination = static_cast<uint8_t*>(loadedObject_);
    const uint8_t* source = GetDataPointer();
    if (destination == nullptr || source == nullptr) return;
    Graphic* graphic = Graphic::GetInstance();
    if (options_ != 0 && graphic != nullptr) {
        graphic->CopyMemory(source, destination, dataSize_);
        (void)flag;
        return;
    }
    std::memcpy(destination, source, dataSize_);
    if (graphic != nullptr) graphic->SetAuxFlag();
}

const uint8_t* ResTex::GetDataPointer() const { return data_ != nullptr ? data_->Data() : nullptr; }

void ResTex::SetWrap(uint32_t u, uint32_t v) {
    if (u > 2 || v > 2) return;
    const uint32_t codeU = kAddressOfLegacy[u];
    const uint32_t codeV = kAddressOfLegacy[v];
    if (codeU == wrapU_ && codeV == wrapV_) return;
    wrapU_ = codeU;
    wrapV_ = codeV;
    sampler_.address[0] = codeU;
    sampler_.address[1] = codeV;
    samplerChanged_ = 1;
}

void ResTex::SetFilter(uint32_t mode) {
    uint32_t code = 0;
    if (mode == 1) {
        code = kFilterLinear;
    } else if (mode == 0 || mode == 2) {
        code = kFilterPoint;
    } else {
        return;
    }
    if (filterMode_ == code) return;
    filterMode_ = code;
    for (uint32_t& filter : sampler_.filter) filter = code;
    samplerChanged_ = 1;
}

bool ResTex::SetKeepSourceData(bool keep) {
    const bool previous = keepSourceData;
    keepSourceData = keep;
    return previous;
}

bool ResTex::GetKeepSourceData() { return keepSourceData; }

void VramAllocator::ResetFrame() {
    vramFrameCount = 0;
    vramFrameValue = 0;
}

uint32_t VramAllocator::GetFrameCount() { return vramFrameCount + static_cast<uint32_t>(vramFrameValue); }

rk::fnd::ManagedResource* AsResAnimTexPat(rk::fnd::ManagedResource* object) {
    return IfOfClass(object, kTexPatAnimClass);
}

rk::fnd::ManagedResource* AsResAnimVis(rk::fnd::ManagedResource* object) { return IfOfClass(object, kVisAnimClass); }
