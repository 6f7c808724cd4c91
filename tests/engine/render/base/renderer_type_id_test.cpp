#include "engine/render/base/renderer_type_id.h"

#include <gtest/gtest.h>

namespace {

using rk::vadrel::RendererTypeId;

TEST(RendererTypeIdTest, HashesClassNamesIntoThirtyOneBits) {
    EXPECT_EQ(RendererTypeId(nullptr), 0u);
    EXPECT_EQ(RendererTypeId(""), 0u);
    EXPECT_EQ(RendererTypeId("A"), 65u);
    EXPECT_EQ(RendererTypeId("AB"), 65u * 31u + 66u);
    // Bytes above 127 count as negative values.
    EXPECT_EQ(RendererTypeId("\xFF"), 0x7FFFFFFFu);
    // Long names wrap modulo 2^32 before the top bit goes.
    const uint32_t id = RendererTypeId("DefaultModelRenderJob");
    EXPECT_EQ(id & 0x80000000u, 0u);
    static_assert(RendererTypeId("SCWorld") == RendererTypeId("SCWorld"));
}

}  // namespace
