#pragma once
// Two objects of the advertising SDK kept for the developer's buttons: its message tool
// (an info line in the platform log) and its API client, made once.

#include <memory>
#include <string>

namespace kw {

class ATManagerHelper {
public:
    // The SDK's native message tool: writes one info line to the platform log.
    struct MessageTool {
        void PrintLogI(const std::string& msg) const;
    };
    // The SDK's API client object.
    struct ApiClient {};

    // Empty until loadToolsPlugins runs.
    static std::shared_ptr<MessageTool> msgTools;

    // Makes the message tool, then runs init().
    static void loadToolsPlugins();
    // Logs "manager init---->" and makes the API client the first time.
    static void init();
    // Passes msg to the message tool; without one (loadToolsPlugins never ran) the line
    // goes to the log directly, so a developer's line is never lost.
    static void printLogI(const std::string& msg);

    static bool HasApiClient() { return sdkInitHelper != nullptr; }

private:
    static std::shared_ptr<ApiClient> sdkInitHelper;
};

}  // namespace kw
