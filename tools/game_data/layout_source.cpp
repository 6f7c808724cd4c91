#include "tools/game_data/layout_source.h"

#include <cstring>
#include <map>
#include <string>

namespace game_data {
namespace {

using layout_writer::CastModel;
using layout_writer::LayerModel;
using layout_writer::LayoutModel;

constexpr uint32_t kTextCastFlag = 0x100;  // an image cast that shows its text
// An image's pivot kind sits in bits 19..22 of its flags: 0..8 are the corners, edge middles
// and centre; 9 takes the pivot the cast gives in pixels.
constexpr uint32_t kPivotShift = 19;
constexpr uint32_t kCustomPivot = 9;
constexpr uint32_t kClearWhite = 0x00FFFFFFu;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// A bordered cast is a grid of three by three cells: its corners keep their size, its edges
// stretch along the side and its middle both ways.
constexpr uint16_t kBorderCells = 3;
constexpr uint32_t kSliceFixedWidth = 0x1;   // a slice cell of its own width
constexpr uint32_t kSliceFixedHeight = 0x2;  // a slice cell (first of its row) of its own height

layout_writer::UserDataItemModel StringItem(const char* name, const std::string& value) {
    layout_writer::UserDataItemModel item;
    item.name = name;
    item.type = layout_writer::UserDataItemModel::kString;
    item.value.assign(value.begin(), value.end());
    return item;
}

layout_writer::UserDataItemModel IntItem(const char* name, int32_t value) {
    layout_writer::UserDataItemModel item;
    item.name = name;
    item.type = layout_writer::UserDataItemModel::kInt;
    const auto bits = static_cast<uint32_t>(value);
    for (uint32_t shift = 0; shift < 32; shift += 8) item.value.push_back(static_cast<uint8_t>(bits >> shift));
    return item;
}

struct TrackKind {
    uint16_t kind;
    Orvanite::ValueType type;
    uint32_t interpolation;
};
// The animated values a source may name; alpha is the colour's fourth channel.
const std::map<std::string, TrackKind> kTrackKinds = {
    {"x", {0, Orvanite::ValueType::kFloat, Orvanite::kInterpolationLinear}},
    {"y", {1, Orvanite::ValueType::kFloat, Orvanite::kInterpolationLinear}},
    {"scale_x", {6, Orvanite::ValueType::kFloat, Orvanite::kInterpolationLinear}},
    {"scale_y", {7, Orvanite::ValueType::kFloat, Orvanite::kInterpolationLinear}},
    {"width", {11, Orvanite::ValueType::kFloat, Orvanite::kInterpolationLinear}},
    {"height", {12, Orvanite::ValueType::kFloat, Orvanite::kInterpolationLinear}},
    {"crop", {17, Orvanite::ValueType::kInt, Orvanite::kInterpolationStep}},
    {"alpha", {24, Orvanite::ValueType::kFloat, Orvanite::kInterpolationLinear}},
};

// A cast's colour as the layout file keeps it: red, green, blue and alpha bytes in that order.
uint32_t CastColour(const Color& colour) {
    const uint32_t rgba = colour.ToRgba();
    return (rgba >> 24) | ((rgba >> 8) & 0xFF00u) | ((rgba << 8) & 0xFF0000u) | (rgba << 24);
}

class LayoutReader {
public:
    LayoutReader(const SourceFile& file, const Palette& palette) : reader_(file), palette_(palette) {}

