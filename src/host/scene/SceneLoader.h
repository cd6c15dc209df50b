#pragma once
// Builds scenes and templates from their JSON files (docs/scene-format.md).
//
// A load is all or nothing. Making a SceneLoader reads the scene file and every template it
// needs, checks everything and builds the new objects inside a hidden template, where
// nothing wakes, nothing is found and the running scene cannot see them; any fault throws
// ContentError after freeing all that this load made, so the running scene is untouched.
// Commit() then unloads the running scene (its OnDestroy hooks run) and only after that
// moves a copy of the built objects into the scene, where they wake in file order. Commit
// cannot fail, so there is never a half-loaded scene.

#include <string>
#include <string_view>
#include <vector>

#include "host/core/Ref.h"

namespace kw {

class Content;
class GameObject;

class SceneLoader {
public:
    // Builds the scene `sceneName` (scenes/NAME.json) in the current world, detached;
    // throws ContentError, leaving nothing of this load behind.
    SceneLoader(const Content& content, std::string_view sceneName);
    // Frees the built objects if they were never committed.
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Unloads the running scene (keep-alive roots stay), then makes the built objects the
    // scene's roots; they wake once all are in place, depth first in file order. Once only.
    void Commit();
    const std::string& sceneName() const { return sceneName_; }

    // Builds and commits in one go; throws ContentError before touching the running scene.
    static void Load(const Content& content, std::string_view sceneName);
    // The template of that name, read from templates/NAME.json (with the templates it
    // refers to) the first time and cached in the world after; throws ContentError.
    static GameObject* LoadTemplate(const Content& content, std::string_view name);

private:
    std::string sceneName_;
    Ref<GameObject> staging_;      // hidden template holding the built roots
    std::vector<bool> keepAlive_;  // per built root
    bool committed_ = false;
};

}  // namespace kw
