#include "host/services/Services.h"

#include "host/platform/DeviceId.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/LocalAppAnalytics.h"
#include "host/services/LocalEngineAnalytics.h"

namespace kw {
namespace {

AdNetwork* g_ads = nullptr;
AppAnalytics* g_app = nullptr;
EngineAnalytics* g_engine = nullptr;
std::filesystem::path g_dataDir;

AnalyticsLog& NoFile() {
    static AnalyticsLog log;
    return log;
}

}  // namespace

AdNetwork& Services::Ads() {
    static LocalAdNetwork standIn;
    return g_ads ? *g_ads : standIn;
}

AppAnalytics& Services::App() {
    static LocalAppAnalytics standIn(NoFile());
    return g_app ? *g_app : standIn;
}

EngineAnalytics& Services::Engine() {
    static LocalEngineAnalytics standIn(NoFile());
    return g_engine ? *g_engine : standIn;
}

std::string Services::DeviceIdentifier() {
    if (!g_dataDir.empty()) return DeviceId::Get(g_dataDir);
    // Made once, so clearing the data dir later brings back the same id.
    static const std::string processId = DeviceId::Make();
    return processId;
}

void Services::SetDataDir(const std::filesystem::path& dataDir) {
    g_dataDir = dataDir;
}

void Services::Install(AdNetwork* ads, AppAnalytics* app, EngineAnalytics* engine) {
    g_ads = ads;
    g_app = app;
    g_engine = engine;
}

}  // namespace kw