    bool Read(LayoutModel* layout, SourceError* error) {
        const YAML::Node& root = reader_.GetFile().GetRoot();
        // "for_each_character" has been read by the pack's sources, which made this layout of it.
        reader_.OnlyKeys(root, {"textures", "scene", "scenes", "for_each_character"});
        layout_writer::TextureListModel list;
        list.name = "main";
        const YAML::Node textures = reader_.SequenceOr(root, "textures");
        for (size_t i = 0; !reader_.Failed() && i < textures.size(); ++i) list.textures.push_back(ReadTexture(textures[i]));
        layout->textureLists.push_back(std::move(list));
        textures_ = &layout->textureLists.back();
        // One scene, or several sharing the textures; the project is named after the first.
        const bool several = root["scenes"].IsDefined();
        if (several && root["scene"].IsDefined()) reader_.Fail(root["scenes"], "a layout has \"scene\" or \"scenes\", not both");
        const YAML::Node scenes = several ? reader_.SequenceOr(root, "scenes") : YAML::Node();
        if (!reader_.Failed() && several && scenes.size() == 0) reader_.Fail(root["scenes"], "\"scenes\" lists at least one scene");
        const size_t sceneCount = several ? scenes.size() : 1;
        for (size_t i = 0; !reader_.Failed() && i < sceneCount; ++i) {
            layout->scenes.push_back(ReadScene(several ? scenes[i] : reader_.Member(root, "scene"), static_cast<int32_t>(i)));
        }
        if (!layout->scenes.empty()) layout->projectName = layout->scenes.front().name;
        if (reader_.Failed()) {
            *error = reader_.GetError();
            return false;
        }
        return true;
    }

private:
    layout_writer::SceneModel ReadScene(const YAML::Node& scene, int32_t sceneIndex) {
        reader_.OnlyKeys(scene, {"name", "size", "layers"});
        layout_writer::SceneModel model;
        model.name = reader_.String(scene, "name");
        const auto size = reader_.NumbersOr(scene, "size", {1280, 720});
        model.width = static_cast<float>(size[0]);
        model.height = static_cast<float>(size[1]);
        references_.clear();
        const YAML::Node layers = reader_.SequenceOr(scene, "layers");
        for (size_t i = 0; !reader_.Failed() && i < layers.size(); ++i) {
            layerIndex_ = static_cast<int32_t>(i);
            model.layers.push_back(ReadLayer(layers[i], static_cast<uint32_t>(i)));
        }
        LinkReferences(&model, sceneIndex);
        return model;
    }

    struct CropName {
        int16_t texture;
        int16_t crop;
        // The crop in the texture's pixels, which a bordered cast cuts further.
        float x, y, width, height;
    };
    // A cast that shows another layer of the scene, named before every layer is known.
    struct PendingReference {
        int32_t layer;
        size_t cast;
        std::string shown;
        YAML::Node node;
    };

    // A reference cast shows the named layer in its place: the layer is drawn there and
    // played through the cast.
    // A reference names its layer by the scene's place in the project as well: a layer of a
    // later scene is not the first scene's layer of that number.
    void LinkReferences(layout_writer::SceneModel* scene, int32_t sceneIndex) {
        for (const PendingReference& pending : references_) {
            if (reader_.Failed()) return;
            int32_t shown = -1;
            for (size_t i = 0; i < scene->layers.size(); ++i) {
                if (scene->layers[i].name == pending.shown) shown = static_cast<int32_t>(i);
            }
            if (shown < 0 || shown == pending.layer) {
                reader_.Fail(pending.node, "\"" + pending.shown + "\" is not another layer of the scene");
                return;
            }
            CastModel& cast = scene->layers[static_cast<size_t>(pending.layer)].casts[pending.cast];
            cast.reference = layout_writer::ReferenceModel{sceneIndex, shown, 0, 0};
        }
    }

