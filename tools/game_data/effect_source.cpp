#include "tools/game_data/effect_source.h"

#include <cmath>
#include <cstdint>

#include "engine/render/gfx/effect/particle_emitter.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace game_data {
namespace {

constexpr int64_t kMaxEmitters = 16;
constexpr double kLongestSeconds = 600.0;
constexpr double kLargestValue = 1.0e6;
constexpr double kPi = 3.14159265358979;
constexpr uint8_t kDrawOpaque = 0;
constexpr uint8_t kDrawTransparent = 1;
constexpr uint8_t kDrawAfterPostEffect = 2;
constexpr uint32_t kOpaqueWordOffset = 2428;

class EffectReader {
public:
    EffectReader(const SourceFile& file, const Palette& palette) : reader_(file), palette_(palette) {}

    bool Read(pactool::Bytes* image, SourceError* error) {
        const YAML::Node& root = reader_.GetFile().GetRoot();
        reader_.OnlyKeys(root, {"emitters"});
        const YAML::Node emitters = reader_.SequenceOr(root, "emitters");
        if (!reader_.Failed() && (emitters.size() == 0 || emitters.size() > static_cast<size_t>(kMaxEmitters))) {
            reader_.Fail(root, "an effect has 1 to " + std::to_string(kMaxEmitters) + " emitters");
        }
        effimagewriter::EffectDesc effect;
        for (size_t i = 0; !reader_.Failed() && i < emitters.size(); ++i) effect.emitters.push_back(ReadEmitter(emitters[i]));
        if (reader_.Failed()) {
            *error = reader_.GetError();
            return false;
        }
        *image = effimagewriter::WriteEffectImage(effect);
        return true;
    }

private:
    float Ranged(const YAML::Node& node, const char* key, double fallback, double low, double high) {
        const double value = reader_.NumberOr(node, key, fallback);
        if (!reader_.Failed() && node[key].IsDefined() && !(value >= low && value <= high)) {
            reader_.Fail(node[key], std::string(key) + " lies between " + std::to_string(low) + " and " + std::to_string(high));
        }
        return static_cast<float>(value);
    }

    std::array<float, 4> Colour(const YAML::Node& value) {
        const Color color = palette_.Resolve(reader_, value);
        return {color.r, color.g, color.b, color.a};
    }

    uint8_t DrawMode(const YAML::Node& node) {
        const std::string draw = reader_.StringOr(node, "draw", "transparent");
        if (draw == "opaque") return kDrawOpaque;
        if (draw == "transparent" || reader_.Failed()) return kDrawTransparent;
        if (draw == "after_post") return kDrawAfterPostEffect;
        reader_.Fail(node["draw"], "draw is \"transparent\", \"opaque\" or \"after_post\"");
        return kDrawTransparent;
    }

    effimagewriter::EmitterDesc ReadEmitter(const YAML::Node& node) {
        effimagewriter::EmitterDesc emitter;
        if (!node.IsMap()) {
            reader_.Fail(node, "an emitter is a map of its settings");
            return emitter;
        }
        reader_.OnlyKeys(node, {"life", "rate", "burst", "max", "duration", "speed", "speed_spread", "cone", "size",
                                "radius", "drag", "spin", "seed", "pull", "colour", "draw"});
        emitter.hasMotion = true;
        effimagewriter::ParticleMotionDesc& m = emitter.motion;
        const auto limit = static_cast<int64_t>(rk::eff::EmitterSettings::kParticleLimit);
        if (!node["life"].IsDefined()) reader_.Fail(node, "an emitter needs a particle life (life)");
        m.life = Ranged(node, "life", 0.0, 1.0e-3, kLongestSeconds);
        m.rate = Ranged(node, "rate", 0.0, 0.0, kLargestValue);
        m.burst = static_cast<uint32_t>(reader_.IntegerOr(node, "burst", 0, limit, 0));
        m.maxParticles = static_cast<uint32_t>(reader_.Integer(node, "max", 1, limit));
        if (!reader_.Failed() && m.rate <= 0.0f && m.burst == 0) reader_.Fail(node, "an emitter needs a rate or a burst");
        m.duration = Ranged(node, "duration", 0.0, 0.0, kLongestSeconds);
        m.speed = Ranged(node, "speed", 0.0, -kLargestValue, kLargestValue);
        m.speedSpread = Ranged(node, "speed_spread", 0.0, 0.0, kLargestValue);
        m.coneAngle = Ranged(node, "cone", 0.0, 0.0, kPi);
        const std::vector<double> size = reader_.NumbersOr(node, "size", {1.0, 1.0});
        if (!reader_.Failed() && size.size() != 2) reader_.Fail(node["size"], "size is [start, end]");
        if (!reader_.Failed()) {
            m.startSize = static_cast<float>(size[0]);
            m.endSize = static_cast<float>(size[1]);
            if (!(m.startSize >= 0.0f && m.endSize >= 0.0f && std::isfinite(m.startSize) && std::isfinite(m.endSize))) {
                reader_.Fail(node["size"], "sizes are not negative");
            }
        }
        m.spawnRadius = Ranged(node, "radius", 0.0, 0.0, kLargestValue);
        m.drag = Ranged(node, "drag", 0.0, 0.0, kLargestValue);
        m.spin = Ranged(node, "spin", 0.0, -kLargestValue, kLargestValue);
        m.seed = static_cast<uint32_t>(reader_.IntegerOr(node, "seed", 0, UINT32_MAX, 0));
        const std::vector<double> pull = reader_.NumbersOr(node, "pull", {0.0, 0.0, 0.0});
        if (!reader_.Failed() && pull.size() != 3) reader_.Fail(node["pull"], "pull is [x, y, z]");
        for (size_t a = 0; !reader_.Failed() && a < 3; ++a) m.pull[a] = static_cast<float>(pull[a]);
        const YAML::Node colours = node["colour"];
        if (colours.IsDefined()) {
            if (!colours.IsSequence() || colours.size() != 2) {
                reader_.Fail(colours, "colour is [birth, death]");
            } else {
                m.birthColor = Colour(colours[0]);
                m.deathColor = Colour(colours[1]);
            }
        }
        const uint8_t draw = DrawMode(node);
        emitter.drawMode = draw == kDrawOpaque ? kDrawTransparent : draw;
        // Opaque particles are the transparent draw mode with the opaque word set.
        if (draw == kDrawOpaque) emitter.words.emplace_back(kOpaqueWordOffset, 1u);
        return emitter;
    }

    SourceReader reader_;
    const Palette& palette_;
};

}  // namespace

bool ConvertEffect(const SourceFile& file, const Palette& palette, pactool::Bytes* image, SourceError* error) {
    EffectReader reader(file, palette);
    return reader.Read(image, error);
}

}  // namespace game_data
