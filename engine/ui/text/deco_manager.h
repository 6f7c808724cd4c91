#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace rk::ui {

// The decoration presets as the "param_tech" resource lays them out (little-endian).
struct DecoGradationParam {
    uint8_t orientation;  // 0 none, 1 horizontal, 2 vertical, 3 diagonal
    int8_t srcPosX;
    int8_t srcPosY;
    int8_t dstPosX;
    int8_t dstPosY;
    uint8_t pad[3];
    uint32_t srcColor;  // 0xRRGGBBAA
    uint32_t dstColor;
};
static_assert(sizeof(DecoGradationParam) == 16 && offsetof(DecoGradationParam, srcColor) == 8);

struct DecoRimParam {
    uint32_t color;
    int32_t thickness;
    int32_t offsetX;
    int32_t offsetY;
};
static_assert(sizeof(DecoRimParam) == 16);

struct DecoPassParam {
    DecoRimParam rim;
    DecoGradationParam gradation;
    int32_t blurRadius;
    uint8_t avoidEdgeArtifact;
    uint8_t pad[3];
};
static_assert(sizeof(DecoPassParam) == 40 && offsetof(DecoPassParam, blurRadius) == 32 &&
              offsetof(DecoPassParam, avoidEdgeArtifact) == 36);

struct DecoTechParam {
    static constexpr uint32_t kMaxPasses = 5;

    char name[16];
    uint32_t fontColor;
    DecoGradationParam fontGradParam;
    uint8_t layerBlendOp;  // 0 blend, 1 subtract alpha
    uint8_t pad[3];
    int32_t numPasses;
    DecoPassParam passParams[kMaxPasses];
    uint8_t pad2[4];
};
static_assert(sizeof(DecoTechParam) == 248 && offsetof(DecoTechParam, fontColor) == 16 &&
              offsetof(DecoTechParam, layerBlendOp) == 36 && offsetof(DecoTechParam, numPasses) == 40 &&
              offsetof(DecoTechParam, passParams) == 44);

struct DecoRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The decoration presets of texts: the 512 technique records of the "param_tech" resource,
// found by index or name, and the rectangle a preset's passes cover.
class DecoManager {
public:
    static constexpr uint32_t kTechCount = 512;
    static constexpr size_t kTableSize = sizeof(DecoTechParam) * kTechCount;

    // Keeps the resource's data (which must outlive its use here) and rebuilds the name map; a
    // later record of a name replaces an earlier one. Data shorter than the table keeps the
    // records it holds whole.
    void SetTechParams(const uint8_t* data, size_t size);
    // Null without data, for an index outside 0 to 511 or a record the data does not hold.
    [[nodiscard]] const DecoTechParam* GetTechParam(int32_t index) const;
    // -1 when no record has the name.
    [[nodiscard]] int32_t FindTechIndex(const std::string& name) const;
    // The rectangle with the rim extent of each of the record's passes (at most five).
    [[nodiscard]] static DecoRect GetDecoratedRect(const DecoTechParam& record, const DecoRect& rect);

private:
    const DecoTechParam* records_ = nullptr;
    uint32_t recordCount_ = 0;
    std::unordered_map<std::string, int32_t> names_;
};

}  // namespace rk::ui