    layout_writer::TextureModel ReadTexture(const YAML::Node& node) {
        reader_.OnlyKeys(node, {"name", "size", "crops"});
        layout_writer::TextureModel texture;
        texture.label = reader_.String(node, "name");
        texture.fileName = texture.label + ".dds";
        const auto size = reader_.Numbers(node, "size", 2);
        texture.width = static_cast<uint16_t>(size[0]);
        texture.height = static_cast<uint16_t>(size[1]);
        if (!reader_.Failed() && (size[0] < 1 || size[1] < 1)) reader_.Fail(node, "a texture's size must be positive");
        const YAML::Node crops = reader_.Member(node, "crops");
        if (!reader_.Failed() && !crops.IsMap()) reader_.Fail(crops, "\"crops\" must map crop names to [x, y, width, height]");
        const auto textureIndex = static_cast<int16_t>(textureCount_++);
        for (auto it = crops.begin(); !reader_.Failed() && crops.IsMap() && it != crops.end(); ++it) {
            const YAML::Node rect = it->second;
            if (!rect.IsSequence() || rect.size() != 4) {
                reader_.Fail(rect, "a crop is [x, y, width, height] in pixels");
                break;
            }
            float v[4];
            for (size_t k = 0; k < 4; ++k) v[k] = static_cast<float>(reader_.AsNumber(rect[k]));
            if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > texture.width ||
                v[1] + v[3] > texture.height) {
                reader_.Fail(rect, "the crop \"" + it->first.Scalar() + "\" lies outside its texture");
                break;
            }
            const std::string name = texture.label + "/" + it->first.Scalar();
            crops_[name] = {textureIndex, static_cast<int16_t>(texture.crops.size()), v[0], v[1], v[2], v[3]};
            texture.crops.push_back({v[0] / texture.width, v[1] / texture.height, (v[0] + v[2]) / texture.width,
                                     (v[1] + v[3]) / texture.height});
        }
        return texture;
    }

    LayerModel ReadLayer(const YAML::Node& node, uint32_t id) {
        reader_.OnlyKeys(node, {"name", "casts", "animations"});
        LayerModel layer;
        layer.name = reader_.String(node, "name");
        layer.id = id;
        castIds_.clear();
        ReadCasts(reader_.SequenceOr(node, "casts"), &layer.casts);
        const YAML::Node animations = reader_.SequenceOr(node, "animations");
        for (size_t i = 0; !reader_.Failed() && i < animations.size(); ++i) {
            layer.animations.push_back(ReadAnimation(animations[i], static_cast<uint32_t>(i)));
        }
        return layer;
    }

    // Flattens a level of casts (and their children, depth first) into the layer's list,
    // linking first children and next siblings by index.
    void ReadCasts(const YAML::Node& list, std::vector<CastModel>* casts) {
        int32_t previous = -1;
        for (size_t i = 0; !reader_.Failed() && i < list.size(); ++i) {
            const auto index = static_cast<int32_t>(casts->size());
            if (previous >= 0) (*casts)[static_cast<size_t>(previous)].nextSibling = static_cast<int16_t>(index);
            casts->push_back(ReadCast(list[i], static_cast<uint32_t>(index)));
            const YAML::Node children = reader_.SequenceOr(list[i], "children");
            if (children.size() > 0) {
                (*casts)[static_cast<size_t>(index)].firstChild = static_cast<int16_t>(casts->size());
                ReadCasts(children, casts);
            }
            previous = index;
        }
    }

    // A cast may name a particle effect, which plays where the cast stands while it shows.
    CastModel ReadCast(const YAML::Node& node, uint32_t id) {
        reader_.OnlyKeys(node, {"name", "at", "scale", "size", "pivot", "crop", "colour", "text", "style", "align", "hidden",
                                "children", "ref", "border", "effect", "effect_sync_alpha"});
        CastModel cast = ReadCastLook(node, id);
        if (!node["effect"].IsDefined()) {
            if (node["effect_sync_alpha"].IsDefined()) reader_.Fail(node["effect_sync_alpha"], "effect_sync_alpha goes with an effect");
            return cast;
        }
        const std::string effect = reader_.String(node, "effect");
        if (!reader_.Failed() && effect.empty()) reader_.Fail(node["effect"], "an effect is named");
        std::vector<layout_writer::UserDataItemModel> userData = cast.userData.value_or(std::vector<layout_writer::UserDataItemModel>{});
        userData.push_back(StringItem("EFF_NAME", effect));
        // The effect fades with the cast's alpha.
        if (reader_.BoolOr(node, "effect_sync_alpha", false)) userData.push_back(IntItem("EFF_SYNC_ALPHA", 1));
        cast.userData = userData;
        return cast;
    }

