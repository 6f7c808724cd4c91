#include "platform/online/online_client.h"

namespace platform::online {

void OnlineClient::AddRequestLobbyListStringFilter(const std::string& key, const std::string& value,
                                                   FilterCompare compare) {
    filters_.push_back(LobbyListFilter{key, value, compare, false});
}

void OnlineClient::AddRequestLobbyListNumericalFilter(const std::string& key, int32_t value,
                                                      FilterCompare compare) {
    filters_.push_back(LobbyListFilter{key, std::to_string(value), compare, true});
}

void OnlineClient::RequestLobbyList() {
    hub_->RequestLobbyList(user_, filters_, maxResults_);
    filters_.clear();
    maxResults_ = 50;
}

void OnlineClient::RunCallbacks() {
    hub_->TakeEvents(user_, &events_);
    using Kind = HubEvent::Kind;
    for (const HubEvent& e : events_) {
        if (e.kind == Kind::kLobbyJoinRequested) {
            if (joinRequestListener_ != nullptr) joinRequestListener_->OnLobbyJoinRequested(e.lobby, e.member);
            continue;
        }
        if (listener_ == nullptr) continue;
        switch (e.kind) {
        case Kind::kLobbyCreated: listener_->OnLobbyCreated(e.ok, e.lobby); break;
        case Kind::kLobbyEntered: listener_->OnLobbyEntered(e.ok, e.lobby); break;
        case Kind::kLobbyList: listener_->OnLobbyList(e.value); break;
        case Kind::kLobbyData: listener_->OnLobbyDataChanged(e.lobby, e.member); break;
        case Kind::kLobbyMembers:
            listener_->OnLobbyMembersChanged(e.lobby, e.member, e.changedBy, e.value);
            break;
        case Kind::kLobbyChat: listener_->OnLobbyChatMessage(e.lobby, e.member, e.value); break;
        case Kind::kSessionRequest: listener_->OnP2PSessionRequest(e.member); break;
        case Kind::kLobbyJoinRequested: break;
        }
    }
}

}  // namespace platform::online
