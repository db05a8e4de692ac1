// Qor::GameApp: the app object that starts the services integration at boot with a fresh
// AppInfoProvider, and answers whether the player is logged in or reconnecting through the
// optional providers its owner sets. Made on first use. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Runtime/Utils/Singleton.h"
#include "game/Script/Qor/AppInfoProvider.h"
#include "integration/Script/SDK/ISDKInfoProvider.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Qor {

namespace GameState {
class IGState;
}  // namespace GameState

// The logged-in player's facts, given by whoever owns the player.
class IPlayerInfoProvider {
public:
    virtual ~IPlayerInfoProvider() = default;
    virtual std::int64_t PlayerID() const = 0;
    virtual std::int32_t ServerID() const = 0;
    virtual bool IsLogin() const = 0;
    virtual float PayTotal() const = 0;
};

// A game-app object the owner may give.
class IGameApp {
public:
    virtual ~IGameApp() = default;
    virtual bool Reconnecting() const = 0;
    virtual GameState::IGState* ResolveGameState() = 0;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
    virtual void Quit() = 0;
    virtual void Restart() = 0;
    virtual void LogoutAccount(bool restart) = 0;
};

class GameApp : public Utility::Singleton<GameApp> {
public:
    // An app-information provider that also answers the player questions with fixed defaults.
    class DefaultSDKInfoProvider : public AppInfoProvider, public ISDKInfoProvider {
    public:
        std::int64_t PlayerID() const override { return 0; }
        float PayTotal() const override { return 0.0f; }
        std::int32_t ServerID() const override { return 0; }
        std::string PlayerName() const override { return {}; }
        bool IsInnerCharge() const override { return false; }
        std::shared_ptr<Vyn::PayConfig> PayConfig() const override { return nullptr; }
    };

    // Hands a new AppInfoProvider to the services integration, then marks the app initialised.
    // A second call starts the integration again. An application version that is not a version
    // number is reported here, once.
    void Init();
    static bool Initialized();
    static void SetInitialized(bool value);

    IPlayerInfoProvider* PlayerInfo() const { return PlayerInfo_.get(); }
    void SetPlayerInfo(std::shared_ptr<IPlayerInfoProvider> info) { PlayerInfo_ = std::move(info); }
    void SetApp(std::shared_ptr<IGameApp> app) { m_App = std::move(app); }
    // False while no player provider is set.
    bool IsLogin() const;
    // False while no game-app object is set.
    bool Reconnecting() const;
    // Logs the services client's exit signal ("SDK exit: {0}, {1}"); stops nothing.
    void OnSDKExit(Vyn::Login::ResultCode code, const std::string& message);

private:
    friend class Utility::Singleton<GameApp>;
    GameApp() = default;

    std::shared_ptr<IPlayerInfoProvider> PlayerInfo_;
    std::shared_ptr<IGameApp> m_App;
};

}  // namespace Qor