    CastModel ReadCastLook(const YAML::Node& node, uint32_t id) {
        CastModel cast;
        cast.name = reader_.String(node, "name");
        cast.id = id;
        if (!reader_.Failed() && !castIds_.emplace(cast.name, id).second) {
            reader_.Fail(node, "the cast name \"" + cast.name + "\" appears twice in its layer");
        }
        cast.flags = Orvanite::kCastInheritColor | Orvanite::kCastInheritDisplay;
        if (reader_.BoolOr(node, "hidden", false)) cast.flags |= Orvanite::kCastHidden;
        const auto at = reader_.NumbersOr(node, "at", {0, 0});
        cast.transform2D.x = static_cast<float>(at[0]);
        cast.transform2D.y = static_cast<float>(at[1]);
        const auto scale = reader_.NumbersOr(node, "scale", {1, 1});
        cast.transform2D.scaleX = static_cast<float>(scale[0]);
        cast.transform2D.scaleY = static_cast<float>(scale[1]);
        if (node["colour"].IsDefined()) cast.transform2D.color = CastColour(palette_.Resolve(reader_, node["colour"]));
        const bool hasCrop = node["crop"].IsDefined();
        const bool hasText = node["text"].IsDefined();
        if (node["ref"].IsDefined()) {
            if (hasCrop || hasText) reader_.Fail(node, "a reference cast shows a layer, without a crop or a text");
            cast.flags |= Orvanite::kCastKindReference;
            references_.push_back({layerIndex_, id, reader_.String(node, "ref"), node["ref"]});
            return cast;
        }
        if (node["border"].IsDefined()) {
            if (!hasCrop || hasText) reader_.Fail(node["border"], "a bordered cast shows one crop, without a text");
            if (!reader_.Failed()) ReadBorderedCast(node, &cast);
            return cast;
        }
        if (!hasCrop && !hasText) return cast;

        layout_writer::ImageModel image;
        const auto size = reader_.Numbers(node, "size", 2);
        const auto pivot = reader_.NumbersOr(node, "pivot", {0, 0});
        image.width = static_cast<float>(size[0]);
        image.height = static_cast<float>(size[1]);
        image.pivotX = static_cast<float>(pivot[0]);
        image.pivotY = static_cast<float>(pivot[1]);
        image.flags |= kCustomPivot << kPivotShift;
        if (hasCrop) {
            const YAML::Node crops = node["crop"];
            YAML::Node list = crops.IsSequence() ? crops : YAML::Node(YAML::NodeType::Sequence);
            if (!crops.IsSequence()) list.push_back(crops);
            for (size_t i = 0; !reader_.Failed() && i < list.size(); ++i) {
                const std::string name = reader_.AsString(list[i]);
                const auto found = crops_.find(name);
                if (!reader_.Failed() && found == crops_.end()) {
                    reader_.Fail(list[i], "no texture crop is named \"" + name + "\" (write texture/crop)");
                    break;
                }
                if (!reader_.Failed()) image.crops[0].push_back({0, found->second.texture, found->second.crop});
            }
        }
        if (hasText) {
            // A text cast holds its text key; the text database gives the words per language.
            image.flags |= kTextCastFlag;
            // Its text is drawn over the cast's own quad, which has no picture of its own: a
            // clear quad, so that only the words show.
            if (!hasCrop) {
                for (uint32_t& corner : image.vertexColors) corner = kClearWhite;
            }
            layout_writer::TextModel text;
            text.text = reader_.String(node, "text");
            // The cast's text object shows the key when no screen sets another text, in the
            // font style the cast names.
            std::vector<layout_writer::UserDataItemModel> userData{StringItem("TEXT", text.text)};
            if (node["style"].IsDefined()) userData.push_back(StringItem("FONT_STYLE", reader_.String(node, "style")));
            // The cast's colour is its words' colour, over the colour of the font style.
            if (node["colour"].IsDefined()) {
                const uint32_t rgba = palette_.Resolve(reader_, node["colour"]).ToRgba();
                userData.push_back(StringItem("COLOR", std::to_string(rgba >> 24) + "," +
                                                           std::to_string((rgba >> 16) & 0xFFu) + "," +
                                                           std::to_string((rgba >> 8) & 0xFFu)));
            }
            // Words such as "center middle": where the text sits in the cast.
            if (node["align"].IsDefined()) userData.push_back(StringItem("ALIGNMENT", reader_.String(node, "align")));
            cast.userData = userData;
            image.text = text;
        }
        cast.flags |= Orvanite::kCastKindImage;
        cast.image = image;
        return cast;
    }

