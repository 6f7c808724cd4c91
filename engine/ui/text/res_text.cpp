#include "engine/ui/text/res_text.h"

#include <cmath>
#include <cstring>

#include "engine/resource/container/bina_file.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::ui {
namespace {

const fnd::ResourceTypeInfo kTextType{"ResText", "ResText", sizeof(ResText), fnd::ResourceTypeInfo::kFlagBina,
                                      &fnd::CreateResourceObject<ResText>};
const fnd::ResourceTypeInfo kProjectType{"ResTextProject", "ResTextProject", sizeof(ResTextProject),
                                         fnd::ResourceTypeInfo::kFlagBina, &fnd::CreateResourceObject<ResTextProject>};
const fnd::ResourceTypeInfo kMetaType{"ResTextMeta", "ResTextMeta", sizeof(ResTextMeta), fnd::ResourceTypeInfo::kFlagBina,
                                      &fnd::CreateResourceObject<ResTextMeta>};

// Packs name the three types by class name; no file extension stands for them.
fnd::ResourceTypeRegistration gTextRegistration{&kTextType, nullptr};
fnd::ResourceTypeRegistrationEntry gTextEntry(gTextRegistration);
fnd::ResourceTypeRegistration gProjectRegistration{&kProjectType, nullptr};
fnd::ResourceTypeRegistrationEntry gProjectEntry(gProjectRegistration);
fnd::ResourceTypeRegistration gMetaRegistration{&kMetaType, nullptr};
fnd::ResourceTypeRegistrationEntry gMetaEntry(gMetaRegistration);

constexpr uint64_t kStyleRecordSize = 112;
constexpr uint64_t kLanguageEntrySize = 24;
constexpr uint64_t kFontEntrySize = 48;
constexpr uint64_t kIconEntrySize = 49;
constexpr int32_t kDecorationCount = 512;

// Byte 0 of every text resource is its format version.
bool HasVersion(const TextDataView& view, uint8_t version) { return !view.IsEmpty() && view.Begin()[0] == version; }

}  // namespace

TextDataView OpenTextData(void* data, uint64_t size) {
    if (data == nullptr) {
        return {};
    }
    const fnd::BinaFile bina(data, size);
    if (bina.IsValid() && bina.GetDataBlock(-1) != nullptr) {
        return {bina.GetDataBlock(-1), bina.GetDataSize(-1)};
    }
    return {data, size};
}

std::vector<const uint8_t*> ReadPointerList(const TextDataView& view, uint64_t list, uint64_t elementSize) {
    std::vector<const uint8_t*> out;
    const auto* head = view.Get<uint8_t>(list, 16);
    if (head == nullptr || list % 8 != 0) {
        return out;
    }
    uint16_t count = 0;
    std::memcpy(&count, head, sizeof(count));
    const auto* pointers = view.Get<uint64_t>(view.Pointer(head, 8), count);
    for (uint16_t i = 0; pointers != nullptr && i < count; ++i) {
        if (const auto* element = view.Get<uint8_t>(pointers[i], elementSize)) {
            out.push_back(element);
        }
    }
    return out;
}

const fnd::ResourceTypeInfo* ResText::GetTypeInfo() { return &kTextType; }

void ResText::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    OnUnload(data, size);
    view_ = OpenTextData(data, size);
    const auto* header = view_.Get<ResTextHeader>(reinterpret_cast<uintptr_t>(view_.Begin()));
    if (header == nullptr || header->version != kVersion) {
        return;
    }
    valid_ = true;
    languageIndex_ = header->languageIndex;
    languageName_ = view_.String(header->languageName);
    const auto* cells = view_.Get<TextCellRecord>(header->cells, header->cellCount);
    for (uint16_t i = 0; cells != nullptr && i < header->cellCount; ++i) {
        const TextCellRecord& cell = cells[i];
        TextEntry entry;
        entry.key = view_.String(cell.key);
        entry.record = &cell;
        const uint64_t length = cell.length > 0 ? static_cast<uint64_t>(cell.length) : 0;
        const auto* text = view_.Get<char16_t>(cell.text, length);
        if (entry.key == nullptr || (length != 0 && text == nullptr)) {
            continue;
        }
        entry.text = std::u16string_view(text, text != nullptr ? length : 0);
        entry.view = &view_;
        if (const auto* styles = view_.Get<uint8_t>(cell.styles, 24)) {
            entry.fontStyle = view_.Get<uint8_t>(view_.Pointer(styles, 8), kStyleRecordSize);
            entry.layoutStyle = view_.Get<uint8_t>(view_.Pointer(styles, 16), kStyleRecordSize);
        }
        entries_.push_back(entry);
    }
}

