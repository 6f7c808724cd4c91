#include "engine/render/gfx/engine/shader_list_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShaderListTables, FindsListsByNameAndForgetsThemOnClear) {
    rk::gfx::ShaderListTables tables;
    const int bodyA = 1;
    const int namesA = 2;
    const int bodyB = 3;
    tables.Reserve(2);
    tables.Insert("model", &bodyA, &namesA);
    tables.Insert(nullptr, &bodyB, nullptr);  // ignored
    EXPECT_EQ(tables.GetCount(), 1u);
    const std::string key = "model";  // looked up by text, not by pointer
    EXPECT_EQ(tables.FindList(key.c_str()), &bodyA);
    EXPECT_EQ(tables.FindListNames(key.c_str()), &namesA);
    EXPECT_EQ(tables.FindList("Model"), nullptr);
    EXPECT_EQ(tables.FindList(nullptr), nullptr);
    tables.Insert("model", &bodyB, nullptr);  // a reloaded package replaces the list
    EXPECT_EQ(tables.FindList("model"), &bodyB);
    EXPECT_EQ(tables.FindListNames("model"), nullptr);
    tables.Clear();
    EXPECT_EQ(tables.FindList("model"), nullptr);
    EXPECT_EQ(tables.GetCount(), 0u);
}

}  // namespace
