#pragma once
#include <string>
#include <vector>

#include "tools/game_data/data_source.h"
#include "tools/game_data/palette.h"
#include "tools/pactool/pac_writer.h"

// Turns the sources of one pack into the pack's entries, each by the kind its file name
// ends in:
//   NAME.texture.yaml     a texture recipe           -> ResTexture NAME (packed DDS with mips)
//   NAME.layout.yaml      a layout description       -> ResOrvaniteProject NAME.swif (a layout file)
//   NAME.text.yaml        one language's text table  -> ResText NAME
//   NAME.project.yaml     languages, styles, fonts   -> ResTextProject and ResTextMeta NAME
//   NAME.font.yaml        a font choice              -> ResScalableFontSet NAME
//   NAME.characters.yaml  character records          -> a portrait and an emblem texture each
//   NAME.ability_ui.yaml  skill battle display        -> ResReflection NAME
//   NAME.bmpfont.yaml     a bitmap font               -> ResTexture NAME_00 and ResBitmapFont NAME
namespace game_data {

// The resource type the layout runtime loads a layout as.
inline constexpr const char kLayoutEntryType[] = "ResOrvaniteProject";
inline constexpr const char kLayoutExtension[] = "swif";

// Appends the entries one source makes. False with the file, line and reason on the first
// error.
[[nodiscard]] bool ConvertSource(const std::string& path, const Palette& palette,
                                 std::vector<pactool::PacEntry>* entries, SourceError* error);

// Every source's entries in one pack file, written aside and renamed into place so that a
// failed build leaves no half-written pack.
[[nodiscard]] bool BuildPack(const std::string& output, const std::string& palettePath,
                             const std::vector<std::string>& sources, SourceError* error);

}  // namespace game_data
