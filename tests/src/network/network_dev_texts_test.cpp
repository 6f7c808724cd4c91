// The connection's developer text overlay goes with a stop request, through its service.
#include <gtest/gtest.h>

#include "engine/framework/game/game_service_class.h"
#include "src/game/state/dev_text_manager.h"
#include "src/network/network_manager.h"
#include "tests/src/game/state/service_fixture.h"

namespace app::net {
namespace {

class NetworkDevTextsTest : public app::test::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        texts = static_cast<app::dbg::DevTextManager*>(
            rk::game::GameServiceClass::Instantiate(app::dbg::DevTextManager::GetClassRecordStatic(), &heap));
        manager->AddService(texts);
    }

    app::dbg::DevTextManager* texts = nullptr;
};

TEST_F(NetworkDevTextsTest, AStopRequestDestroysTheConnectionsOverlayButNotOneMadeSince) {
    NetworkManager network(nullptr, nullptr);
    texts->CreateDefaultTexts(1);
    ASSERT_NE(texts->GetTexts(), nullptr);
    network.AttachDeveloperTexts(texts);
    network.Start(NetworkManager::kModeLan);
    network.Stop();
    EXPECT_EQ(texts->GetTexts(), nullptr);

    // The match made an overlay of its own after the connection took the first one.
    texts->CreateDefaultTexts(1);
    network.AttachDeveloperTexts(texts);
    texts->CreateDefaultTexts(1);
    app::dbg::DevTexts* later = texts->GetTexts();
    network.Start(NetworkManager::kModeLan);
    network.StopAndWait();
    EXPECT_EQ(texts->GetTexts(), later);
    texts->DestroyTexts();
}

}  // namespace
}  // namespace app::net
