#include "tools/text_pack_writer/text_pack_writer.h"

#include <algorithm>
#include <cstring>

#include "tools/pactool/bina_writer.h"

namespace text_pack_writer {
namespace {

constexpr uint64_t kStyleSlots = 14;

// One data block under construction: pointer fields hold offsets from its start and are
// listed for the container's offset table.
class Block {
public:
    uint64_t Reserve(uint64_t size, uint64_t alignment = 8) {
        bytes_.resize((bytes_.size() + alignment - 1) / alignment * alignment, 0);
        const uint64_t at = bytes_.size();
        bytes_.resize(at + size, 0);
        return at;
    }
    template <class T>
    void Write(uint64_t at, const T& value) {
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    template <class T>
    uint64_t Put(const T& value, uint64_t alignment = 8) {
        const uint64_t at = Reserve(sizeof(T), alignment);
        Write(at, value);
        return at;
    }
    uint64_t PutBytes(const void* data, uint64_t size, uint64_t alignment) {
        const uint64_t at = Reserve(size, alignment);
        if (size != 0) {
            std::memcpy(bytes_.data() + at, data, size);
        }
        return at;
    }
    uint64_t PutString(const std::string& text) { return PutBytes(text.c_str(), text.size() + 1, 1); }
    void Point(uint64_t field, uint64_t target) {
        Write<uint64_t>(field, target);
        offsets_.push_back(field);
    }
    Bytes Finish() {
        Reserve(0, 8);
        pactool::BinaBlock block;
        block.data = bytes_;
        std::sort(offsets_.begin(), offsets_.end());
        block.offsets = offsets_;
        Bytes out;
        std::string error;
        pactool::WriteBina({block}, pactool::BinaOptions{}, &out, &error);
        return out;
    }

private:
    Bytes bytes_;
    std::vector<uint64_t> offsets_;
};

template <class T>
void PointValue(Block& block, uint64_t field, const std::optional<T>& value) {
    if (value) {
        block.Point(field, block.Put(*value, alignof(T)));
    }
}

void PointString(Block& block, uint64_t field, const std::optional<std::string>& value) {
    if (value) {
        block.Point(field, block.PutString(*value));
    }
}

void WriteLayoutSlots(Block& block, uint64_t at, const LayoutSlotsModel& layout) {
    PointValue(block, at + 32, layout.alignH);
    PointValue(block, at + 40, layout.alignV);
    PointValue(block, at + 48, layout.autoLineBreak);
    PointValue(block, at + 56, layout.fitting);
    PointValue(block, at + 64, layout.lineInterval);
    if (layout.margin) block.Point(at + 72, block.PutBytes(layout.margin->data(), sizeof(float) * 4, alignof(float)));
    PointValue(block, at + 80, layout.useRubyAlignmentV);
}

uint64_t WriteStyle(Block& block, const StyleModel& style) {
    const uint64_t at = block.Reserve(8 * kStyleSlots);
    block.Point(at, block.PutString(style.name));
    if (style.layout) {
        WriteLayoutSlots(block, at, *style.layout);
        return at;
    }
    PointString(block, at + 8, style.font);
    PointValue(block, at + 16, style.characterSize);
    PointValue(block, at + 24, style.lineSpacing);
    PointValue(block, at + 32, style.characterSpacing);
    PointValue(block, at + 40, style.color);
    PointValue(block, at + 48, style.kerning);
    PointString(block, at + 56, style.rubyFont);
    PointValue(block, at + 64, style.flag);
    PointValue(block, at + 72, style.rubyRatio);
    PointValue(block, at + 80, style.rubyValueA);
    PointValue(block, at + 88, style.rubyValueB);
    PointValue(block, at + 96, style.oblique);
    PointValue(block, at + 104, style.decorationIndex);
    return at;
}

// A pointer list: u16 count, padding, then a pointer to `count` pointers.
uint64_t PointerList(Block& block, const std::vector<uint64_t>& targets) {
    const uint64_t list = block.Reserve(16);
    block.Write<uint16_t>(list, static_cast<uint16_t>(targets.size()));
    if (!targets.empty()) {
        const uint64_t array = block.Reserve(8 * targets.size());
        block.Point(list + 8, array);
        for (size_t i = 0; i < targets.size(); ++i) {
            block.Point(array + 8 * i, targets[i]);
        }
    }
    return list;
}

uint64_t StyleSet(Block& block, const StyleSetModel& set) {
    const uint64_t at = block.Reserve(24);
    block.Point(at, block.PutString(set.language));
    block.Write<uint16_t>(at + 8, static_cast<uint16_t>(set.styles.size()));
    if (!set.styles.empty()) {
        const uint64_t array = block.Reserve(8 * set.styles.size());
        block.Point(at + 16, array);
        for (size_t i = 0; i < set.styles.size(); ++i) {
            block.Point(array + 8 * i, WriteStyle(block, set.styles[i]));
        }
    }
    return at;
}

}  // namespace

Bytes WriteTextTable(const TextTableModel& model) {
    Block block;
    const uint64_t header = block.Reserve(24);
    block.Write<uint8_t>(header, model.version);
    block.Write<uint8_t>(header + 1, model.languageIndex);
    block.Write<uint16_t>(header + 2, static_cast<uint16_t>(model.cells.size()));
    block.Point(header + 16, block.PutString(model.languageName));
    const uint64_t cells = block.Reserve(48 * model.cells.size());
    if (!model.cells.empty()) {
        block.Point(header + 8, cells);
    }
    for (size_t i = 0; i < model.cells.size(); ++i) {
        const CellModel& cell = model.cells[i];
        const uint64_t at = cells + 48 * i;
        block.Point(at + 8, block.PutString(cell.key));
        std::u16string text = cell.text;
        text.push_back(u'\0');
        block.Point(at + 24, block.PutBytes(text.data(), text.size() * 2, 2));
        block.Write<int32_t>(at + 32, static_cast<int32_t>(cell.text.size()));
        if (cell.fontStyle || cell.layoutStyle) {
            const uint64_t styles = block.Reserve(24);
            block.Point(at + 16, styles);
            if (cell.fontStyle) {
                block.Point(styles + 8, WriteStyle(block, *cell.fontStyle));
            }
            if (cell.layoutStyle) {
                block.Point(styles + 16, WriteStyle(block, *cell.layoutStyle));
            }
        }
    }
    return block.Finish();
}

Bytes WriteTextProject(const TextProjectModel& model) {
    Block block;
    const uint64_t header = block.Reserve(24);
    block.Write<uint8_t>(header, model.version);
    const uint64_t info = block.Reserve(16);
    block.Point(header + 8, info);
    std::vector<uint64_t> languages;
    for (const TextProjectModel::Language& language : model.languages) {
        const uint64_t entry = block.Reserve(24);
        block.Point(entry, block.PutString(language.name));
        block.Write<uint16_t>(entry + 16, language.index);
        languages.push_back(entry);
    }
    block.Point(info + 8, PointerList(block, languages));
    const uint64_t tables = block.Reserve(24);
    block.Point(header + 16, tables);
    const size_t count = std::max(model.fontStyleSets.size(), model.layoutStyleSets.size());
    block.Write<uint16_t>(tables, static_cast<uint16_t>(count));
    for (const bool layout : {false, true}) {
        const std::vector<StyleSetModel>& sets = layout ? model.layoutStyleSets : model.fontStyleSets;
        const uint64_t array = block.Reserve(8 * count);
        block.Point(tables + (layout ? 16 : 8), array);
        for (size_t i = 0; i < sets.size(); ++i) {
            block.Point(array + 8 * i, StyleSet(block, sets[i]));
        }
    }
    return block.Finish();
}

Bytes WriteTextMeta(const TextMetaModel& model) {
    Block block;
    const uint64_t header = block.Reserve(24);
    block.Write<uint8_t>(header, model.version);
    std::vector<uint64_t> fonts;
    for (const FontEntryModel& font : model.fonts) {
        const uint64_t entry = block.Reserve(48);
        block.Write<uint16_t>(entry, static_cast<uint16_t>(font.members.size()));
        block.Point(entry + 16, block.PutString(font.name));
        block.Write<float>(entry + 32, font.adjustments[0]);
        block.Write<float>(entry + 36, font.adjustments[1]);
        block.Write<uint8_t>(entry + 40, font.rasterizer);
        block.Write<float>(entry + 44, font.adjustments[2]);
        if (!font.members.empty()) {
            const uint64_t array = block.Reserve(8 * font.members.size());
            block.Point(entry + 8, array);
            for (size_t m = 0; m < font.members.size(); ++m) {
                block.Point(array + 8 * m, block.PutString(font.members[m]));
            }
        }
        fonts.push_back(entry);
    }
    block.Point(header + 8, PointerList(block, fonts));
    std::vector<uint64_t> icons;
    for (const IconEntryModel& icon : model.icons) {
        const uint64_t entry = block.Reserve(56);
        block.Point(entry, block.PutString(icon.name));
        block.Point(entry + 8, block.PutString(icon.texture));
        for (int i = 0; i < 4; ++i) {
            block.Write<float>(entry + 16 + 4 * static_cast<uint64_t>(i), icon.factors[i]);
            block.Write<float>(entry + 32 + 4 * static_cast<uint64_t>(i), icon.uv[i]);
        }
        block.Write<uint8_t>(entry + 48, icon.flags);
        icons.push_back(entry);
    }
    block.Point(header + 16, PointerList(block, icons));
    return block.Finish();
}

std::u16string Tag(uint32_t kind, const std::string& payload) {
    std::u16string out(1, static_cast<char16_t>(0xE000 | (kind & 0xF) | ((payload.size() & 0x7F) << 5)));
    for (const char c : payload) {
        out.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
    }
    return out;
}

std::u16string VariableTag(const std::string& name) { return Tag(1, name); }

std::u16string IconTag(const std::string& name) { return Tag(4, name); }

}  // namespace text_pack_writer
