#pragma once
// Where the game finds the outside services: the ad network and the two analytics
// services. The program installs its own (the sim's and the window's session installs the
// local ones over the data dir); without an installation each is a local stand-in that
// keeps no file, so a scene built in a test can call them.

#include <filesystem>
#include <string>

#include "host/services/AdNetwork.h"
#include "host/services/AppAnalytics.h"
#include "host/services/EngineAnalytics.h"

namespace kw {

class Services {
public:
    static AdNetwork& Ads();
    static AppAnalytics& App();
    static EngineAnalytics& Engine();
    // Installs the three (null: back to the stand-ins); they must outlive their use.
    static void Install(AdNetwork* ads, AppAnalytics* app, EngineAnalytics* engine);

    // This install's identifier (the analytics user id): the device id kept in the data
    // dir (host/platform/DeviceId.h). Without a data dir, one id for the process.
    static std::string DeviceIdentifier();
    // The data dir DeviceIdentifier reads (empty: none); set by the session.
    static void SetDataDir(const std::filesystem::path& dataDir);
};

}  // namespace kw