    // A window or panel of any size from one crop: the crop is cut `border` pixels in from each
    // edge, and the cuts' corners are drawn at their own size whatever the cast's size, so that
    // rounded corners and outlines stay as drawn where a stretched crop would blur them.
    void ReadBorderedCast(const YAML::Node& node, CastModel* cast) {
        const YAML::Node cropNode = node["crop"];
        const std::string cropName = cropNode.IsSequence() ? std::string() : reader_.AsString(cropNode);
        const auto found = crops_.find(cropName);
        if (!reader_.Failed() && found == crops_.end()) {
            reader_.Fail(cropNode, "a bordered cast names one texture crop (write texture/crop)");
        }
        const auto size = reader_.Numbers(node, "size", 2);
        const auto pivot = reader_.NumbersOr(node, "pivot", {0, 0});
        const double border = reader_.Number(node, "border");
        if (reader_.Failed()) return;
        const CropName& crop = found->second;
        const auto b = static_cast<float>(border);
        if (b <= 0.0f || 2.0f * b >= crop.width || 2.0f * b >= crop.height) {
            reader_.Fail(node["border"], "a border is more than 0 and less than half the crop's width and height");
            return;
        }
        if (static_cast<float>(size[0]) < 2.0f * b || static_cast<float>(size[1]) < 2.0f * b) {
            reader_.Fail(node["size"], "a bordered cast is at least two borders wide and high");
            return;
        }
        layout_writer::SliceModel slice;
        slice.flags = kCustomPivot << kPivotShift;
        slice.width = static_cast<float>(size[0]);
        slice.height = static_cast<float>(size[1]);
        slice.pivotX = static_cast<float>(pivot[0]);
        slice.pivotY = static_cast<float>(pivot[1]);
        slice.columns = slice.rows = kBorderCells;
        slice.fixedColumns = slice.fixedRows = kBorderCells - 1;
        slice.fixedWidth = slice.fixedHeight = 2.0f * b;
        layout_writer::TextureModel& texture = textures_->textures[static_cast<size_t>(crop.texture)];
        const float cutX[4] = {crop.x, crop.x + b, crop.x + crop.width - b, crop.x + crop.width};
        const float cutY[4] = {crop.y, crop.y + b, crop.y + crop.height - b, crop.y + crop.height};
        for (uint16_t row = 0; row < kBorderCells; ++row) {
            for (uint16_t column = 0; column < kBorderCells; ++column) {
                const auto index = static_cast<uint16_t>(slice.crops.size());
                slice.crops.push_back({0, crop.texture, static_cast<int16_t>(texture.crops.size())});
                texture.crops.push_back({cutX[column] / texture.width, cutY[row] / texture.height,
                                         cutX[column + 1] / texture.width, cutY[row + 1] / texture.height});
                Orvanite::SliceCellRecord cell{};
                if (column != 1) cell.flags |= kSliceFixedWidth;
                if (row != 1) cell.flags |= kSliceFixedHeight;
                cell.fixedWidth = b;
                cell.fixedHeight = b;
                cell.color = kOpaqueWhite;
                for (uint32_t& corner : cell.vertexColors) corner = kOpaqueWhite;
                cell.crop = index;
                slice.cells.push_back(cell);
            }
        }
        cast->flags |= Orvanite::kCastKindSlice;
        cast->slice = slice;
    }

