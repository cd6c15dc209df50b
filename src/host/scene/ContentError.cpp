/*
 * Builds the one-line text that what() returns and keeps its parts for the accessors.
 */
#include "host/scene/ContentError.h"

namespace kw {
namespace {

std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& component, const std::string& field,
                    const std::string& message) {
    std::string out;
    auto part = [&out](const std::string& s) {
        if (s.empty()) return;
        out += s;
        out += ": ";
    };
    part(file);
    part(objectPath);
    // With both given, MainBuild and maxHealth become "MainBuild.maxHealth: "; with one, that one
    // stands alone, without a dot.
    if (!component.empty() && !field.empty()) {
        part(component + "." + field);
    } else {
        part(component);
        part(field);
    }
    return out + message;
}

}  // namespace

// The base is initialised first, so Compose reads the arguments before the members below move them
// away.
ContentError::ContentError(std::string file, std::string objectPath, std::string component,
                           std::string field, std::string message)
    : std::runtime_error(Compose(file, objectPath, component, field, message)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      component_(std::move(component)),
      field_(std::move(field)),
      message_(std::move(message)) {}

}  // namespace kw
