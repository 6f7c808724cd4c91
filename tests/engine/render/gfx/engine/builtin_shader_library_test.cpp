#include "engine/render/gfx/engine/builtin_shader_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/vadrel/frame/render_manager.h"

namespace {

TEST(BuiltinShaderLibrary, ReadsTheBuildsContainersAndRegistersThemByName) {
    rk::gfx::BuiltinShaderLibrary library;
    ASSERT_GT(library.LoadDirectory(ENGINE_SHADER_DIR), 0u);
    rk::vadrel::RenderManager manager;
    library.RegisterWith(manager);
    for (const char* name : {"simple_vs", "copy_rect", "copy_color"}) {
        const rk::vadrel::BuiltinContainer container = manager.FindBuiltinContainer(name);
        EXPECT_NE(container.data, nullptr) << name;
        EXPECT_GT(container.size, 0u) << name;
    }
}

TEST(BuiltinShaderLibrary, SkipsOtherAndEmptyFilesAndReportsAMissingFolder) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "builtin_shader_library_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "b.shader", std::ios::binary) << "BB";
    std::ofstream(folder / "a.shader", std::ios::binary) << "A";
    std::ofstream(folder / "empty.shader", std::ios::binary);
    std::ofstream(folder / "notes.txt", std::ios::binary) << "not a container";
    rk::gfx::BuiltinShaderLibrary library;
    ASSERT_EQ(library.LoadDirectory(folder.string()), 2u);
    EXPECT_EQ(library.GetName(0), "a");
    EXPECT_EQ(library.GetName(1), "b");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(library.LoadDirectory(folder.string()), 0u);
    EXPECT_EQ(library.GetCount(), 0u);
}

}  // namespace