void ResText::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    view_ = {};
    valid_ = false;
    languageIndex_ = 0;
    languageName_ = nullptr;
    entries_.clear();
}

const char* StyleRecord::GetName() const { return view->String(view->Pointer(record, 0)); }

FontStyleValues ReadFontStyle(const StyleRecord& style) {
    FontStyleValues values;
    // Marks the slot set when the read found a value.
    auto mark = [&values](bool found, uint32_t bit) {
        if (found) values.set |= bit;
        return found;
    };
    values.font = style.GetString(8);
    (void)mark(values.font != nullptr, FontStyleValues::kFont);
    float size = 16.0f;
    // A size a whole number cannot hold (or not a number at all) keeps the default.
    if (style.GetValue(16, &size) && std::isfinite(size) && std::fabs(size) < 1.0e9f) {
        values.characterSize = static_cast<int32_t>(size);
        values.set |= FontStyleValues::kSize;
    }
    (void)mark(style.GetValue(24, &values.lineSpacing), FontStyleValues::kLineSpacing);
    (void)mark(style.GetValue(32, &values.characterSpacing), FontStyleValues::kCharacterSpacing);
    uint32_t rgba = 0;
    if (mark(style.GetValue(40, &rgba), FontStyleValues::kColor)) {
        values.color[0] = static_cast<uint8_t>(rgba >> 24);
        values.color[1] = static_cast<uint8_t>(rgba >> 16);
        values.color[2] = static_cast<uint8_t>(rgba >> 8);
        values.color[3] = static_cast<uint8_t>(rgba);
    }
    uint32_t kerning = 0;
    if (mark(style.GetValue(48, &kerning), FontStyleValues::kKerning)) {
        values.kerning = kerning != 0;
        values.kerningMode = kerning & 0xF;
    }
    values.rubyFont = style.GetString(56);
    (void)mark(values.rubyFont != nullptr, FontStyleValues::kRubyFont);
    (void)mark(style.GetValue(64, &values.flag), FontStyleValues::kFlag);
    (void)mark(style.GetValue(72, &values.rubyRatio), FontStyleValues::kRubyRatio);
    (void)mark(style.GetValue(80, &values.rubyValueA), FontStyleValues::kRubyValueA);
    (void)mark(style.GetValue(88, &values.rubyValueB), FontStyleValues::kRubyValueB);
    uint32_t oblique = 0;
    if (mark(style.GetValue(96, &oblique), FontStyleValues::kOblique)) {
        values.oblique = oblique != 0;
    }
    int32_t decoration = -1;
    if (style.GetValue(104, &decoration) && decoration < kDecorationCount) {
        values.decorationIndex = decoration;
        values.set |= FontStyleValues::kDecoration;
    }
    return values;
}

LayoutStyleValues ReadLayoutStyle(const StyleRecord& style) {
    LayoutStyleValues values;
    auto mark = [&values](bool found, uint32_t bit) {
        if (found) values.set |= bit;
        return found;
    };
    (void)mark(style.GetValue(32, &values.alignH), LayoutStyleValues::kAlignH);
    (void)mark(style.GetValue(40, &values.alignV), LayoutStyleValues::kAlignV);
    uint32_t flag = 0;
    if (mark(style.GetValue(48, &flag), LayoutStyleValues::kAutoLineBreak)) values.autoLineBreak = flag != 0;
    (void)mark(style.GetValue(56, &values.fitting), LayoutStyleValues::kFitting);
    (void)mark(style.GetValue(64, &values.lineInterval), LayoutStyleValues::kLineInterval);
    (void)mark(style.GetValue(72, &values.margin), LayoutStyleValues::kMargin);
    if (mark(style.GetValue(80, &flag), LayoutStyleValues::kRubyAlignmentV)) values.useRubyAlignmentV = flag != 0;
    return values;
}

const fnd::ResourceTypeInfo* ResTextProject::GetTypeInfo() { return &kProjectType; }

