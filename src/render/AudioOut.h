#pragma once
// Plays what the world's SoundSources record through SDL2_mixer: each new play in a
// source's record starts its clip (content/sounds/<clip>.wav) on a channel, a stopped or
// destroyed source's channel halts, and mute and volume follow the source. The channels
// are levelled together so that the mix stays under full scale however many clips play at
// once. Without an audio device it stays silent after one log line.

#include <filesystem>
#include <memory>

namespace kw {

class World;

class AudioOut {
public:
    // Opens the audio device, or stays silent with one log line.
    explicit AudioOut(const std::filesystem::path& contentDir);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Starts, stops and levels the channels for what the sources did since the last call;
    // once after every frame.
    void Sync(World& world);
    // Whether the device opened (false: every call does nothing).
    bool open() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kw
