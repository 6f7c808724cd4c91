#pragma once
#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gpu_types.h"

// Translations of the layer's state codes into GL values.
namespace platform::gpu::gl {

[[nodiscard]] inline GLenum ToGlComparison(Comparison comparison) {
    // Both numberings list never, less, equal, less-equal, greater, not-equal,
    // greater-equal and always in that order.
    const uint32_t code = static_cast<uint32_t>(comparison);
    return code >= 1 && code <= 8 ? GL_NEVER + (code - 1) : GL_ALWAYS;
}

[[nodiscard]] inline GLenum ToGlBlend(Blend blend) {
    switch (blend) {
    case Blend::kZero: return GL_ZERO;
    case Blend::kOne: return GL_ONE;
    case Blend::kSrcColor: return GL_SRC_COLOR;
    case Blend::kInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::kSrcAlpha: return GL_SRC_ALPHA;
    case Blend::kInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::kDestAlpha: return GL_DST_ALPHA;
    case Blend::kInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::kDestColor: return GL_DST_COLOR;
    case Blend::kInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::kSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case Blend::kBlendFactor: return GL_CONSTANT_COLOR;
    case Blend::kInvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return GL_ONE;
}

[[nodiscard]] inline GLenum ToGlBlendOp(BlendOp op) {
    switch (op) {
    case BlendOp::kAdd: return GL_FUNC_ADD;
    case BlendOp::kSubtract: return GL_FUNC_SUBTRACT;
    case BlendOp::kRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::kMin: return GL_MIN;
    case BlendOp::kMax: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

[[nodiscard]] inline GLenum ToGlStencilOp(StencilOp op) {
    switch (op) {
    case StencilOp::kKeep: return GL_KEEP;
    case StencilOp::kZero: return GL_ZERO;
    case StencilOp::kReplace: return GL_REPLACE;
    case StencilOp::kIncrSat: return GL_INCR;
    case StencilOp::kDecrSat: return GL_DECR;
    case StencilOp::kInvert: return GL_INVERT;
    case StencilOp::kIncr: return GL_INCR_WRAP;
    case StencilOp::kDecr: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

[[nodiscard]] inline GLenum ToGlAddress(AddressMode mode) {
    switch (mode) {
    case AddressMode::kWrap: return GL_REPEAT;
    case AddressMode::kMirror: return GL_MIRRORED_REPEAT;
    case AddressMode::kClamp: return GL_CLAMP_TO_EDGE;
    case AddressMode::kBorder: return GL_CLAMP_TO_BORDER;
    case AddressMode::kMirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
    }
    return GL_CLAMP_TO_EDGE;
}

[[nodiscard]] inline GLenum ToGlTopology(PrimitiveTopology topology) {
    switch (topology) {
    case PrimitiveTopology::kPointList: return GL_POINTS;
    case PrimitiveTopology::kLineList: return GL_LINES;
    case PrimitiveTopology::kLineStrip: return GL_LINE_STRIP;
    case PrimitiveTopology::kTriangleStrip: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLES;
    }
}

}  // namespace platform::gpu::gl
