#include "tools/game_data/texture_recipe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/game_data/utf.h"

namespace game_data {
namespace {

constexpr uint32_t kMaxTextureSide = 4096;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kInk{0.118f, 0.133f, 0.2f, 1.0f};  // the dark of eyes and closed lids

const std::map<std::string, BlobMark> kMarks = {
    {"none", BlobMark::kNone},         {"circle", BlobMark::kCircle}, {"triangle", BlobMark::kTriangle},
    {"square", BlobMark::kSquare},     {"diamond", BlobMark::kDiamond}, {"star", BlobMark::kStar},
    {"cross", BlobMark::kCross},
};
const std::map<std::string, BlobState> kStates = {
    {"normal", BlobState::kNormal}, {"lit", BlobState::kLit}, {"squashed", BlobState::kSquashed},
    {"popping", BlobState::kPopping}, {"streak", BlobState::kStreak},
};
const std::map<std::string, BlobBody> kBodies = {{"round", BlobBody::kRound}, {"hard", BlobBody::kHard}};

template <class T>
T Choose(SourceReader& reader, const YAML::Node& map, const char* key, const std::map<std::string, T>& table,
         T fallback) {
    if (reader.Failed() || !map[key].IsDefined()) return fallback;
    const std::string name = reader.AsString(map[key]);
    const auto found = table.find(name);
    if (found != table.end()) return found->second;
    std::string known;
    for (const auto& [choice, value] : table) known += (known.empty() ? "" : ", ") + choice;
    reader.Fail(map[key], "\"" + name + "\" is not one of " + known);
    return fallback;
}

// A paint's fill, gradient, bevel, shading and outline from a step's keys.
Paint ReadPaint(SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    Paint paint;
    const YAML::Node fill = reader.Member(step, "fill");
    if (reader.Failed()) return paint;
    if (fill.IsSequence()) {
        if (fill.size() != 2) reader.Fail(fill, "a gradient fill lists two colours, top and bottom");
        if (reader.Failed()) return paint;
        paint.top = palette.Resolve(reader, fill[0]);
        paint.bottom = palette.Resolve(reader, fill[1]);
    } else {
        paint.top = palette.Resolve(reader, fill);
    }
    paint.bevelWidth = static_cast<float>(reader.NumberOr(step, "bevel", 0.0));
    paint.bevelStrength = static_cast<float>(reader.NumberOr(step, "bevel_strength", paint.bevelStrength));
    paint.shade = static_cast<float>(reader.NumberOr(step, "shade", 0.0));
    paint.opacity = static_cast<float>(reader.NumberOr(step, "opacity", 1.0));
    if (step["outline"].IsDefined()) {
        paint.outline = palette.Resolve(reader, step["outline"]);
        paint.outlineWidth = static_cast<float>(reader.NumberOr(step, "outline_width", 2.0));
    }
    return paint;
}

constexpr std::initializer_list<const char*> kPaintKeys = {"fill", "bevel", "bevel_strength", "shade", "opacity",
                                                           "outline", "outline_width"};

void Allow(SourceReader& reader, const YAML::Node& step, std::initializer_list<const char*> own) {
    if (reader.Failed()) return;
    for (const auto& pair : step) {
        const std::string key = pair.first.Scalar();
        const bool known = std::find(own.begin(), own.end(), key) != own.end() ||
                           std::find(kPaintKeys.begin(), kPaintKeys.end(), key) != kPaintKeys.end();
        if (!known) {
            reader.Fail(pair.first, "unknown key \"" + key + "\"");
            return;
        }
    }
}

void DrawRect(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    Allow(reader, step, {"at", "size", "radius"});
    const auto at = reader.Numbers(step, "at", 2);
    const auto size = reader.Numbers(step, "size", 2);
    const float radius = static_cast<float>(reader.NumberOr(step, "radius", 0.0));
    const Paint paint = ReadPaint(reader, palette, step);
    if (reader.Failed()) return;
    canvas.Draw(RoundedRect(static_cast<float>(at[0]), static_cast<float>(at[1]), static_cast<float>(size[0]),
                            static_cast<float>(size[1]), radius),
                paint);
}

void DrawEllipse(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    Allow(reader, step, {"centre", "radius"});
    const auto centre = reader.Numbers(step, "centre", 2);
    const auto radius = reader.Numbers(step, "radius", 2);
    const Paint paint = ReadPaint(reader, palette, step);
    if (reader.Failed()) return;
    canvas.Draw(Ellipse(static_cast<float>(centre[0]), static_cast<float>(centre[1]), static_cast<float>(radius[0]),
                        static_cast<float>(radius[1])),
                paint);
}

void DrawPolygonStep(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    Allow(reader, step, {"points"});
    const YAML::Node points = reader.Member(step, "points");
    if (!reader.Failed() && (!points.IsSequence() || points.size() < 3)) {
        reader.Fail(points, "\"points\" must list at least three [x, y] corners");
    }
    std::vector<Point> corners;
    for (size_t i = 0; !reader.Failed() && i < points.size(); ++i) {
        const YAML::Node corner = points[i];
        if (!corner.IsSequence() || corner.size() != 2) {
            reader.Fail(corner, "a corner is a list [x, y]");
            break;
        }
        corners.push_back({static_cast<float>(reader.AsNumber(corner[0])), static_cast<float>(reader.AsNumber(corner[1]))});
    }
    const Paint paint = ReadPaint(reader, palette, step);
    if (reader.Failed()) return;
    canvas.Draw(Polygon(std::move(corners)), paint);
}

void DrawMarkStep(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    Allow(reader, step, {"shape", "centre", "radius"});
    const BlobMark mark = Choose(reader, step, "shape", kMarks, BlobMark::kCircle);
    const auto centre = reader.Numbers(step, "centre", 2);
    const float radius = static_cast<float>(reader.Number(step, "radius"));
    const Paint paint = ReadPaint(reader, palette, step);
    if (reader.Failed()) return;
    DrawMark(canvas, mark, static_cast<float>(centre[0]), static_cast<float>(centre[1]), radius, paint);
}

void DrawBlobStep(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    reader.OnlyKeys(step, {"at", "size", "colour", "mark", "state", "body", "eyes"});
    const auto at = reader.Numbers(step, "at", 2);
    const float size = static_cast<float>(reader.Number(step, "size"));
    BlobStyle style;
    style.color = palette.Resolve(reader, reader.Member(step, "colour"));
    style.mark = Choose(reader, step, "mark", kMarks, BlobMark::kNone);
    style.state = Choose(reader, step, "state", kStates, BlobState::kNormal);
    style.body = Choose(reader, step, "body", kBodies, BlobBody::kRound);
    style.eyes = reader.BoolOr(step, "eyes", true);
    if (reader.Failed()) return;
    DrawBlob(canvas, static_cast<float>(at[0]), static_cast<float>(at[1]), size, style);
}

void DrawPieceStep(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    reader.OnlyKeys(step, {"at", "cell", "colour", "cells"});
    const auto at = reader.Numbers(step, "at", 2);
    // A cell is square (one number) or [width, height].
    const bool oblong = reader.Member(step, "cell").IsSequence();
    const std::vector<double> sides = oblong ? reader.Numbers(step, "cell", 2) : std::vector<double>{};
    const float cellWidth = oblong && sides.size() == 2 ? static_cast<float>(sides[0]) : 0.0f;
    const float cellHeight = oblong && sides.size() == 2 ? static_cast<float>(sides[1]) : 0.0f;
    const float cell = oblong ? cellWidth : static_cast<float>(reader.Number(step, "cell"));
    const Color color = palette.Resolve(reader, reader.Member(step, "colour"));
    const YAML::Node cells = reader.Member(step, "cells");
    if (!reader.Failed() && !cells.IsSequence()) reader.Fail(cells, "\"cells\" must list [column, row] pairs");
    for (size_t i = 0; !reader.Failed() && i < cells.size(); ++i) {
        if (!cells[i].IsSequence() || cells[i].size() != 2) {
            reader.Fail(cells[i], "a cell is a list [column, row]");
            break;
        }
        const float column = static_cast<float>(reader.AsNumber(cells[i][0]));
        const float row = static_cast<float>(reader.AsNumber(cells[i][1]));
        if (!reader.Failed()) {
            const float height = oblong ? cellHeight : cell;
            DrawBlock(canvas, static_cast<float>(at[0]) + column * cell, static_cast<float>(at[1]) + row * height, cell,
                      height, color);
        }
    }
}

void DrawGlyphStep(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    reader.OnlyKeys(step, {"font", "pixel_size", "characters", "at", "cell", "fill", "outline", "outline_width"});
    GlyphStrip strip;
    strip.fontFile = reader.String(step, "font");
    strip.pixelSize = static_cast<uint32_t>(reader.Integer(step, "pixel_size", 4, 512));
    strip.characters = DecodeUtf8(reader.String(step, "characters"));
    const auto at = reader.Numbers(step, "at", 2);
    const auto cell = reader.Numbers(step, "cell", 2);
    strip.fill = palette.Resolve(reader, reader.Member(step, "fill"));
    if (step["outline"].IsDefined()) {
        strip.outline = palette.Resolve(reader, step["outline"]);
        strip.outlineWidth = static_cast<uint32_t>(reader.IntegerOr(step, "outline_width", 0, 16, 2));
    }
    if (reader.Failed()) return;
    strip.x = static_cast<float>(at[0]);
    strip.y = static_cast<float>(at[1]);
    strip.cellWidth = static_cast<uint32_t>(std::max(cell[0], 1.0));
    strip.cellHeight = static_cast<uint32_t>(std::max(cell[1], 1.0));
    std::string failure;
    if (!DrawGlyphStrip(canvas, strip, &failure)) reader.Fail(step, failure);
}

using StepDrawer = void (*)(Canvas&, SourceReader&, const Palette&, const YAML::Node&);
const std::map<std::string, StepDrawer> kSteps = {
    {"rect", &DrawRect},   {"ellipse", &DrawEllipse}, {"polygon", &DrawPolygonStep}, {"mark", &DrawMarkStep},
    {"blob", &DrawBlobStep}, {"piece", &DrawPieceStep}, {"glyphs", &DrawGlyphStep},
};

void DrawStep(Canvas& canvas, SourceReader& reader, const Palette& palette, const YAML::Node& step) {
    if (!step.IsMap() || step.size() != 1) {
        reader.Fail(step, "a drawing step is one of rect, ellipse, polygon, mark, blob, piece or glyphs with its settings");
        return;
    }
    const auto pair = *step.begin();
    const std::string kind = pair.first.Scalar();
    const auto found = kSteps.find(kind);
    if (found == kSteps.end()) {
        reader.Fail(pair.first, "unknown drawing step \"" + kind + "\"");
        return;
    }
    if (!pair.second.IsMap()) {
        reader.Fail(pair.second, "\"" + kind + "\" needs its settings as a mapping");
        return;
    }
    found->second(canvas, reader, palette, pair.second);
}

// Grows a glyph's coverage by `radius` pixels (a disc), for its outline.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, uint32_t radius) {
    std::vector<uint8_t> out(mask.size());
    const int32_t r = static_cast<int32_t>(radius);
    for (int32_t y = 0; y < static_cast<int32_t>(height); ++y) {
        for (int32_t x = 0; x < static_cast<int32_t>(width); ++x) {
            uint8_t best = 0;
            for (int32_t dy = -r; dy <= r; ++dy) {
                for (int32_t dx = -r; dx <= r; ++dx) {
                    const int32_t sx = x + dx;
                    const int32_t sy = y + dy;
                    if (dx * dx + dy * dy > r * r + r || sx < 0 || sy < 0 || sx >= static_cast<int32_t>(width) ||
                        sy >= static_cast<int32_t>(height)) {
                        continue;
                    }
                    best = std::max(best, mask[static_cast<size_t>(sy) * width + static_cast<size_t>(sx)]);
                }
            }
            out[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = best;
        }
    }
    return out;
}

}  // namespace

void DrawMark(Canvas& canvas, BlobMark mark, float cx, float cy, float radius, const Paint& paint) {
    constexpr float kPi = 3.14159265f;
    switch (mark) {
    case BlobMark::kNone:
        return;
    case BlobMark::kCircle:
        canvas.Draw(Ellipse(cx, cy, radius, radius), paint);
        return;
    case BlobMark::kTriangle:
        canvas.Draw(RegularPolygon(cx, cy + radius * 0.15f, radius * 1.15f, 3, 0.0f), paint);
        return;
    case BlobMark::kSquare:
        canvas.Draw(RoundedRect(cx - radius * 0.85f, cy - radius * 0.85f, radius * 1.7f, radius * 1.7f, radius * 0.2f), paint);
        return;
    case BlobMark::kDiamond:
        canvas.Draw(RegularPolygon(cx, cy, radius * 1.15f, 4, 0.0f), paint);
        return;
    case BlobMark::kStar:
        canvas.Draw(Star(cx, cy, radius * 1.25f, 5, 0.45f, 0.0f), paint);
        return;
    case BlobMark::kCross:
        canvas.Draw(Star(cx, cy, radius * 1.2f, 4, 0.32f, kPi / 4), paint);
        return;
    }
}

namespace {

constexpr float kStreakWidth = 0.8f;         // of the body's width
constexpr float kStreakTopOpacity = 0.05f;
constexpr float kStreakBottomOpacity = 0.75f;
constexpr float kStreakCoreOpacity = 0.3f;

// Each streak piece overlaps the next, half a cell above it, so that the pieces run together
// into one trail above the landing blob.
void DrawBlobStreak(Canvas& canvas, float x, float y, float size, const Color& colour) {
    const float cx = x + size / 2;
    const float cy = y + size / 2;
    const float rx = size * 0.44f * kStreakWidth;
    const float ry = size * 0.48f;
    Paint body;
    body.top = colour.Shaded(0.3f).WithAlpha(kStreakTopOpacity);
    body.bottom = colour.WithAlpha(kStreakBottomOpacity);
    canvas.Draw(Ellipse(cx, cy, rx, ry), body);
    Paint core;
    core.top = kWhite.WithAlpha(0.0f);
    core.bottom = kWhite.WithAlpha(kStreakCoreOpacity);
    canvas.Draw(Ellipse(cx, cy + ry * 0.2f, rx * 0.35f, ry * 0.75f), core);
}

}  // namespace

void DrawBlob(Canvas& canvas, float x, float y, float size, const BlobStyle& style) {
    if (style.state == BlobState::kStreak) {
        DrawBlobStreak(canvas, x, y, size, style.color);
        return;
    }
    const float cx = x + size / 2;
    float cy = y + size / 2;
    float rx = size * 0.44f;
    float ry = size * 0.44f;
    if (style.state == BlobState::kSquashed) {
        rx *= 1.12f;
        ry *= 0.8f;
        cy += size * 0.44f - ry;
    }
    Color body = style.color;
    if (style.state == BlobState::kLit) body = body.Shaded(0.35f);
    const float opacity = style.state == BlobState::kPopping ? 0.55f : 1.0f;

    if (style.state == BlobState::kLit) {
        Paint glow;
        glow.top = kWhite.WithAlpha(0.6f);
        canvas.Draw(Ellipse(cx, cy, rx + size * 0.05f, ry + size * 0.05f), glow);
    }
    Paint paint;
    paint.top = body.Shaded(0.22f);
    paint.bottom = body.Shaded(-0.12f);
    paint.bevelWidth = size * 0.14f;
    paint.bevelStrength = 0.3f;
    paint.shade = 0.15f;
    paint.outline = body.Shaded(-0.6f);
    paint.outlineWidth = std::max(1.5f, size / 24.0f);
    paint.opacity = opacity;
    if (style.body == BlobBody::kHard) {
        canvas.Draw(RoundedRect(cx - rx, cy - ry, rx * 2, ry * 2, size * 0.12f), paint);
        Paint rivet;
        rivet.top = body.Shaded(-0.45f);
        rivet.opacity = opacity;
        const float inset = size * 0.2f;
        for (const float ox : {-1.0f, 1.0f}) {
            for (const float oy : {-1.0f, 1.0f}) {
                canvas.Draw(Ellipse(cx + ox * (rx - inset), cy + oy * (ry - inset), size * 0.05f, size * 0.05f), rivet);
            }
        }
    } else {
        canvas.Draw(Ellipse(cx, cy, rx, ry), paint);
    }

    Paint gloss;
    gloss.top = kWhite.WithAlpha(0.55f * opacity);
    canvas.Draw(Ellipse(cx - rx * 0.38f, cy - ry * 0.5f, rx * 0.26f, ry * 0.15f), gloss);

    if (style.eyes) {
        const float eyeY = cy - ry * 0.08f;
        for (const float side : {-1.0f, 1.0f}) {
            const float eyeX = cx + side * rx * 0.33f;
            if (style.state == BlobState::kPopping) {
                Paint lid;
                lid.top = kInk.WithAlpha(opacity);
                canvas.Draw(RoundedRect(eyeX - rx * 0.17f, eyeY - size * 0.02f, rx * 0.34f, size * 0.04f, size * 0.02f), lid);
                continue;
            }
            Paint white;
            white.top = kWhite;
            white.outline = kInk;
            white.outlineWidth = std::max(1.0f, size / 48.0f);
            canvas.Draw(Ellipse(eyeX, eyeY, rx * 0.17f, ry * 0.23f), white);
            Paint pupil;
            pupil.top = kInk;
            canvas.Draw(Ellipse(eyeX + rx * 0.03f, eyeY + ry * 0.04f, rx * 0.08f, ry * 0.11f), pupil);
        }
    }
    // The mark sits where a mouth would, light on the dark outline colour's body.
    Paint mark;
    mark.top = body.Shaded(0.75f);
    mark.outline = body.Shaded(-0.6f);
    mark.outlineWidth = std::max(1.0f, size / 40.0f);
    mark.opacity = opacity;
    DrawMark(canvas, style.mark, cx, cy + ry * 0.5f, size * 0.13f, mark);
}

void DrawBlock(Canvas& canvas, float x, float y, float size, const Color& color) {
    DrawBlock(canvas, x, y, size, size, color);
}

// The bevel, outline and corners follow the shorter side.
void DrawBlock(Canvas& canvas, float x, float y, float width, float height, const Color& color) {
    const float side = std::min(width, height);
    Paint paint;
    paint.top = color.Shaded(0.18f);
    paint.bottom = color.Shaded(-0.12f);
    paint.bevelWidth = side * 0.2f;
    paint.bevelStrength = 0.45f;
    paint.outline = color.Shaded(-0.55f);
    paint.outlineWidth = std::max(1.0f, side / 16.0f);
    canvas.Draw(RoundedRect(x, y, width, height, side * 0.12f), paint);
}

bool DrawGlyphStrip(Canvas& canvas, const GlyphStrip& strip, std::string* error, std::vector<int32_t>* advances) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "the font library cannot start";
        return false;
    }
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libraryHold(library, &FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, strip.fontFile.c_str(), 0, &face) != 0) {
        *error = "the font " + strip.fontFile + " cannot be opened";
        return false;
    }
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceHold(face, &FT_Done_Face);
    FT_Set_Pixel_Sizes(face, 0, strip.pixelSize);
    const int32_t ascender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
    const int32_t descender = static_cast<int32_t>(-face->size->metrics.descender >> 6);
    const int32_t baseline = (static_cast<int32_t>(strip.cellHeight) + ascender - descender) / 2;
    const uint32_t pad = strip.outlineWidth;
    for (size_t i = 0; i < strip.characters.size(); ++i) {
        if (FT_Load_Char(face, strip.characters[i], FT_LOAD_RENDER) != 0) {
            *error = "the font " + strip.fontFile + " cannot draw character " + std::to_string(strip.characters[i]);
            return false;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const uint32_t w = glyph->bitmap.width + pad * 2;
        const uint32_t h = glyph->bitmap.rows + pad * 2;
        std::vector<uint8_t> mask(size_t{w} * h);
        for (uint32_t row = 0; row < glyph->bitmap.rows; ++row) {
            for (uint32_t column = 0; column < glyph->bitmap.width; ++column) {
                mask[(row + pad) * w + column + pad] = glyph->bitmap.buffer[row * glyph->bitmap.pitch + column];
            }
        }
        const int32_t advance = static_cast<int32_t>(glyph->advance.x >> 6);
        if (advances != nullptr) advances->push_back(advance);
        const int32_t cellX = static_cast<int32_t>(strip.x) + static_cast<int32_t>(i * strip.cellWidth);
        const int32_t left = cellX + (static_cast<int32_t>(strip.cellWidth) - advance) / 2 + glyph->bitmap_left -
                             static_cast<int32_t>(pad);
        const int32_t top = static_cast<int32_t>(strip.y) + baseline - glyph->bitmap_top - static_cast<int32_t>(pad);
        if (pad > 0) canvas.DrawMask(Dilate(mask, w, h, pad), w, h, left, top, strip.outline);
        canvas.DrawMask(mask, w, h, left, top, strip.fill);
    }
    return true;
}

