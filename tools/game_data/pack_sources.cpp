#include "tools/game_data/pack_sources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/game_data/ability_boss_source.h"
#include "tools/game_data/ability_param_source.h"
#include "tools/game_data/character_param_source.h"
#include "tools/game_data/ability_ui_source.h"
#include "tools/game_data/adventure_source.h"
#include "tools/game_data/bitmap_font_source.h"
#include "tools/game_data/effect_source.h"
#include "tools/game_data/character_art.h"
#include "tools/game_data/layout_source.h"
#include "tools/game_data/lesson_skill_battle_source.h"
#include "tools/game_data/staff_roll_source.h"
#include "tools/game_data/text_source.h"
#include "tools/game_data/texture_recipe.h"
#include "tools/layout_writer/layout_writer.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace game_data {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string StemOf(const std::string& path, const std::string& kindSuffix) {
    const std::string file = std::filesystem::path(path).filename().string();
    return file.substr(0, file.size() - kindSuffix.size());
}

pactool::PacEntry Entry(const char* type, const std::string& name, const char* extension, pactool::Bytes data,
                        bool bina) {
    pactool::PacEntry entry;
    entry.type = type;
    entry.name = name;
    entry.extension = extension;
    entry.data = std::move(data);
    entry.bina = bina;
    return entry;
}

// Textures go into the image packed: the generated art is mostly flat colour, which one LZ4
// block each keeps to a small part of its plain size, and the program unpacks it only while it
// makes the texture.
pactool::PacEntry TextureEntry(const std::string& name, const TextureImage& image) {
    return Entry("ResTexture", name, "dds", default_texture_writer::PackDds(EncodeTexture(image)), false);
}

bool ConvertTexture(const SourceFile& file, const std::string& name, const Palette& palette,
                    std::vector<pactool::PacEntry>* entries, SourceError* error) {
    TextureImage image;
    if (!DrawTextureRecipe(file, palette, &image, error)) return false;
    entries->push_back(TextureEntry(name, image));
    return true;
}

