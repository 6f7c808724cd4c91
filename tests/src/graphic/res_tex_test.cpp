// The model animation resources told apart by their class: each cast answers only its own
// class, whatever the type name the record carries.
#include "src/graphic/res_tex.h"

#include <gtest/gtest.h>

#include "engine/resource/resource/managed_resource.h"

namespace {

class TypedResource final : public rk::fnd::ManagedResource {
public:
    explicit TypedResource(const rk::fnd::ResourceTypeInfo* type) : rk::fnd::ManagedResource(nullptr) {
        SetTypeInfo(type);
    }
    void OnLoad(void*, uint64_t, void*) override {}
    void OnUnload(void*, uint64_t) override {}
};

TEST(AsResAnimTest, EachCastAnswersOnlyItsOwnClass) {
    const rk::fnd::ResourceTypeInfo texPat{"pt-anim", "ResAnimTexPat", 0, 0, nullptr};
    const rk::fnd::ResourceTypeInfo vis{"vis-anim", "ResAnimVis", 0, 0, nullptr};
    // The class name decides, not the type name.
    const rk::fnd::ResourceTypeInfo misnamed{"ResAnimTexPat", "ResAnimTexSrt", 0, 0, nullptr};
    const rk::fnd::ResourceTypeInfo unnamed{"ResAnimVis", nullptr, 0, 0, nullptr};
    TypedResource texPatAnim(&texPat);
    TypedResource visAnim(&vis);
    TypedResource srtAnim(&misnamed);
    TypedResource noClass(&unnamed);
    TypedResource noRecord(nullptr);

    EXPECT_EQ(AsResAnimTexPat(&texPatAnim), &texPatAnim);
    EXPECT_EQ(AsResAnimVis(&visAnim), &visAnim);
    for (rk::fnd::ManagedResource* other : {static_cast<rk::fnd::ManagedResource*>(&srtAnim),
                                            static_cast<rk::fnd::ManagedResource*>(&noClass),
                                            static_cast<rk::fnd::ManagedResource*>(&noRecord),
                                            static_cast<rk::fnd::ManagedResource*>(nullptr)}) {
        EXPECT_EQ(AsResAnimTexPat(other), nullptr);
        EXPECT_EQ(AsResAnimVis(other), nullptr);
    }
    EXPECT_EQ(AsResAnimTexPat(&visAnim), nullptr);
    EXPECT_EQ(AsResAnimVis(&texPatAnim), nullptr);
}

}  // namespace
