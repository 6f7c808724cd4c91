// Seeds the readers the game's image goes through with files the game data tool makes from
// the real sources under data/: a layout, the text tables and project, textures with their
// mip levels, and the pack that holds a few of them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/game_data/pack_sources.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

namespace fs = std::filesystem;

bool Save(const fs::path& folder, const std::string& name, const pactool::Bytes& bytes) {
    fs::create_directories(folder);
    std::string error;
    if (!pactool::WriteWholeFile((folder / name).string(), bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: game_data_seed_maker <seed folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path data = fs::path(FALLBLOCK_SOURCE_DIR) / "data";
    game_data::SourceFile paletteFile;
    game_data::Palette palette;
    game_data::SourceError error;
    std::vector<pactool::PacEntry> entries;
    const char* sources[] = {"ui/ui_common/window_popup.layout.yaml", "ui/ui_common/blob_red.texture.yaml",
                             "ui/ui_common/window.texture.yaml", "text/text_common/text_common.project.yaml",
                             "text/text_common/text_common_ja.text.yaml"};
    bool ok = paletteFile.Load((data / "palette.yaml").string(), &error) && palette.Load(paletteFile, &error);
    for (const char* source : sources) {
        ok = ok && game_data::ConvertSource((data / source).string(), palette, &entries, &error);
    }
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.ToString().c_str());
        return 1;
    }
    for (const pactool::PacEntry& entry : entries) {
        const std::string name = "game_data_" + entry.name + "_" + entry.type;
        if (entry.type == game_data::kLayoutEntryType) ok = Save(root / "layout", name + ".swif", entry.data) && ok;
        if (entry.type == "ResTexture") ok = Save(root / "texture_file", name + ".dds", entry.data) && ok;
        if (entry.type.rfind("ResText", 0) == 0) ok = Save(root / "text_pack", name + ".bin", entry.data) && ok;
    }
    std::vector<pactool::PackFile> files;
    std::string failure;
    // Without the textures the pack seed stays small enough for quick mutation runs.
    std::vector<pactool::PacEntry> small;
    for (const pactool::PacEntry& entry : entries) {
        if (entry.type != "ResTexture") small.push_back(entry);
    }
    if (!pactool::BuildPackFiles("game_data.pac", small, pactool::PacOptions{}, &files, &failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    for (const pactool::PackFile& file : files) ok = Save(root / "pac", file.name, file.bytes) && ok;
    return ok ? 0 : 1;
}
