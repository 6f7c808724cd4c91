#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/resource/resource/managed_resource.h"
#include "engine/ui/text/text_data_view.h"

namespace rk::ui {

// A cell of a text table (48 bytes in the data).
struct TextCellRecord {
    uint64_t notRead;
    uint64_t key;
    uint64_t styles;
    uint64_t text;
    int32_t length;
    uint8_t notRead2[12];
};
static_assert(sizeof(TextCellRecord) == 48);

struct ResTextHeader {
    uint8_t version;
    uint8_t languageIndex;
    uint16_t cellCount;
    uint32_t pad;
    uint64_t cells;
    uint64_t languageName;
};
static_assert(sizeof(ResTextHeader) == 24);

// One usable cell: its key, its text and its style records (either may be null), read
// through the view of the data that holds them.
struct TextEntry {
    const char* key = nullptr;
    const TextCellRecord* record = nullptr;
    std::u16string_view text;
    const uint8_t* fontStyle = nullptr;
    const uint8_t* layoutStyle = nullptr;
    const TextDataView* view = nullptr;
};

// Loads the first data block of a BINA container, or the bytes themselves.
TextDataView OpenTextData(void* data, uint64_t size);

// One language's cells. Data of another version loads as an empty table; cells whose key or
// text do not lie inside the data are left out.
class ResText : public fnd::ManagedResource {
public:
    static constexpr uint8_t kVersion = 6;

    explicit ResText(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] bool IsValid() const { return valid_; }
    [[nodiscard]] uint8_t GetLanguageIndex() const { return languageIndex_; }
    [[nodiscard]] const char* GetLanguageName() const { return languageName_; }
    [[nodiscard]] const std::vector<TextEntry>& GetEntries() const { return entries_; }

private:
    TextDataView view_;
    bool valid_ = false;
    uint8_t languageIndex_ = 0;
    const char* languageName_ = nullptr;
    std::vector<TextEntry> entries_;
};

// A font or layout style record: 14 pointer slots, slot 0 the name, a null slot "not set".
struct StyleRecord {
    const TextDataView* view = nullptr;
    const uint8_t* record = nullptr;

    [[nodiscard]] const char* GetName() const;
    // The value a slot points to, or false when the slot is not set.
    template <class T>
    bool GetValue(uint32_t byteOffset, T* out) const {
        const uint64_t pointer = view->Pointer(record, byteOffset);
        const T* value = view->Get<T>(pointer);
        if (value == nullptr) {
            return false;
        }
        std::memcpy(out, value, sizeof(T));
        return true;
    }
    [[nodiscard]] const char* GetString(uint32_t byteOffset) const { return view->String(view->Pointer(record, byteOffset)); }
};

// The values a font-style record sets, with the defaults of slots left unset; `set` has a
// bit for each slot the record sets.
struct FontStyleValues {
    static constexpr uint32_t kFont = 1u << 0;
    static constexpr uint32_t kSize = 1u << 1;
    static constexpr uint32_t kLineSpacing = 1u << 2;
    static constexpr uint32_t kCharacterSpacing = 1u << 3;
    static constexpr uint32_t kColor = 1u << 4;
    static constexpr uint32_t kKerning = 1u << 5;
    static constexpr uint32_t kRubyFont = 1u << 6;
    static constexpr uint32_t kFlag = 1u << 7;
    static constexpr uint32_t kRubyRatio = 1u << 8;
    static constexpr uint32_t kRubyValueA = 1u << 9;
    static constexpr uint32_t kRubyValueB = 1u << 10;
    static constexpr uint32_t kOblique = 1u << 11;
    static constexpr uint32_t kDecoration = 1u << 12;

    uint32_t set = 0;
    const char* font = nullptr;
    int32_t characterSize = 16;
    float lineSpacing = 0.0f;
    float characterSpacing = 0.0f;
    uint8_t color[4] = {255, 255, 255, 255};  // R, G, B, A
    bool kerning = false;
    uint32_t kerningMode = 0;
    const char* rubyFont = nullptr;
    uint32_t flag = 1;
    float rubyRatio = 1.0f;
    float rubyValueA = 0.0f;
    float rubyValueB = 0.0f;
    bool oblique = false;
    int32_t decorationIndex = -1;  // only below 512
};
FontStyleValues ReadFontStyle(const StyleRecord& style);

// The values a layout-style record sets (the same record shape; slots +8 to +24 unused).
struct LayoutStyleValues {
    static constexpr uint32_t kAlignH = 1u << 0;
    static constexpr uint32_t kAlignV = 1u << 1;
    static constexpr uint32_t kAutoLineBreak = 1u << 2;
    static constexpr uint32_t kFitting = 1u << 3;
    static constexpr uint32_t kLineInterval = 1u << 4;
    static constexpr uint32_t kMargin = 1u << 5;
    static constexpr uint32_t kRubyAlignmentV = 1u << 6;

    uint32_t set = 0;
    uint32_t alignH = 0;
    uint32_t alignV = 0;
    bool autoLineBreak = false;
    uint8_t fitting = 0;
    uint8_t lineInterval = 2;
    float margin[4] = {};
    bool useRubyAlignmentV = false;
};
LayoutStyleValues ReadLayoutStyle(const StyleRecord& style);

struct LanguageEntry {
    const char* name;
    uint16_t index;
};

// The project: the languages and each language's font and layout styles.
class ResTextProject : public fnd::ManagedResource {
public:
    static constexpr uint8_t kVersion = 4;

    explicit ResTextProject(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] bool IsValid() const { return valid_; }
    [[nodiscard]] const std::vector<LanguageEntry>& GetLanguages() const { return languages_; }
    // The styles of a language's set (font styles when `layout` is false), in set order.
    [[nodiscard]] std::vector<StyleRecord> GetStyles(std::string_view language, bool layout) const;

private:
    [[nodiscard]] std::vector<const char*> PointerList(uint64_t list) const;

    TextDataView view_;
    bool valid_ = false;
    std::vector<LanguageEntry> languages_;
    uint64_t styleTables_ = 0;
};

struct FontEntry {
    const char* name = nullptr;
    std::vector<const char*> members;  // an alias when not empty
    float adjustments[3] = {};
    uint8_t rasterizer = 0;
};

struct IconEntry {
    const char* name = nullptr;
    const char* texture = nullptr;
    float factors[4] = {};
    float uv[4] = {};
    uint8_t flags = 0;
};

// Font aliases and adjustments, and the icons texts show inline.
class ResTextMeta : public fnd::ManagedResource {
public:
    static constexpr uint8_t kVersion = 2;

    explicit ResTextMeta(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] bool IsValid() const { return valid_; }
    [[nodiscard]] const std::vector<FontEntry>& GetFonts() const { return fonts_; }
    [[nodiscard]] const std::vector<IconEntry>& GetIcons() const { return icons_; }

private:
    TextDataView view_;
    bool valid_ = false;
    std::vector<FontEntry> fonts_;
    std::vector<IconEntry> icons_;
};

// A pointer list: u16 count, then a pointer to `count` pointers; null elements are left out.
std::vector<const uint8_t*> ReadPointerList(const TextDataView& view, uint64_t list, uint64_t elementSize);

}  // namespace rk::ui
