#include "engine/text/font_face.h"

namespace rk::font {
namespace {

constexpr FontFace::TypeRecord kRootRecord{nullptr};

}  // namespace

const FontFace::TypeRecord* FontFace::GetRootTypeRecord() { return &kRootRecord; }

const FontFace::TypeRecord* FontFace::GetTypeRecord() const { return &kRootRecord; }

}  // namespace rk::font