bool ConvertLayout(const SourceFile& file, const std::string& name, const Palette& palette,
                   std::vector<pactool::PacEntry>* entries, SourceError* error) {
    layout_writer::LayoutModel layout;
    if (!ReadLayout(file, palette, &layout, error)) return false;
    entries->push_back(Entry(kLayoutEntryType, name, kLayoutExtension, layout_writer::WriteLayout(layout), false));
    return true;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A layout written once for every character ("for_each_character: {name, count}"): one project
// per character id below the count, named by the pattern, with "%id%" (the id in two digits)
// and "%code%" (the character code, "CHR" and the id + 1 in two digits) put into the name and
// the text. The text keeps its lines, so an error names the template's own line.
bool ConvertCharacterLayouts(const SourceFile& file, const Palette& palette,
                             std::vector<pactool::PacEntry>* entries, SourceError* error) {
    constexpr int64_t kMostCharacters = 99;
    SourceReader reader(file);
    const YAML::Node each = reader.Member(file.GetRoot(), "for_each_character");
    reader.OnlyKeys(each, {"name", "count"});
    const std::string pattern = reader.String(each, "name");
    const int64_t count = reader.Integer(each, "count", 1, kMostCharacters);
    if (!reader.Failed() && pattern.find("%code%") == std::string::npos && pattern.find("%id%") == std::string::npos) {
        reader.Fail(each["name"], "the name of a layout for every character holds %code% or %id%");
    }
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    for (int64_t id = 0; id < count; ++id) {
        char digits[8];
        std::snprintf(digits, sizeof(digits), "%02d", static_cast<int>(id));
        char code[8];
        std::snprintf(code, sizeof(code), "CHR%02d", static_cast<int>(id + 1));
        const auto expand = [&](const std::string& t) { return ReplaceAll(ReplaceAll(t, "%id%", digits), "%code%", code); };
        SourceFile one;
        if (!one.Parse(file.GetPath(), expand(file.GetText()), error) ||
            !ConvertLayout(one, expand(pattern), palette, entries, error)) {
            return false;
        }
    }
    return true;
}

bool ConvertTextTable(const SourceFile& file, const std::string& name, std::vector<pactool::PacEntry>* entries,
                      SourceError* error) {
    text_pack_writer::TextTableModel table;
    if (!ReadTextTable(file, &table, error)) return false;
    entries->push_back(Entry("ResText", name, "txt", text_pack_writer::WriteTextTable(table), true));
    return true;
}

bool ConvertTextProject(const SourceFile& file, const std::string& name, const Palette& palette,
                        std::vector<pactool::PacEntry>* entries, SourceError* error) {
    text_pack_writer::TextProjectModel project;
    text_pack_writer::TextMetaModel meta;
    if (!ReadTextProject(file, palette, &project, &meta, error)) return false;
    entries->push_back(Entry("ResTextProject", name, "txp", text_pack_writer::WriteTextProject(project), true));
    entries->push_back(Entry("ResTextMeta", name, "txm", text_pack_writer::WriteTextMeta(meta), true));
    return true;
}

// A font choice: the font file from the system's Debian package and its licence, which the
// source must state so that it stays beside the data.
bool ConvertFont(const SourceFile& file, const std::string& name, std::vector<pactool::PacEntry>* entries,
                 SourceError* error) {
    SourceReader reader(file);
    reader.OnlyKeys(file.GetRoot(), {"file", "package", "licence"});
    const std::string fontFile = reader.String(file.GetRoot(), "file");
    (void)reader.String(file.GetRoot(), "package");
    (void)reader.String(file.GetRoot(), "licence");
    std::vector<uint8_t> image;
    if (!reader.Failed()) {
        std::ifstream stream(fontFile, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        if (!stream.good() && !stream.eof()) image.clear();
        if (image.empty()) reader.Fail(file.GetRoot()["file"], "the font file " + fontFile + " cannot be read (is its package installed?)");
    }
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    entries->push_back(Entry("ResScalableFontSet", name, "fnt",
                             text_pack_writer::WriteFontSet({name, std::move(image), {}}), false));
    return true;
}

constexpr const char* kSecondLookSuffix = "_d";

// A screen's own set of character pictures: the portraits of the looks another character
// source holds, named as the screens ask for them.
bool ConvertCharacterPictures(const SourceFile& file, const Palette& palette, std::vector<pactool::PacEntry>* entries,
                              SourceError* error) {
    SourceReader reader(file);
    reader.OnlyKeys(file.GetRoot(), {"looks", "pictures"});
    const std::string looksPath = reader.String(file.GetRoot(), "looks");
    const std::string stem = reader.String(file.GetRoot(), "pictures");
    if (!reader.Failed() && stem.empty()) reader.Fail(file.GetRoot()["pictures"], "the pictures need a name");
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    SourceFile looksFile;
    const std::filesystem::path from = std::filesystem::path(file.GetPath()).parent_path() / looksPath;
    std::vector<CharacterLook> looks;
    if (!looksFile.Load(from.lexically_normal().string(), error) || !ReadCharacters(looksFile, palette, &looks, error)) {
        return false;
    }
    for (const CharacterLook& look : looks) {
        entries->push_back(TextureEntry(CharacterPictureName(stem, look.id), DrawPortrait(look, palette)));
        // A second voice's look goes by the skin suffix the screens put after the name.
        if (look.hasSecondVoice) {
            entries->push_back(TextureEntry(CharacterPictureName(stem, look.id) + kSecondLookSuffix,
                                            DrawPortrait(SecondVoiceLook(look), palette)));
        }
    }
    return true;
}

bool ConvertCharacters(const SourceFile& file, const Palette& palette, std::vector<pactool::PacEntry>* entries,
                       SourceError* error) {
    if (file.GetRoot()["looks"].IsDefined()) return ConvertCharacterPictures(file, palette, entries, error);
    std::vector<CharacterLook> looks;
    if (!ReadCharacters(file, palette, &looks, error)) return false;
    for (const CharacterLook& look : looks) {
        entries->push_back(TextureEntry(PortraitName(look.id), DrawPortrait(look, palette)));
        if (look.hasSecondVoice) {
            entries->push_back(TextureEntry(SecondVoicePortraitName(look.id), DrawPortrait(SecondVoiceLook(look), palette)));
        }
        entries->push_back(TextureEntry(EmblemName(look.id), DrawEmblem(look, palette)));
        if (look.id < kFieldPlateCharacters) {
            entries->push_back(TextureEntry(FieldPlateName(look.id), DrawFieldPlate(look, palette)));
        }
    }
    return true;
}

bool ConvertAbilityUiSource(const SourceFile& file, const std::string& name, std::vector<pactool::PacEntry>* entries,
                            SourceError* error) {
    pactool::Bytes record;
    if (!ConvertAbilityUi(file, &record, error)) return false;
    entries->push_back(Entry("ResReflection", name, "rfl", std::move(record), true));
    return true;
}

// The skill battle's parameters: skill styles and the characters' special skills.
bool ConvertAbilityParamSource(const SourceFile& file, const std::string& name, std::vector<pactool::PacEntry>* entries,
                               SourceError* error) {
    pactool::Bytes record;
    if (!ConvertAbilityParam(file, &record, error)) return false;
    entries->push_back(Entry("ResReflection", name, "rfl", std::move(record), true));
    return true;
}

// A reflected record that a converter writes whole: the boss battles' and the lessons'
// skill-battle parameters, the per-character flags and the story map.
using RecordConverter = bool (*)(const SourceFile&, pactool::Bytes*, SourceError*);
bool ConvertRecordSource(RecordConverter convert, const SourceFile& file, const std::string& name,
                         std::vector<pactool::PacEntry>* entries, SourceError* error) {
    pactool::Bytes record;
    if (!convert(file, &record, error)) return false;
    entries->push_back(Entry("ResReflection", name, "rfl", std::move(record), true));
    return true;
}

// The story's stage and dialogue parameters, each a reflected record of its own.
bool ConvertAdventureSource(const SourceFile& file, const std::string& name, bool stages,
                            std::vector<pactool::PacEntry>* entries, SourceError* error) {
    pactool::Bytes record;
    const bool converted = stages ? ConvertAdventureStages(file, &record, error) : ConvertAdventureManzai(file, &record, error);
    if (!converted) return false;
    entries->push_back(Entry("ResReflection", name, "rfl", std::move(record), true));
    return true;
}

// The story's staff roll, a reflected record with its lists.
bool ConvertStaffRollSource(const SourceFile& file, const std::string& name, std::vector<pactool::PacEntry>* entries,
                            SourceError* error) {
    pactool::Bytes record;
    if (!ConvertStaffRoll(file, &record, error)) return false;
    entries->push_back(Entry("ResReflection", name, "rfl", std::move(record), true));
    return true;
}

// The page texture goes first, so that the font's page name is found when it is resolved.
bool ConvertBitmapFontSource(const SourceFile& file, const std::string& name, std::vector<pactool::PacEntry>* entries,
                             SourceError* error) {
    TextureImage page;
    pactool::Bytes font;
    if (!ConvertBitmapFont(file, name, &page, &font, error)) return false;
    entries->push_back(TextureEntry(BitmapFontPageName(name), page));
    entries->push_back(Entry("ResBitmapFont", name, "bfnt", std::move(font), true));
    return true;
}

// A story or lesson script: its text as it stands, with the terminator the interpreter reads
// to. A script is plain text, so a NUL byte inside it (a binary file given by mistake) or a
// size far beyond any script is refused with the line it stands on.
constexpr size_t kScriptSourceLimit = 1u << 20;

bool ConvertScriptSource(const std::string& path, const std::string& name, std::vector<pactool::PacEntry>* entries,
                         SourceError* error) {
    std::ifstream stream(path, std::ios::binary);
    pactool::Bytes text(std::istreambuf_iterator<char>(stream), {});
    if (!stream.good() && !stream.eof()) {
        *error = SourceError{path, 0, "the script cannot be read"};
        return false;
    }
    if (text.size() > kScriptSourceLimit) {
        *error = SourceError{path, 0, "the script is larger than " + std::to_string(kScriptSourceLimit) + " bytes"};
        return false;
    }
    int line = 1;
    for (uint8_t byte : text) {
        if (byte == 0) {
            *error = SourceError{path, line, "a NUL byte stands in the script; a script is plain text"};
            return false;
        }
        if (byte == '\n') ++line;
    }
    text.push_back(0);
    entries->push_back(Entry("ResPss", name, "pss", std::move(text), false));
    return true;
}

}  // namespace

bool ConvertSource(const std::string& path, const Palette& palette, std::vector<pactool::PacEntry>* entries,
                   SourceError* error) {
    if (EndsWith(path, ".pss")) return ConvertScriptSource(path, StemOf(path, ".pss"), entries, error);
    SourceFile file;
    if (!file.Load(path, error)) return false;
    struct Kind {
        const char* suffix;
        int which;
    };
    static constexpr Kind kKinds[] = {{".texture.yaml", 0}, {".layout.yaml", 1}, {".text.yaml", 2},
                                      {".project.yaml", 3}, {".font.yaml", 4},   {".characters.yaml", 5},
                                      {".ability_ui.yaml", 6}, {".bmpfont.yaml", 7},
                                      {".adventure_stages.yaml", 8}, {".adventure_manzai.yaml", 9},
                                      {".effect.yaml", 10}, {".staff_roll.yaml", 11},
                                      {".ability_param.yaml", 12}, {".ability_boss.yaml", 13},
                                      {".lesson_skill_battle.yaml", 14}, {".character_param.yaml", 15},
                                      {".adventure_map.yaml", 16}};
    for (const Kind& kind : kKinds) {
        if (!EndsWith(path, kind.suffix)) continue;
        const std::string name = StemOf(path, kind.suffix);
        switch (kind.which) {
        case 0: return ConvertTexture(file, name, palette, entries, error);
        case 1:
            if (file.GetRoot()["for_each_character"].IsDefined()) {
                return ConvertCharacterLayouts(file, palette, entries, error);
            }
            return ConvertLayout(file, name, palette, entries, error);
        case 2: return ConvertTextTable(file, name, entries, error);
        case 3: return ConvertTextProject(file, name, palette, entries, error);
        case 4: return ConvertFont(file, name, entries, error);
        case 6: return ConvertAbilityUiSource(file, name, entries, error);
        case 7: return ConvertBitmapFontSource(file, name, entries, error);
        case 8: return ConvertAdventureSource(file, name, true, entries, error);
        case 9: return ConvertAdventureSource(file, name, false, entries, error);
        case 11: return ConvertStaffRollSource(file, name, entries, error);
        case 12: return ConvertAbilityParamSource(file, name, entries, error);
        case 13: return ConvertRecordSource(&ConvertAbilityBossParam, file, name, entries, error);
        case 14: return ConvertRecordSource(&ConvertLessonSkillBattleParam, file, name, entries, error);
        case 15: return ConvertRecordSource(&ConvertCharacterParam, file, name, entries, error);
        case 16: return ConvertRecordSource(&ConvertAdventureMap, file, name, entries, error);
        case 10: {
            pactool::Bytes image;
            if (!ConvertEffect(file, palette, &image, error)) return false;
            entries->push_back(Entry("ResPelmEffect", name, "pemt", std::move(image), false));
            return true;
        }
        default: return ConvertCharacters(file, palette, entries, error);
        }
    }
    *error = SourceError{path, 0, "the file name does not end in a known kind (.texture.yaml, .layout.yaml, .text.yaml, "
                                  ".project.yaml, .font.yaml, .characters.yaml, .ability_ui.yaml, .bmpfont.yaml, "
                                  ".adventure_stages.yaml, .adventure_manzai.yaml, .adventure_map.yaml, .effect.yaml, .staff_roll.yaml, "
                                  ".ability_param.yaml, .ability_boss.yaml, .lesson_skill_battle.yaml, .character_param.yaml, .pss)"};
    return false;
}

bool BuildPack(const std::string& output, const std::string& palettePath, const std::vector<std::string>& sources,
               SourceError* error) {
    SourceFile paletteFile;
    Palette palette;
    if (!paletteFile.Load(palettePath, error) || !palette.Load(paletteFile, error)) return false;
    std::vector<pactool::PacEntry> entries;
    for (const std::string& source : sources) {
        if (!ConvertSource(source, palette, &entries, error)) return false;
    }
    const std::filesystem::path target(output);
    std::vector<pactool::PackFile> files;
    std::string failure;
    if (!pactool::BuildPackFiles(target.filename().string(), entries, pactool::PacOptions{}, &files, &failure)) {
        *error = SourceError{output, 0, failure};
        return false;
    }
    std::error_code code;
    std::filesystem::create_directories(target.parent_path(), code);
    for (const pactool::PackFile& file : files) {
        if (!pactool::WriteWholeFile((target.parent_path() / file.name).string(), file.bytes, &failure)) {
            *error = SourceError{output, 0, failure};
            return false;
        }
    }
    return true;
}

}  // namespace game_data
