// The per-character flags: a source becomes the record the program reads, what it does not
// give at the record's own default, and a source with a fault names its line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/container/bina_file.h"
#include "src/game/param/character_common_param.h"
#include "tools/game_data/character_param_source.h"

namespace game_data {
namespace {

using app::rfl::CharacterCommonParam;

bool ConvertFlags(const std::string& text, std::vector<uint64_t>* words, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/rfl/common/bad.character_param.yaml", text, error)) return false;
    pactool::Bytes bytes;
    if (!ConvertCharacterParam(file, &bytes, error)) return false;
    words->assign((bytes.size() + 7) / 8, 0);
    std::memcpy(words->data(), bytes.data(), bytes.size());
    return true;
}

const CharacterCommonParam* RelocatedFlags(std::vector<uint64_t>& words) {
    const rk::fnd::BinaFile bina(words.data(), words.size() * 8);
    return bina.IsValid() ? static_cast<const CharacterCommonParam*>(bina.GetDataBlock(-1)) : nullptr;
}

TEST(CharacterParamSourceTest, EachCharacterLandsAtItsIdOverTheDefaultRecord) {
    const std::string source =
        "characters:\n"
        "  - {id: 0, style: 2, hasFlipedTexture: true}\n"
        "  - id: 25\n"
        "    voiceChangedResSuffixType: 1\n"
        "  - {id: 41, style: 1, hasFlipedTexture: false, voiceChangedResSuffixType: 1}\n";
    std::vector<uint64_t> words;
    SourceError error;
    ASSERT_TRUE(ConvertFlags(source, &words, &error)) << error.ToString();
    const CharacterCommonParam* record = RelocatedFlags(words);
    ASSERT_NE(record, nullptr);

    CharacterCommonParam want{};
    want.charaParam[0].style = 2;
    want.charaParam[0].hasFlipedTexture = true;
    want.charaParam[25].voiceChangedResSuffixType = 1;
    want.charaParam[41].style = 1;
    want.charaParam[41].voiceChangedResSuffixType = 1;
    EXPECT_EQ(std::memcmp(record, &want, sizeof(want)), 0);
    // Three bytes a character: the last character's variant is the record's last byte.
    const auto* bytes = reinterpret_cast<const uint8_t*>(record);
    EXPECT_EQ(bytes[3 * 25 + 2], 1);
    EXPECT_EQ(bytes[sizeof(want) - 1], 1);
    EXPECT_EQ(bytes[sizeof(want) - 3], 1);
}

TEST(CharacterParamSourceTest, AnEmptySourceGivesTheDefaultRecord) {
    std::vector<uint64_t> words;
    SourceError error;
    ASSERT_TRUE(ConvertFlags("characters: []\n", &words, &error)) << error.ToString();
    const CharacterCommonParam* record = RelocatedFlags(words);
    ASSERT_NE(record, nullptr);
    const CharacterCommonParam want{};
    EXPECT_EQ(std::memcmp(record, &want, sizeof(want)), 0);
}

TEST(CharacterParamSourceTest, FaultsNameTheirLine) {
    const std::string first = "characters:\n  - {id: 3, style: 1}\n";
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"an unknown top key", "character:\n  - {id: 1}\n", 1},
        {"characters not a list", "characters: {id: 1}\n", 1},
        {"a character not a mapping", first + "  - 4\n", 3},
        {"a misspelt key", first + "  - {id: 4, hasFlippedTexture: true}\n", 3},
        {"no id", first + "  - {style: 1}\n", 3},
        {"an id past the last", first + "  - {id: 42}\n", 3},
        {"a negative id", first + "  - {id: -1}\n", 3},
        {"a fractional id", first + "  - {id: 2.5}\n", 3},
        {"an id given twice", first + "  - {id: 5}\n  - {id: 3}\n", 4},
        {"a style past four-block", first + "  - {id: 4, style: 3}\n", 3},
        {"a negative style", first + "  - {id: 4, style: -1}\n", 3},
        {"a variant past the dark look", first + "  - {id: 4, voiceChangedResSuffixType: 2}\n", 3},
        {"a flag that is no boolean", first + "  - {id: 4, hasFlipedTexture: 2}\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint64_t> words;
        SourceError error;
        EXPECT_FALSE(ConvertFlags(c.text, &words, &error));
        EXPECT_EQ(error.line, c.line) << error.ToString();
        EXPECT_FALSE(error.reason.empty());
    }
}

}  // namespace
}  // namespace game_data
