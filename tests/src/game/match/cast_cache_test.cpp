#include "src/game/rules/cast_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

struct CastCacheSource {
    virtual ~CastCacheSource() = default;
};
struct CastCacheFace {
    virtual ~CastCacheFace() = default;
    virtual int Answer() const = 0;
};
struct CastCacheBoth final : CastCacheSource, CastCacheFace {
    int Answer() const override { return 7; }
};
struct CastCacheSourceOnly final : CastCacheSource {};

TEST(CastCacheTest, CastsAgainOnlyForAnotherObjectOrAnotherTypeAtTheSameAddress) {
    Gumo::CastCache<CastCacheFace> cache;
    EXPECT_EQ(cache.Get(static_cast<CastCacheSource*>(nullptr)), nullptr);

    CastCacheBoth both;
    CastCacheSource* source = &both;
    CastCacheFace* face = cache.Get(source);
    ASSERT_EQ(face, static_cast<CastCacheFace*>(&both));
    EXPECT_EQ(cache.Get(source), face);
    EXPECT_EQ(face->Answer(), 7);

    CastCacheSourceOnly other;
    EXPECT_EQ(cache.Get(static_cast<CastCacheSource*>(&other)), nullptr);

    // A part replaced by one of another type built in the same memory is cast afresh.
    alignas(CastCacheBoth) unsigned char storage[sizeof(CastCacheBoth) + sizeof(CastCacheSourceOnly)];
    auto* first = new (storage) CastCacheBoth;
    CastCacheSource* firstSource = first;
    ASSERT_NE(cache.Get(firstSource), nullptr);
    first->~CastCacheBoth();
    auto* second = new (storage) CastCacheSourceOnly;
    CastCacheSource* secondSource = second;
    ASSERT_EQ(static_cast<void*>(secondSource), static_cast<void*>(firstSource));
    EXPECT_EQ(cache.Get(secondSource), nullptr);
    second->~CastCacheSourceOnly();
}

}  // namespace
