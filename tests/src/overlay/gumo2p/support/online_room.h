#pragma once
// The room of the two-machine online match tests: the host creates it, the guest joins, both
// begin the match, and each machine gets its relay port.
#include <cstdint>
#include <memory>

#include "platform/online/online_client.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/relay/relay_port.h"

namespace gumo2p_test {

struct OnlineRoom {
    std::unique_ptr<app::net::MatchingInet_Win> members[2];
    std::unique_ptr<app::net::RelayPort> ports[2];

    OnlineRoom(platform::online::OnlineClient* host, platform::online::OnlineClient* guest) {
        members[0] = std::make_unique<app::net::MatchingInet_Win>(host);
        members[1] = std::make_unique<app::net::MatchingInet_Win>(guest);
        platform::online::OnlineClient* clients[2] = {host, guest};
        auto frame = [&] {
            for (uint32_t i = 0; i < 2; ++i) {
                clients[i]->RunCallbacks();
                members[i]->Update();
            }
        };
        app::net::RoomRecord room{};
        room.bytes[app::net::room::kMaxPlayers] = 2;
        members[0]->CreateRoom(room);
        for (int i = 0; i < 4; ++i) frame();
        members[1]->JoinLobby(members[0]->GetLobbyId());
        for (int i = 0; i < 6; ++i) frame();
        members[0]->BeginMatch();
        members[1]->BeginMatch();
        for (int i = 0; i < 4; ++i) frame();
        for (uint32_t i = 0; i < 2; ++i) {
            ports[i] = std::make_unique<app::net::RelayPort>(members[i].get(), clients[i], nullptr);
        }
    }
};

}  // namespace gumo2p_test
