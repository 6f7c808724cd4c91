// Writes the seeds of the text and layout fuzz targets with the project's own writers: layout
// files of every cast kind with animations, and tagged texts of every tag type.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/text/tagged_text.h"
#include "engine/ui/orvanite/layout_format.h"
#include "tools/layout_writer/layout_writer.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace {

bool Save(const std::filesystem::path& folder, const std::string& name, const void* data, size_t size) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

layout_writer::LayoutModel Layout(bool threeD) {
    using namespace layout_writer;
    LayoutModel model;
    model.projectName = "seed";
    model.textureLists.push_back({"tex", {{"t", "file", 64, 64, 0, {{0.0f, 0.0f, 0.5f, 0.5f}}}}});
    model.otherChunks.push_back({0x4B4E554A, {1, 2, 3, 4}});
    SceneModel scene;
    scene.name = "scene";
    LayerModel layer;
    layer.name = "layer";
    layer.flags = threeD ? Orvanite::kLayer3D : 0;
    CastModel image;
    image.name = "image";
    image.id = 1;
    image.flags = Orvanite::kCastKindImage;
    image.firstChild = 1;
    image.image = ImageModel{};
    image.image->width = 32;
    image.image->height = 16;
    image.image->crops[0] = {{0, 0, 0}};
    CastModel slice;
    slice.name = "slice";
    slice.id = 2;
    slice.flags = Orvanite::kCastKindSlice | (1u << 19);
    slice.nextSibling = 2;
    slice.slice = SliceModel{};
    slice.slice->columns = 3;
    slice.slice->rows = 3;
    slice.slice->width = 90;
    slice.slice->height = 90;
    slice.slice->cells.resize(9);
    slice.slice->crops = {{0, 0, 0}};
    CastModel reference;
    reference.name = "reference";
    reference.id = 3;
    reference.flags = Orvanite::kCastKindReference;
    reference.reference = ReferenceModel{0, 0, 0, 7};
    image.image->flags |= 0x100;
    TextModel text;
    text.flags = 1;
    text.text = "ab\r\n\xE3\x81\x82";
    text.lineHeight = 8;
    text.font = FontModel{{{u'a', 0, 0, 0}, {0x3042, 0, 0, 0}}};
    image.image->text = text;
    std::vector<uint8_t> trail(sizeof(Orvanite::TrailRecord), 0);
    trail[12] = 3;  // copies
    trail[16] = 1;  // interval
    slice.slice->effect = EffectModel{1, trail};
    layer.casts = {image, slice, reference};
    AnimationModel animation;
    animation.name = "in";
    animation.id = 7;
    animation.frameCount = 20;
    TrackModel track;
    track.kind = 0;
    track.flags = Orvanite::kInterpolationHermite | static_cast<uint32_t>(Orvanite::ValueType::kFloat) | Orvanite::kRepeat;
    track.lastFrame = 20;
    for (const int32_t frame : {0, 20}) {
        const float values[3] = {static_cast<float>(frame), 1.0f, 1.0f};
        track.keys.insert(track.keys.end(), reinterpret_cast<const uint8_t*>(&frame), reinterpret_cast<const uint8_t*>(&frame) + 4);
        track.keys.insert(track.keys.end(), reinterpret_cast<const uint8_t*>(values), reinterpret_cast<const uint8_t*>(values) + 12);
        ++track.keyCount;
    }
    animation.links.push_back({1, {track}});
    layer.animations = {animation, animation};
    scene.layers.push_back(layer);
    model.scenes.push_back(scene);
    return model;
}

template <class T>
T ReadSeedField(const std::vector<uint8_t>& file, uint64_t at) {
    T value{};
    if (at + sizeof(T) <= file.size()) std::memcpy(&value, file.data() + at, sizeof(T));
    return value;
}

// The offset of the first scene's first layer record, following the project chunk's pointers.
uint64_t FirstLayerRecord(const std::vector<uint8_t>& file) {
    using namespace Orvanite;
    // Each chunk, the file header first, is followed by the next one.
    uint64_t chunk = 0;
    for (uint32_t i = 0; i < ReadSeedField<uint32_t>(file, offsetof(FileHeader, chunkCount)); ++i) {
        chunk += sizeof(ChunkHeader) + ReadSeedField<uint32_t>(file, chunk + offsetof(ChunkHeader, size));
        if (ReadSeedField<uint32_t>(file, chunk) == kMagicProject) {
            const uint64_t project = chunk + ReadSeedField<uint32_t>(file, chunk + offsetof(ProjectChunk, recordOffset));
            const uint64_t scene = ReadSeedField<uint64_t>(file, project + offsetof(ProjectRecord, scenes));
            return ReadSeedField<uint64_t>(file, scene + offsetof(SceneRecord, layers));
        }
    }
    return 0;
}

