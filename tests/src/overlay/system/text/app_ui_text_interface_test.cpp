// The game's UI text interface and the tag listeners it makes for text textures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "engine/ui/text/res_text.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "src/overlay/system/text/app_ui_text_interface.h"
#include "src/overlay/system/text/text_manager.h"
#include "src/system/input.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace app::text {
namespace {

TEST(AppUITextInterface, ListenersJoinTheGlobalVariablesWhileTheyLive) {
    rk::ui::TextAppModule module;
    TextManager manager;
    AppUITextInterface texts(manager);
    std::shared_ptr<rk::ui::TextListenerObject> made = texts.CreateTextListener();
    auto* listener = dynamic_cast<AppTextListener*>(made.get());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(&listener->GetManager(), &manager);
    listener->GetVariables().SetUtf8Text("rival", "Zed");
    std::u16string value;
    EXPECT_TRUE(module.GetGlobalVariables()->GetValue("rival", &value));
    EXPECT_EQ(value, u"Zed");
    made.reset();
    EXPECT_FALSE(module.GetGlobalVariables()->GetValue("rival", &value));
}

TEST(AppUITextInterface, UnknownKeysAndIconsFindNothing) {
    rk::ui::TextAppModule module;
    TextManager manager;
    AppUITextInterface texts(manager);
    EXPECT_FALSE(texts.GetText("no_such_key").Found());
    EXPECT_EQ(texts.GetText("no_such_key").length, rk::ui::UIText::kNotFound);
    EXPECT_FALSE(texts.GetTextInSet("no_such_key", 7).Found());
    EXPECT_EQ(texts.FindFont("no_such_font"), nullptr);
    AppTextListener listener(manager);
    float width = -1.0f;
    float height = -1.0f;
    // A button icon is not a key image; a key image the database lacks has no size.
    EXPECT_FALSE(listener.ResolveObject("button_decide", {}, &width, &height));
    EXPECT_FALSE(listener.ResolveObject("keyboard_space", {}, &width, &height));
    EXPECT_EQ(width, -1.0f);
}

// A key image is sized only while the atlas of the keyboard language the input layer reports
// is loaded; without it the tag is left to the text layer.
TEST(AppUITextInterface, KeyImagesNeedTheAtlasOfTheKeyboardLanguage) {
    pactool::HeapAllocator heap;
    rk::fnd::AllocatorHolder holder = &heap;
    rk::fnd::AllocatorHolder* previous = rk::fnd::GetGlobalAllocatorHolder();
    rk::fnd::SetGlobalAllocatorHolder(&holder);
    rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
    rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
    rk::fnd::ResourceManager::GetInstance()->CreateTables();
    {
        rk::ui::TextAppModule module;
        text_pack_writer::TextMetaModel meta;
        // Twice as wide as high, drawn at the character size.
        meta.icons.push_back({"keyboard_space", "unused", {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 0.25f}, 0});
        const text_pack_writer::Bytes bytes = text_pack_writer::WriteTextMeta(meta);
        pactool::AlignedBuffer buffer(bytes.size());
        std::memcpy(buffer.Data(), bytes.data(), bytes.size());
        auto* resource = static_cast<rk::ui::ResTextMeta*>(
            rk::fnd::ManagedResource::CreateSimple(rk::ui::ResTextMeta::GetTypeInfo(), "meta", &heap));
        resource->AddRef();
        resource->OnLoad(buffer.Data(), bytes.size(), nullptr);
        module.OnResourceLoaded(resource);

        TextManager manager;
        AppTextListener listener(manager);
        rk::font::TextStyle style;
        style.characterSize = 20.0f;
        float width = -1.0f;
        float height = -1.0f;
        EXPECT_FALSE(listener.ResolveObject("keyboard_space", style, &width, &height)) << "no atlas loaded";
        const auto language = static_cast<uint32_t>(::Input::GetKeyboardLanguage());
        rk::gfnd::ResTexture* other = rk::gfnd::ResTexture::CreateFromTexture(
            TextManager::KeyImageTextureName(language == 3 ? 0 : 3).c_str(), nullptr, nullptr);
        EXPECT_FALSE(listener.ResolveObject("keyboard_space", style, &width, &height))
            << "another keyboard language's atlas";
        rk::gfnd::ResTexture* atlas = rk::gfnd::ResTexture::CreateFromTexture(
            TextManager::KeyImageTextureName(language).c_str(), nullptr, nullptr);
        ASSERT_TRUE(listener.ResolveObject("keyboard_space", style, &width, &height));
        EXPECT_FLOAT_EQ(width, 2.0f * 20.0f);
        EXPECT_FLOAT_EQ(height, 20.0f);
        atlas->Release();
        other->Release();
        module.OnResourceUnloaded(resource);
        resource->OnUnload(nullptr, 0);
        resource->Release();
    }
    delete rk::fnd::ResourceManager::GetInstance();
    rk::fnd::ResourceManager::GetSingletonNode().instance = nullptr;
    delete rk::fnd::ResourceTypeRegistry::GetInstance();
    rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
    rk::fnd::SetGlobalAllocatorHolder(previous);
}

}  // namespace
}  // namespace app::text
