#include "src/network/league/internet_session_factory.h"

#include "platform/online/online_client.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/ranking_win.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/platform/utf_convert.h"
#include "src/system/save/storage.h"

namespace app::net {

std::unique_ptr<NetworkObject> InternetSessionFactory::Create(NetworkRole role) {
    std::unique_ptr<NetworkObject> object;
    switch (role) {
    case NetworkRole::kSignIn: {
        // The sign-in object comes first in every session: the objects of an earlier one are gone.
        matching_ = nullptr;
        ranking_ = nullptr;
        dataStore_ = nullptr;
        auto made = std::make_unique<AuthenticationInet_Win>(SignInPeers{});
        signIn_ = made.get();
        object = std::move(made);
        break;
    }
    case NetworkRole::kMatching: {
        if (client_ == nullptr) return nullptr;
        auto made = std::make_unique<MatchingInet_Win>(client_, branch_.empty() ? nullptr : branch_.c_str());
        made->SetBoards(boards_);
        matching_ = made.get();
        object = std::move(made);
        break;
    }
    case NetworkRole::kRanking: {
        auto made = std::make_unique<Ranking_Win>(boards_);
        made->SetScoreCheck(Storage::GetSaveFolder(), scoreCheckKey_);
        // The entries it uploads carry the signed-in player's name.
        if (client_ != nullptr) made->SetLocalName(Platform::Utf8StringToWide(client_->GetPersonaName()).c_str());
        ranking_ = made.get();
        object = std::move(made);
        break;
    }
    case NetworkRole::kDataStore: {
        auto made = std::make_unique<DataStore_Win>(boards_);
        if (client_ != nullptr) made->SetLocalName(Platform::Utf8StringToWide(client_->GetPersonaName()).c_str());
        dataStore_ = made.get();
        object = std::move(made);
        break;
    }
    }
    Wire();
    return object;
}

void InternetSessionFactory::Wire() {
    if (signIn_ != nullptr) signIn_->SetPeers(SignInPeers{client_, boards_, dataStore_, ranking_, matching_});
}

}  // namespace app::net
