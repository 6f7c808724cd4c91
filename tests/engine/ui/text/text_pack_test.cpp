#include <gtest/gtest.h>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/text/text_app_module.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace {

using rk::ui::ResText;
using rk::ui::TextAppModule;

class TextPackTest : public test::PackFolderTest {};

TEST_F(TextPackTest, TextsInsideALoadedPackAreAnnouncedWhenTheModuleStarts) {
    text_pack_writer::TextTableModel table;
    table.languageName = "en";
    table.languageIndex = 0;
    table.cells = {{"menu_start", u"Start", {}, {}}};
    pactool::PacEntry entry;
    entry.type = "ResText";
    entry.name = "menu_en";
    entry.extension = "txt";
    entry.bina = true;
    entry.data = text_pack_writer::WriteTextTable(table);
    WritePack("text.pac", {entry}, pactool::PacOptions{});
    rk::fnd::ManagedResource* pack =
        rk::fnd::LoadPackfileNow(&heap_, "text.pac", "text", rk::fnd::Packfile::GetTypeInfo());
    ASSERT_NE(pack, nullptr);
    pack->AddRef();
    ASSERT_NE(static_cast<rk::fnd::Packfile*>(pack)->GetResource(ResText::GetTypeInfo(), "menu_en"), nullptr);
    manager_->NotifyResourceAdded(pack);
    {
        TextAppModule module;
        module.Initialize(*manager_);
        const rk::ui::TextEntry* cell = module.GetTextCell("menu_start");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(std::u16string(cell->text), u"Start");
    }
    manager_->NotifyResourceRemoved(pack);
    pack->OnUnload(pack->GetData(), pack->GetSize());
    pack->Release();
}

}  // namespace
