#pragma once
// What game code calls to change scenes. Scenes are named by their build index or name in
// content/build.json. A load is carried out at the end of the current frame (at once when
// no frame runs): the running scene is destroyed, then the new one wakes. A bad index or
// name logs one error and loads nothing; a broken scene file throws ContentError out of
// World::Frame (the program exits with status 2).
//
//     SceneManager::LoadScene("battle");
//     AsyncLoad load = SceneManager::LoadSceneAsync(1);   // poll load.progress()

#include <functional>
#include <string>
#include <string_view>

#include "host/scene/AsyncLoad.h"

namespace kw {

class Content;

class SceneManager {
public:
    // How long an asynchronous load pretends to stream, in unscaled seconds and at least
    // in frames, after the frame in which it reads and checks the files.
    static constexpr double kStreamSeconds = 0.5;
    static constexpr int kMinStreamFrames = 3;

    // The content whose build list the indices refer to (not owned; it must outlive the
    // loads). Without it nothing loads.
    static void SetContent(const Content* content);
    static const Content* GetContent();

    // Loads that scene at the end of this frame.
    static void LoadScene(int index);
    static void LoadScene(std::string_view name);
    // Reads and checks the scene in the frame it was asked for, pretends to stream it for
    // kStreamSeconds, then swaps it in at the end of a frame. Loads run one after another.
    static AsyncLoad LoadSceneAsync(int index);
    static AsyncLoad LoadSceneAsync(std::string_view name);

    // The build index and name of the scene loaded last (-1 and "" before the first).
    static int ActiveSceneIndex();
    static std::string ActiveSceneName();

    // Called after every load, once the new scene has woken (the sim traces loads with it).
    static void SetLoadedCallback(std::function<void(int index, const std::string& name)> fn);

    // Forgets the active scene and drops pending loads, for a new world; the content and
    // the callback stay. A relaunch (StaticRegistry::ResetAll) does it too.
    static void Reset();
};

}  // namespace kw
