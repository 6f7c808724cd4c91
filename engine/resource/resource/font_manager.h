#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::fnd {
class ResourceLoader;
class ResOpticalKerning;
class ResScalableFontSet;
}  // namespace rk::fnd

namespace rk::font {

class BitmapFont;
class Font;
class FontManager;

// Hears the resource manager about the three font resource types and hands them to the
// manager: bitmap fonts become font objects, kerning tables join the scalable font set of
// their name, whichever of the two arrives first.
class FontResourceListener final : public fnd::ReferencedObject, public fnd::ResourceManager::ResourceListener {
public:
    FontResourceListener(qel::fnd::IAllocator* allocator, FontManager* manager);
    ~FontResourceListener() override;

    void OnResourceAdded(fnd::ManagedResource* resource) override;
    void OnResourceRemoved(fnd::ManagedResource* resource) override;

private:
    FontManager* manager_;
    qel::ut::Array<fnd::ResScalableFontSet*> sets_;
    qel::ut::Array<fnd::ResOpticalKerning*> kernings_;
};

// The fonts text drawing finds by name: bitmap font resources as they load, and the fonts
// the application registers itself.
class FontManager final : public fnd::ReferencedObject {
public:
    class FontListener {
    public:
        virtual ~FontListener() = default;
        virtual void OnFontAdded(FontManager* manager, Font* font, const char* name) = 0;
        virtual void OnFontRemoved(FontManager* manager, Font* font, const char* name) = 0;
    };

    // A registered name and its font; the table holds one reference to each.
    class Entry final : public fnd::ReferencedObject {
    public:
        Entry(qel::fnd::IAllocator* allocator, const char* name, Font* font)
            : fnd::ReferencedObject(allocator), name(name, allocator), font(font) {}
        qel::ut::DynamicString name;
        Font* font;
    };

    static constexpr uint64_t kTableRoom = 32;

    explicit FontManager(qel::fnd::IAllocator* allocator);
    ~FontManager() override;

    // A null name takes the font's own.
    void AddFont(Font* font, const char* name);
    void RegisterFont(const char* name, Font* font);
    [[nodiscard]] Font* FindFont(const char* name) const;
    [[nodiscard]] Entry* GetEntryAt(int32_t index) const { return entries_[static_cast<uint64_t>(index)]; }
    [[nodiscard]] uint64_t GetEntryCount() const { return entries_.Count(); }
    // The font that was under the name (its reference already dropped), or null.
    Font* RemoveFontByName(const char* name);

    // The font text falls back to; it must be registered, and stops being the default when
    // no name holds it any more. Null clears it.
    void SetDefaultFont(Font* font) { defaultFont_ = font; }
    [[nodiscard]] Font* GetDefaultFont() const { return defaultFont_; }

    // Duplicates allowed; removal takes the first and keeps the order of the others.
    void AddFontListener(FontListener* listener) { (void)fontListeners_.PushBack(listener); }
    void RemoveFontListener(FontListener* listener) { (void)fontListeners_.Remove(listener); }

    [[nodiscard]] qel::fnd::IAllocator* GetManagerAllocator() const { return allocator_; }

private:
    [[nodiscard]] bool Holds(const Font* font) const;

    qel::fnd::IAllocator* allocator_;
    BitmapFont* sharedBitmapFont_ = nullptr;
    Font* defaultFont_ = nullptr;
    fnd::ResourceLoader* loader_ = nullptr;
    FontResourceListener* listener_ = nullptr;
    qel::ut::StringHashMap names_;
    qel::ut::Array<Entry*> entries_;
    qel::ut::Array<FontListener*> fontListeners_;
};

}  // namespace rk::font