    layout_writer::AnimationModel ReadAnimation(const YAML::Node& node, uint32_t id) {
        reader_.OnlyKeys(node, {"name", "frames", "loop", "tracks"});
        layout_writer::AnimationModel animation;
        animation.name = reader_.String(node, "name");
        animation.id = id;
        animation.frameCount = static_cast<uint32_t>(reader_.Integer(node, "frames", 1, 100000));
        animation.loop = reader_.BoolOr(node, "loop", false) ? 1 : 0;
        std::map<uint16_t, size_t> links;
        const YAML::Node tracks = reader_.SequenceOr(node, "tracks");
        for (size_t i = 0; !reader_.Failed() && i < tracks.size(); ++i) {
            const YAML::Node track = tracks[i];
            reader_.OnlyKeys(track, {"cast", "value", "keys"});
            const std::string castName = reader_.String(track, "cast");
            const auto cast = castIds_.find(castName);
            if (!reader_.Failed() && cast == castIds_.end()) {
                reader_.Fail(track, "the layer has no cast named \"" + castName + "\"");
                break;
            }
            const std::string valueName = reader_.String(track, "value");
            const auto kind = kTrackKinds.find(valueName);
            if (!reader_.Failed() && kind == kTrackKinds.end()) {
                reader_.Fail(track["value"], "\"" + valueName + "\" is not an animated value (x, y, scale_x, scale_y, width, height, crop, alpha)");
                break;
            }
            if (reader_.Failed()) break;
            const auto castId = static_cast<uint16_t>(cast->second);
            if (links.find(castId) == links.end()) {
                links[castId] = animation.links.size();
                animation.links.push_back({castId, {}});
            }
            animation.links[links[castId]].tracks.push_back(ReadKeys(track, kind->second, animation.frameCount));
        }
        return animation;
    }

    layout_writer::TrackModel ReadKeys(const YAML::Node& track, const TrackKind& kind, uint32_t frameCount) {
        layout_writer::TrackModel model;
        model.kind = kind.kind;
        model.flags = static_cast<uint32_t>(kind.type) | kind.interpolation;
        const YAML::Node keys = reader_.Member(track, "keys");
        if (!reader_.Failed() && (!keys.IsSequence() || keys.size() == 0)) {
            reader_.Fail(keys, "\"keys\" lists [frame, value] pairs");
        }
        int32_t lastFrame = -1;
        for (size_t i = 0; !reader_.Failed() && i < keys.size(); ++i) {
            const YAML::Node key = keys[i];
            if (!key.IsSequence() || key.size() != 2) {
                reader_.Fail(key, "a key is [frame, value]");
                break;
            }
            const double frameNumber = reader_.AsNumber(key[0]);
            const double value = reader_.AsNumber(key[1]);
            const auto frame = static_cast<int32_t>(frameNumber);
            if (!reader_.Failed() && (frame <= lastFrame || frame < 0 || static_cast<uint32_t>(frame) > frameCount)) {
                reader_.Fail(key, "key frames must rise and lie within the animation's frames");
                break;
            }
            lastFrame = frame;
            uint8_t bytes[8];
            std::memcpy(bytes, &frame, 4);
            if (kind.type == Orvanite::ValueType::kFloat) {
                const auto number = static_cast<float>(value);
                std::memcpy(bytes + 4, &number, 4);
            } else {
                const auto number = static_cast<int32_t>(value);
                std::memcpy(bytes + 4, &number, 4);
            }
            model.keys.insert(model.keys.end(), bytes, bytes + 8);
            if (i == 0) model.firstFrame = frame;
            model.lastFrame = frame;
            ++model.keyCount;
        }
        return model;
    }

    SourceReader reader_;
    const Palette& palette_;
    std::map<std::string, CropName> crops_;
    layout_writer::TextureListModel* textures_ = nullptr;
    std::map<std::string, uint32_t> castIds_;
    std::vector<PendingReference> references_;
    int32_t layerIndex_ = 0;
    uint32_t textureCount_ = 0;
};

}  // namespace

bool ReadLayout(const SourceFile& file, const Palette& palette, LayoutModel* layout, SourceError* error) {
    return LayoutReader(file, palette).Read(layout, error);
}

}  // namespace game_data