std::u16string TaggedText() {
    using rk::font::MakeTag;
    using rk::font::TagType;
    std::u16string text = u"Hello ";
    text += MakeTag(TagType::kColor, false, 2);
    text += {0xFF00, 0x00FF};
    text += u"world";
    text += MakeTag(TagType::kColor, true);
    text += MakeTag(TagType::kRuby, false);
    text += u"\u304b\u3093";
    text += u'\0';
    text += u"\u6f22";
    text += MakeTag(TagType::kRuby, true);
    text += MakeTag(TagType::kCharacterSize, false);
    text += u'\x20';
    text += MakeTag(TagType::kVariable, false);
    text += u"name";
    text += u'\0';
    text += MakeTag(TagType::kInlineObject, false);
    text += u"icon";
    text += u'\0';
    text += MakeTag(TagType::kLetterSpacing, false);
    text += u'\x03';
    text += u"\u3042\u3044\u3046\u3002\n\u300c\u3048\u300d";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_fuzz_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "layout");
    std::filesystem::create_directories(root / "tagged_text");
    bool ok = true;
    for (const bool threeD : {false, true}) {
        const std::vector<uint8_t> file = layout_writer::WriteLayout(Layout(threeD));
        ok = Save(root / "layout", threeD ? "layer3d.swif" : "layer2d.swif", file.data(), file.size()) && ok;
    }
    {
        // Once a hang: a chunk size that wrapped the next chunk's position back onto itself,
        // with a chunk count that grew the chunk list without end.
        std::vector<uint8_t> file = layout_writer::WriteLayout(Layout(false));
        const uint32_t wrapping = 0xFFFFFFF8u;
        const uint32_t count = 0x0FFFFFFFu;
        std::memcpy(file.data() + 0x18 + 4, &wrapping, 4);
        std::memcpy(file.data() + 8, &count, 4);
        ok = Save(root / "layout", "wrapping_chunk.swif", file.data(), file.size()) && ok;
    }
    {
        // Once a load of half a minute: a layer's animation count read from the bytes of a
        // float (100.0), walked animation by animation by the reference cast that shows it.
        std::vector<uint8_t> file = layout_writer::WriteLayout(Layout(false));
        const uint64_t layer = FirstLayerRecord(file);
        const uint32_t count = 0x42C80000u;
        if (layer == 0) {
            std::fprintf(stderr, "text_fuzz_seed_maker: no layer record in the layout seed\n");
            return 1;
        }
        std::memcpy(file.data() + layer + offsetof(Orvanite::LayerRecord, animationCount), &count, 4);
        ok = Save(root / "layout", "float_as_animation_count.swif", file.data(), file.size()) && ok;
    }
    std::filesystem::create_directories(root / "text_pack");
    {
        using namespace text_pack_writer;
        StyleModel style;
        style.name = "title";
        style.characterSize = 32.0f;
        style.color = 0xFF8000FFu;
        TextTableModel table;
        table.languageName = "ja";
        table.languageIndex = 1;
        table.cells = {{"menu", u"\u30e1\u30cb\u30e5\u30fc" + VariableTag("name"), style, style}, {"empty", u"", {}, {}}};
        const Bytes tableBytes = WriteTextTable(table);
        ok = Save(root / "text_pack", "table.bin", tableBytes.data(), tableBytes.size()) && ok;
        TextProjectModel project;
        project.languages = {{"en", 0}, {"ja", 1}};
        project.fontStyleSets = {{"ja", {style}}};
        project.layoutStyleSets = {{"ja", {style}}};
        const Bytes projectBytes = WriteTextProject(project);
        ok = Save(root / "text_pack", "project.bin", projectBytes.data(), projectBytes.size()) && ok;
        TextMetaModel meta;
        meta.fonts = {{"body", {}, {1.0f, 0.0f, 0.0f}, 0}, {"ui", {"body"}, {}, 0}};
        meta.icons = {{"btn", "icons"}};
        const Bytes metaBytes = WriteTextMeta(meta);
        ok = Save(root / "text_pack", "meta.bin", metaBytes.data(), metaBytes.size()) && ok;
    }
    const std::u16string text = TaggedText();
    ok = Save(root / "tagged_text", "tags.u16", text.data(), text.size() * 2) && ok;
    // Once a hang: a line whose only break lies before its first character (an opening
    // bracket moves down with its word).
    const std::u16string bracketLine = u"\u300c" + std::u16string(43, u'w');
    ok = Save(root / "tagged_text", "bracket_line.u16", bracketLine.data(), bracketLine.size() * 2) && ok;
    return ok ? 0 : 1;
}
