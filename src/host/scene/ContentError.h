#pragma once
// A broken content file (build list, scene or template). what() names where the fault is,
// leaving out the parts that do not apply:
//     content/scenes/battle.json: /Field/Base: MainBuild.maxHealth: expected a number, got "x"
// The program exits with status 2 on it.

#include <stdexcept>
#include <string>

namespace kw {

class ContentError : public std::runtime_error {
public:
    // Any part but `message` may be empty.
    ContentError(std::string file, std::string objectPath, std::string component, std::string field,
                 std::string message);

    // The file at fault, as named in messages.
    const std::string& file() const { return file_; }
    // "/Field/Base", or for a template "/Enemy/Body".
    const std::string& objectPath() const { return objectPath_; }
    // The component type as written in the file.
    const std::string& component() const { return component_; }
    // The component field, or the object or file key.
    const std::string& field() const { return field_; }
    // What is wrong, without the location.
    const std::string& message() const { return message_; }

private:
    std::string file_;
    std::string objectPath_;
    std::string component_;
    std::string field_;
    std::string message_;
};

}  // namespace kw
