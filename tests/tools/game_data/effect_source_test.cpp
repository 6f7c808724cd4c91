// Particle effect sources: a source becomes an effect file whose emitters the particle runtime
// plays, and a source with a fault names its line instead of writing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/effect_instance.h"
#include "engine/render/gfx/effect/particle_emitter.h"
#include "tools/game_data/effect_source.h"

namespace game_data {
namespace {

bool ConvertEffectText(const std::string& text, pactool::Bytes* image, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/ui/spark.effect.yaml", text, error)) return false;
    Palette palette;
    palette.Set("accent", {1.0f, 0.5f, 0.0f, 1.0f});
    return ConvertEffect(file, palette, image, error);
}

TEST(EffectSource, AnEffectSourceBecomesAnEffectFileTheRuntimePlays) {
    const std::string text =
        "emitters:\n"
        "  - life: 0.5\n"
        "    burst: 12\n"
        "    max: 40\n"
        "    speed: 2\n"
        "    size: [0.2, 0.1]\n"
        "    pull: [0, -1, 0]\n"
        "    colour: [accent, \"#FFFFFF00\"]\n"
        "  - life: 1\n"
        "    rate: 30\n"
        "    max: 10\n"
        "    draw: opaque\n";
    pactool::Bytes image;
    SourceError error;
    ASSERT_TRUE(ConvertEffectText(text, &image, &error)) << error.line << ": " << error.reason;
    ASSERT_NE(rk::eff::RelocateEffectImage(image.data(), image.size()), nullptr);
    const uint8_t* first = image.data() + rk::eff::EffectImageLayout::kHeaderSize;
    const rk::eff::EmitterSettings spark = rk::eff::EmitterSettings::Read(first);
    EXPECT_EQ(spark.burst, 12u);
    EXPECT_EQ(spark.maxParticles, 40u);
    EXPECT_FLOAT_EQ(spark.startSize, 0.2f);
    EXPECT_FLOAT_EQ(spark.pull.y, -1.0f);
    EXPECT_FLOAT_EQ(spark.birthColor[1], 0.5f);
    EXPECT_FLOAT_EQ(spark.deathColor[3], 0.0f);
    const rk::eff::EffectInstance instance("spark", image.data(), 0);
    EXPECT_EQ(instance.GetDrawMode(), 1) << "transparent";
    const rk::eff::EmitterSettings glow =
        rk::eff::EmitterSettings::Read(first + rk::eff::EffectImageLayout::kRecordSize);
    EXPECT_FLOAT_EQ(glow.rate, 30.0f);
}

TEST(EffectSource, AFaultNamesItsLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"no emitters", "emitters: []\n", 1},
        {"an emitter that is no map", "emitters:\n  - 5\n", 2},
        {"a life of text", "emitters:\n  - life: long\n    burst: 1\n    max: 5\n", 2},
        {"no life", "emitters:\n  - burst: 3\n    max: 5\n", 2},
        {"nothing born", "emitters:\n  - life: 1\n    max: 5\n", 2},
        {"too many", "emitters:\n  - life: 1\n    burst: 1\n    max: 5000\n", 4},
        {"a negative size", "emitters:\n  - life: 1\n    burst: 1\n    max: 5\n    size: [-1, 1]\n", 5},
        {"a wide cone", "emitters:\n  - life: 1\n    burst: 1\n    max: 5\n    cone: 4\n", 5},
        {"an unknown draw", "emitters:\n  - life: 1\n    burst: 1\n    max: 5\n    draw: sideways\n", 5},
        {"an unknown key", "emitters:\n  - life: 1\n    burst: 1\n    max: 5\n    colours: [a, b]\n", 5},
        {"one colour", "emitters:\n  - life: 1\n    burst: 1\n    max: 5\n    colour: [accent]\n", 5},
    };
    for (const Case& c : cases) {
        pactool::Bytes image;
        SourceError error;
        EXPECT_FALSE(ConvertEffectText(c.text, &image, &error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what << ": " << error.reason;
        EXPECT_TRUE(image.empty()) << c.what;
    }
}

}  // namespace
}  // namespace game_data
