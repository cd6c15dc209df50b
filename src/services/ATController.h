#pragma once
// Brings the advertising network up when the game starts: writes its diagnostics to the
// log, asks where the user is (and, for a user in the EU whose consent is not yet given,
// opens the network's consent dialog), then starts the network. Once the network reports
// that it is ready, the rewarded placement (through the registration hook the reward
// dispatcher installs) and the interstitial placement are handed to its automatic loader.
//
// Its object is kept across scene loads. A scene load that brings another ATController
// keeps the one already running: the newcomer's object is taken away before it starts, so
// the network is started once per launch.

#include <functional>
#include <memory>

#include "host/core/Singleton.h"
#include "host/services/AdNetwork.h"

namespace kw {

class ATController : public MonoSingleton<ATController> {
public:
    // Told the result of the network's start-up.
    class InitListener : public AdInitListener {
    public:
        void OnSuccess() override;
        void OnFail(const std::string& message) override;
    };
    // Told the user's location code.
    class GetLocationListener : public AdLocationListener {
    public:
        void OnLocation(int code) override;
    };
    // Told the progress of app downloads that adverts start; logs only.
    class ATDownloadListener : public AdDownloadListener {
    public:
        void OnStart(const Report& r) override;
        void OnUpdate(const Report& r) override;
        void OnPause(const Report& r) override;
        void OnFinish(const Report& r) override;
        void OnFail(const Report& r) override;
        void OnInstalled(const Report& r) override;
    };

    // The pacing clock: seconds between two interstitials, and the earliest next one. No
    // moment of the game consults it.
    static double adPeriod;
    static double target;
    // Local wall-clock time as seconds since 1970-01-01 00:00:00 local time.
    static double GetCurrentTime();
    static void SetCurrentTime();
    static bool IsActionAvailable();

    // The reward dispatcher's registration of the rewarded placement, run when the network
    // reports that it is ready (before the interstitial's). Empty: no rewarded placement.
    static void SetRewardedRegistration(std::function<void()> registration);
    // The network has reported that it is ready, in this launch: a reward dispatcher of a
    // later scene registers at once instead of waiting for a report that came already.
    static bool sdkReady;

    // The start-up sequence; runs once, from Start.
    void initSDK();
    // Logs and opens the network's consent dialog (a developer's button).
    void showGDPRAuth();

    void Awake() override;
    void Start() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw
