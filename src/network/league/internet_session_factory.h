#pragma once
#include <memory>
#include <string>

#include "src/network/league/score_check_file.h"
#include "src/network/network_manager.h"

namespace platform::online {
class OnlineClient;
}
namespace Platform {
class PlatformBoards;
}

namespace app::net {

class AuthenticationInet_Win;
class DataStore_Win;
class MatchingInet_Win;
class Ranking_Win;

// Makes the objects of an internet session on the hub (sign-in, matching, ranking, data
// store), wired to each other as they are made. The client and the boards must outlive the
// session.
class InternetSessionFactory final : public INetworkObjectFactory {
public:
    InternetSessionFactory(platform::online::OnlineClient* client, Platform::PlatformBoards* boards,
                           std::string branch = {})
        : client_(client), boards_(boards), branch_(std::move(branch)) {}

    [[nodiscard]] std::unique_ptr<NetworkObject> Create(NetworkRole role) override;
    // The key of the score check record each ranking object writes into the save folder.
    void SetScoreCheckKey(const ScoreCheckKey& key) { scoreCheckKey_ = key; }

    [[nodiscard]] AuthenticationInet_Win* GetSignIn() const { return signIn_; }
    [[nodiscard]] MatchingInet_Win* GetMatching() const { return matching_; }
    [[nodiscard]] Ranking_Win* GetRanking() const { return ranking_; }
    [[nodiscard]] DataStore_Win* GetDataStore() const { return dataStore_; }

private:
    void Wire();

    platform::online::OnlineClient* client_;
    Platform::PlatformBoards* boards_;
    std::string branch_;
    ScoreCheckKey scoreCheckKey_;
    AuthenticationInet_Win* signIn_ = nullptr;
    MatchingInet_Win* matching_ = nullptr;
    Ranking_Win* ranking_ = nullptr;
    DataStore_Win* dataStore_ = nullptr;
};

}  // namespace app::net