void ResTextProject::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    OnUnload(data, size);
    view_ = OpenTextData(data, size);
    if (!HasVersion(view_, kVersion)) {
        return;
    }
    valid_ = true;
    const uint8_t* base = view_.Begin();
    const auto* info = view_.Get<uint8_t>(view_.Pointer(base, 8), 16);
    if (info != nullptr) {
        for (const uint8_t* entry : ReadPointerList(view_, view_.Pointer(info, 8), kLanguageEntrySize)) {
            LanguageEntry language{view_.String(view_.Pointer(entry, 0)), 0};
            (void)view_.Read(entry, 16, &language.index);
            if (language.name != nullptr) {
                languages_.push_back(language);
            }
        }
    }
    styleTables_ = view_.Pointer(base, 16);
}

void ResTextProject::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    view_ = {};
    valid_ = false;
    languages_.clear();
    styleTables_ = 0;
}

std::vector<StyleRecord> ResTextProject::GetStyles(std::string_view language, bool layout) const {
    std::vector<StyleRecord> out;
    const auto* tables = view_.Get<uint8_t>(styleTables_, 24);
    if (!valid_ || tables == nullptr) {
        return out;
    }
    uint16_t count = 0;
    (void)view_.Read(tables, 0, &count);
    const auto* sets = view_.Get<uint64_t>(view_.Pointer(tables, layout ? 16 : 8), count);
    for (uint16_t i = 0; sets != nullptr && i < count; ++i) {
        const auto* set = view_.Get<uint8_t>(sets[i], 24);
        const char* name = set != nullptr ? view_.String(view_.Pointer(set, 0)) : nullptr;
        if (name == nullptr || language != name) {
            continue;
        }
        uint16_t styleCount = 0;
        (void)view_.Read(set, 8, &styleCount);
        const auto* styles = view_.Get<uint64_t>(view_.Pointer(set, 16), styleCount);
        for (uint16_t s = 0; styles != nullptr && s < styleCount; ++s) {
            if (const auto* record = view_.Get<uint8_t>(styles[s], kStyleRecordSize)) {
                out.push_back(StyleRecord{&view_, record});
            }
        }
        break;
    }
    return out;
}

const fnd::ResourceTypeInfo* ResTextMeta::GetTypeInfo() { return &kMetaType; }

void ResTextMeta::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    OnUnload(data, size);
    view_ = OpenTextData(data, size);
    if (!HasVersion(view_, kVersion)) {
        return;
    }
    valid_ = true;
    const uint8_t* base = view_.Begin();
    for (const uint8_t* entry : ReadPointerList(view_, view_.Pointer(base, 8), kFontEntrySize)) {
        FontEntry font;
        font.name = view_.String(view_.Pointer(entry, 16));
        uint16_t count = 0;
        (void)view_.Read(entry, 0, &count);
        const auto* members = view_.Get<uint64_t>(view_.Pointer(entry, 8), count);
        for (uint16_t m = 0; members != nullptr && m < count; ++m) {
            if (const char* member = view_.String(members[m])) {
                font.members.push_back(member);
            }
        }
        (void)view_.Read(entry, 32, &font.adjustments[0]);
        (void)view_.Read(entry, 36, &font.adjustments[1]);
        (void)view_.Read(entry, 40, &font.rasterizer);
        (void)view_.Read(entry, 44, &font.adjustments[2]);
        if (font.name != nullptr) {
            fonts_.push_back(std::move(font));
        }
    }
    for (const uint8_t* entry : ReadPointerList(view_, view_.Pointer(base, 16), kIconEntrySize)) {
        IconEntry icon;
        icon.name = view_.String(view_.Pointer(entry, 0));
        icon.texture = view_.String(view_.Pointer(entry, 8));
        for (int i = 0; i < 4; ++i) {
            (void)view_.Read(entry, 16 + 4 * static_cast<uint64_t>(i), &icon.factors[i]);
            (void)view_.Read(entry, 32 + 4 * static_cast<uint64_t>(i), &icon.uv[i]);
        }
        (void)view_.Read(entry, 48, &icon.flags);
        if (icon.name != nullptr) {
            icons_.push_back(icon);
        }
    }
}

void ResTextMeta::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    view_ = {};
    valid_ = false;
    fonts_.clear();
    icons_.clear();
}

}  // namespace rk::ui
