#include "tools/game_data/text_source.h"

#include <set>

#include "tools/game_data/utf.h"

namespace game_data {

bool ReadTextTable(const SourceFile& file, text_pack_writer::TextTableModel* table, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"language", "index", "texts"});
    table->languageName = reader.String(root, "language");
    table->languageIndex = static_cast<uint8_t>(reader.Integer(root, "index", 0, 255));
    const YAML::Node texts = reader.Member(root, "texts");
    if (!reader.Failed() && !texts.IsMap()) reader.Fail(texts, "\"texts\" must map text keys to texts");
    std::set<std::string> keys;
    for (auto it = texts.begin(); !reader.Failed() && it != texts.end(); ++it) {
        const std::string key = it->first.Scalar();
        if (!keys.insert(key).second) {
            reader.Fail(it->first, "the text key \"" + key + "\" appears twice");
            break;
        }
        text_pack_writer::CellModel cell;
        cell.key = key;
        cell.text = ToUtf16(reader.AsString(it->second));
        table->cells.push_back(std::move(cell));
    }
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    return true;
}

bool ReadTextProject(const SourceFile& file, const Palette& palette, text_pack_writer::TextProjectModel* project,
                     text_pack_writer::TextMetaModel* meta, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"languages", "styles", "fonts"});
    const YAML::Node languages = reader.SequenceOr(root, "languages");
    for (size_t i = 0; !reader.Failed() && i < languages.size(); ++i) {
        reader.OnlyKeys(languages[i], {"name", "index"});
        const std::string name = reader.String(languages[i], "name");
        const auto index = static_cast<uint16_t>(reader.Integer(languages[i], "index", 0, 255));
        project->languages.push_back({name, index});
    }
    const YAML::Node styles = root["styles"];
    if (styles.IsDefined() && !styles.IsMap()) reader.Fail(styles, "\"styles\" must map languages to style lists");
    for (auto it = styles.begin(); !reader.Failed() && styles.IsMap() && it != styles.end(); ++it) {
        text_pack_writer::StyleSetModel set;
        set.language = it->first.Scalar();
        if (!it->second.IsSequence()) reader.Fail(it->second, "a language's styles are a list");
        for (size_t i = 0; !reader.Failed() && i < it->second.size(); ++i) {
            const YAML::Node style = it->second[i];
            reader.OnlyKeys(style, {"name", "font", "size", "line_spacing", "colour"});
            text_pack_writer::StyleModel model;
            model.name = reader.String(style, "name");
            model.font = reader.String(style, "font");
            model.characterSize = static_cast<float>(reader.Number(style, "size"));
            if (style["line_spacing"].IsDefined()) model.lineSpacing = static_cast<float>(reader.Number(style, "line_spacing"));
            if (style["colour"].IsDefined()) model.color = palette.Resolve(reader, style["colour"]).ToRgba();
            set.styles.push_back(std::move(model));
        }
        project->fontStyleSets.push_back(set);
        project->layoutStyleSets.push_back(text_pack_writer::StyleSetModel{set.language, {}});
    }
    const YAML::Node fonts = reader.SequenceOr(root, "fonts");
    for (size_t i = 0; !reader.Failed() && i < fonts.size(); ++i) {
        reader.OnlyKeys(fonts[i], {"name", "members"});
        text_pack_writer::FontEntryModel font;
        font.name = reader.String(fonts[i], "name");
        const YAML::Node members = reader.SequenceOr(fonts[i], "members");
        for (size_t m = 0; !reader.Failed() && m < members.size(); ++m) font.members.push_back(reader.AsString(members[m]));
        meta->fonts.push_back(std::move(font));
    }
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    return true;
}

}  // namespace game_data
