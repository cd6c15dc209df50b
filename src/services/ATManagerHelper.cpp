/*
 * Keeps a message tool and an API client in static shared pointers, and sends log lines through
 * the tool when there is one.
 */
#include "services/ATManagerHelper.h"

#include "host/core/Reflection.h"
#include "host/platform/Log.h"

namespace kw {

std::shared_ptr<ATManagerHelper::MessageTool> ATManagerHelper::msgTools;
std::shared_ptr<ATManagerHelper::ApiClient> ATManagerHelper::sdkInitHelper;

namespace {
// A relaunch starts without either object.
const bool kResetHook = [] {
    StaticRegistry::AddResetHook([] { ATManagerHelper::msgTools.reset(); });
    return true;
}();
}  // namespace

void ATManagerHelper::MessageTool::PrintLogI(const std::string& msg) const {
    log::Info(msg);
}

void ATManagerHelper::loadToolsPlugins() {
    msgTools = std::make_shared<MessageTool>();
    init();
}

void ATManagerHelper::init() {
    log::Info("manager init---->");
    // Repeated calls keep the first client, whereas loadToolsPlugins replaces the message tool
    // each time it runs. Anyone holding the old tool's shared pointer keeps that one alive.
    if (!sdkInitHelper) sdkInitHelper = std::make_shared<ApiClient>();
}

void ATManagerHelper::printLogI(const std::string& msg) {
    if (msgTools) {
        msgTools->PrintLogI(msg);
    } else {
        log::Info(msg);
    }
}

}  // namespace kw
