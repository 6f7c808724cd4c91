#include "engine/text/scalable_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_request_queue.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/scalable_font_face.h"
#include "engine/text/sized_font.h"

namespace rk::font {
namespace {

constexpr uint16_t kLineFeed = 0x000A;
constexpr uint16_t kStartSize = 16;
constexpr uint16_t kDefaultCandidates[] = {0x25A0, 0x003F, 0x0058};

struct KerningFirst {
    uint16_t first;
    uint16_t count;
    uint32_t pad;
    uint64_t pairs;
};
struct KerningPair {
    uint16_t second;
    int16_t value;
};

// `count` records of T at an address inside the set's data, or null.
template <class T>
const T* InSet(const fnd::ResScalableFontSet& set, uint64_t address, uint64_t count) {
    const auto base = reinterpret_cast<uintptr_t>(set.GetHeader());
    const uint64_t size = set.GetBlockSize();
    if (address < base || address % alignof(T) != 0 || address - base > size || count > (size - (address - base)) / sizeof(T)) {
        return nullptr;
    }
    return reinterpret_cast<const T*>(static_cast<uintptr_t>(address));
}

// Whole pixels away from zero; nothing below a millionth.
float ScaleKerning(int16_t value, int32_t pixelSize, float scale) {
    const float v = static_cast<float>(static_cast<int32_t>(value) * pixelSize) * scale;
    if (std::fabs(v) <= 1e-6f) {
        return 0.0f;
    }
    return v > 0.0f ? std::ceil(v) : std::floor(v);
}

}  // namespace

const FontClassInfo* ScalableFont::GetStaticClassInfo() {
    static const FontClassInfo info{Font::GetStaticClassInfo(), "ScalableFont"};
    return &info;
}

ScalableFont::ScalableFont(qel::fnd::IAllocator* allocator, ScalableFontEngine& engine)
    : Font(allocator), engine_(engine), fontId_(engine.RegisterFont(this)),
      face_(CreateScalableFontFace(engine.GetAllocator())) {
    SetReservedWord(1);
}

ScalableFont::~ScalableFont() {
    Clear();
    for (FontListener* listener : listeners_) {
        listener->OnFontDestroyed(this);
    }
    engine_.UnregisterFont(this);
}

void ScalableFont::Clear() {
    for (FontListener* listener : listeners_) {
        for (SizedFont* size : sizes_) {
            listener->OnSizeChanged(this, size);
        }
        for (SizedFont* size : sizes_) {
            listener->OnSizeRemoved(this, size);
        }
    }
    queue_.reset();
    sizes_.clear();
    sizeStore_.clear();
    SetSizeCount(0);
}

void ScalableFont::Setup(const ScalableFontSetupInfo& info) {
    Clear();
    if (info.resource != nullptr || resource_ != nullptr) {
        (void)AttachResource(info.resource);
    }
    queue_ = std::make_unique<GlyphRequestQueue>(this);
    sizes_.reserve(std::max<uint64_t>(info.sizeCount & 0xFFFF, 32));
    (void)GetOrAddSize(kStartSize);
}

const FontSetHeader* ScalableFont::Header() const {
    if (resource_ == nullptr || resource_->GetHeader() == nullptr || resource_->GetBlockSize() < sizeof(FontSetHeader)) {
        return nullptr;
    }
    return static_cast<const FontSetHeader*>(resource_->GetHeader());
}

bool ScalableFont::AttachResource(fnd::ResScalableFontSet* resource) {
    resource_ = resource;
    const FontSetHeader* header = Header();
    bool loaded = false;
    if (header != nullptr) {
        const auto* image = InSet<uint8_t>(*resource_, header->image, header->imageSize);
        loaded = image != nullptr && face_->Load(image, header->imageSize);
    }
    if (GetDefaultCharacter() == 0x0020) {
        uint16_t chosen = kDefaultCandidates[0];
        for (const uint16_t candidate : kDefaultCandidates) {
            if (face_->HasGlyph(candidate)) {
                chosen = candidate;
                break;
            }
        }
        SetDefaultCharacter(chosen);
    }
    for (SizedFont* size : sizes_) {
        size->SetTopOffsets(size->GetPixelSize() * GetFirstOffsetFactor(), size->GetPixelSize() * GetSecondOffsetFactor());
    }
    return loaded;
}

SizedFont* ScalableFont::GetOrAddSize(uint16_t pixelSize) {
    const auto at = std::lower_bound(sizes_.begin(), sizes_.end(), pixelSize,
                                     [](const SizedFont* s, uint16_t p) { return s->GetPixelSize() < p; });
    if (at != sizes_.end() && (*at)->GetPixelSize() == pixelSize) {
        return *at;
    }
    auto size = std::make_unique<SizedFont>(&engine_.GetCache(), &engine_.GetPages());
    size->Set(fontId_, pixelSize, pixelSize * GetFirstOffsetFactor(), pixelSize * GetSecondOffsetFactor(), face_.get());
    SizedFont* added = size.get();
    sizeStore_.push_back(std::move(size));
    sizes_.insert(at, added);
    SetSizeCount(static_cast<int32_t>(sizes_.size()));
    for (FontListener* listener : listeners_) {
        listener->OnSizeAdded(this, added);
    }
    return added;
}

void ScalableFont::AddGlyph(uint16_t pixelSize, uint16_t code) { (void)engine_.GetCache().Pin(fontId_, pixelSize, code); }

void ScalableFont::ReleaseGlyph(uint16_t pixelSize, uint16_t code) { engine_.GetCache().Unpin(fontId_, pixelSize, code); }

void ScalableFont::BuildGlyphs(const GlyphSet& set) {
    if (queue_ != nullptr) {
        queue_->RunNow(set);
        NotifyGlyphsReady();
    }
}

uint32_t ScalableFont::RequestGlyphs(const GlyphSet& set) { return queue_ != nullptr ? queue_->Enqueue(set) : 0; }

bool ScalableFont::IsRequestDone(uint32_t id) { return queue_ == nullptr || queue_->IsFinished(id); }

void ScalableFont::NotifyGlyphsReady() {
    for (FontListener* listener : listeners_) {
        listener->OnGlyphsReady(this);
    }
}

bool ScalableFont::SetRasterizerSetting(uint8_t setting) {
    if (face_ == nullptr) {
        return false;
    }
    face_->SetHintingTarget(setting);
    return true;
}

const char* ScalableFont::GetName() const {
    return resource_ != nullptr && resource_->GetName() != nullptr ? resource_->GetName() : "";
}

bool ScalableFont::HasGlyph(uint16_t code) const { return face_->HasGlyph(code); }

int32_t ScalableFont::GetPixelSize(int32_t sizeIndex) const {
    const int32_t index = sizeIndex < 0 ? GetCurrentSizeIndex() : sizeIndex;
    return index >= 0 && static_cast<size_t>(index) < sizes_.size() ? sizes_[static_cast<size_t>(index)]->GetPixelSize() : 0;
}

bool ScalableFont::GetGlyphMetrics(int32_t sizeIndex, uint16_t code, float* metrics) {
    if (code == kLineFeed) {
        return false;
    }
    GlyphCacheEntry* entry = nullptr;
    const auto pixelSize = static_cast<uint16_t>(GetPixelSize(sizeIndex));
    if (!engine_.GetCache().Find(fontId_, pixelSize, code, &entry) || !entry->loaded) {
        return false;
    }
    if (metrics != nullptr) {
        std::memcpy(metrics, &entry->info.bitmapWidth, kGlyphMetricCount * sizeof(float));
    }
    return true;
}

bool ScalableFont::HasGlyphInSize(int32_t sizeIndex, uint16_t code) const { return GetGlyphRecord(sizeIndex, code, nullptr); }

bool ScalableFont::GetGlyphRecord(int32_t sizeIndex, uint16_t code, const void** record) const {
    if (code == kLineFeed) {
        return false;
    }
    const GlyphInfo* info = nullptr;
    if (!engine_.GetCache().FindReady(fontId_, static_cast<uint16_t>(GetPixelSize(sizeIndex)), code, &info)) {
        return false;
    }
    if (record != nullptr) {
        *record = info;
    }
    return true;
}

fnd::ReferencedObject* ScalableFont::GetTexture(int32_t sizeIndex, uint32_t page) const {
    (void)sizeIndex;
    return engine_.GetPages().GetPageTexture(static_cast<int32_t>(page));
}

float ScalableFont::GetAscent(int32_t pixelSize) const {
    return (face_->GetAscenderRatio() + GetFirstOffsetFactor()) * static_cast<float>(pixelSize);
}

float ScalableFont::GetDescent(int32_t pixelSize) const {
    return (face_->GetDescenderRatio() - GetFirstOffsetFactor()) * static_cast<float>(pixelSize);
}

bool ScalableFont::GetPairKerning(int32_t sizeIndex, uint16_t first, uint16_t second, uint32_t flags, KerningRecord* out) {
    (void)flags;
    const FontSetHeader* header = Header();
    if (out == nullptr || header == nullptr || header->kerningCount == 0 || header->kerning == 0) {
        return false;
    }
    const auto* firsts = InSet<KerningFirst>(*resource_, header->kerning, header->kerningCount);
    if (firsts == nullptr) {
        return false;
    }
    const auto* end = firsts + header->kerningCount;
    const auto* record = std::lower_bound(firsts, end, first, [](const KerningFirst& r, uint16_t c) { return r.first < c; });
    const auto* pairs = record != end && record->first == first ? InSet<KerningPair>(*resource_, record->pairs, record->count) : nullptr;
    if (pairs == nullptr) {
        return false;
    }
    const auto* pair = std::lower_bound(pairs, pairs + record->count, second,
                                        [](const KerningPair& p, uint16_t c) { return p.second < c; });
    if (pair == pairs + record->count || pair->second != second) {
        return false;
    }
    out->x = ScaleKerning(pair->value, ScaleSize(GetPixelSize(sizeIndex)), 1.0f / 64.0f);
    out->y = 0.0f;
    return true;
}

bool ScalableFont::MakeSizeReady(int32_t sizeIndex) {
    const int32_t index = sizeIndex < 0 ? GetCurrentSizeIndex() : sizeIndex;
    if (index < 0 || static_cast<size_t>(index) >= sizes_.size() || queue_ == nullptr) {
        return false;
    }
    SizedFont* size = sizes_[static_cast<size_t>(index)];
    queue_->LockWork();
    (void)size->EnsureGlyph(GetDefaultCharacter());
    queue_->UnlockWork();
    for (FontListener* listener : listeners_) {
        listener->OnSizeChanged(this, size);
    }
    NotifyGlyphsReady();
    return true;
}

void ScalableFont::Update() {
    if (queue_ != nullptr) {
        queue_->Flush();
        if (queue_->TakeChanged()) {
            NotifyGlyphsReady();
        }
    }
}

void ScalableFont::OnSizeScaleChanged(FloatChange change) {
    if (queue_ == nullptr) {
        return;
    }
    queue_->LockWork();
    std::vector<GlyphCacheEntry*> idle;
    engine_.GetCache().CollectIdleByFont(fontId_, &idle);
    for (GlyphCacheEntry* entry : idle) {
        engine_.GetPages().FreeRect(entry->info.page, entry->rect);
    }
    engine_.GetCache().DropEntries(idle);
    face_->SetSizeScale(change.newValue);
    queue_->UnlockWork();
}

void ScalableFont::UpdateOffsets(float oldFactor, float newFactor, bool first) {
    if (queue_ == nullptr) {
        return;
    }
    queue_->LockWork();
    for (SizedFont* size : sizes_) {
        const float value = size->GetPixelSize() * newFactor;
        size->SetTopOffsets(first ? value : size->GetTopOffsetA(), first ? size->GetTopOffsetB() : value);
    }
    std::vector<GlyphCacheEntry*> entries;
    engine_.GetCache().CollectByFont(fontId_, &entries);
    for (GlyphCacheEntry* entry : entries) {
        entry->info.topOffset += static_cast<float>(entry->size) * (newFactor - oldFactor);
    }
    queue_->UnlockWork();
}

void ScalableFont::OnFirstOffsetFactorChanged(FloatChange change) { UpdateOffsets(change.oldValue, change.newValue, true); }

void ScalableFont::OnSecondOffsetFactorChanged(FloatChange change) { UpdateOffsets(change.oldValue, change.newValue, false); }

}  // namespace rk::font