bool DrawTextureRecipe(const SourceFile& file, const Palette& palette, TextureImage* image, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"size", "mips", "background", "draw"});
    const auto size = reader.Numbers(root, "size", 2);
    if (!reader.Failed() && (size[0] < 1 || size[1] < 1 || size[0] > kMaxTextureSide || size[1] > kMaxTextureSide ||
                             size[0] != std::floor(size[0]) || size[1] != std::floor(size[1]))) {
        reader.Fail(root["size"], "\"size\" must be whole numbers from 1 to " + std::to_string(kMaxTextureSide));
    }
    image->mips = reader.BoolOr(root, "mips", true);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    Canvas canvas(static_cast<uint32_t>(size[0]), static_cast<uint32_t>(size[1]));
    if (root["background"].IsDefined()) {
        const YAML::Node background = root["background"];
        if (background.IsSequence() && background.size() == 2) {
            const Color top = palette.Resolve(reader, background[0]);
            const Color bottom = palette.Resolve(reader, background[1]);
            if (!reader.Failed()) canvas.Fill(top, bottom);
        } else {
            const Color color = palette.Resolve(reader, background);
            if (!reader.Failed()) canvas.Fill(color, std::nullopt);
        }
    }
    const YAML::Node steps = reader.SequenceOr(root, "draw");
    for (size_t i = 0; !reader.Failed() && i < steps.size(); ++i) DrawStep(canvas, reader, palette, steps[i]);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    image->width = canvas.GetWidth();
    image->height = canvas.GetHeight();
    image->rgba = canvas.ToRgba8();
    return true;
}

std::vector<uint8_t> EncodeTexture(const TextureImage& image) {
    default_texture_writer::DdsImage dds;
    dds.width = image.width;
    dds.height = image.height;
    if (image.mips) {
        dds.levels = MakeMipLevels(image.rgba, image.width, image.height);
    } else {
        dds.levels = {image.rgba};
    }
    return default_texture_writer::WriteDds(dds);
}

}  // namespace game_data
