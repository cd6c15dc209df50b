#pragma once
// A sound that plays from an object: one clip played, stopped and looped, plus one-shot
// clips on top. There is no audio output in the engine layer: a source keeps whether it
// plays and a record of every play, which tests, the sim and the audio output read. Clip
// lengths count in unscaled time (sound goes on while the game is paused).

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Component.h"

namespace kw {

// One play of a clip.
struct SoundPlay {
    std::string clip;
    double time = 0;  // game time it started (Time::TimeSinceStart)
    float volume = 1;
    bool muted = false;
    bool oneShot = false;  // from PlayOneShot (does not count in isPlaying)
};

class SoundSource : public Component {
public:
    // The clip Play starts, by name.
    std::string clip;
    // Seconds the clip lasts (in unscaled time).
    float clipLength = 1;
    // 0 to 1.
    float volume = 1;
    // Starts again at the end of the clip until stopped.
    bool loop = false;
    // Plays silently: isPlaying and the record behave as if heard.
    bool mute = false;
    // Plays `clip` whenever the source is enabled (first time: when it wakes).
    bool playOnAwake = false;

    static void Reflect(TypeBuilder& t);
    // clipLength must be positive and volume in 0..1.
    std::optional<ContentProblem> CheckContent() const override;

    // Starts `clip` from its beginning (again, if it plays); a disabled source only logs.
    void Play();
    // Stops `clip`; one-shots already started play out.
    void Stop();
    // Plays another clip once over whatever plays; a disabled source only logs.
    void PlayOneShot(const std::string& oneShotClip);
    // True from Play until Stop, or until the clip's length has passed when not looping
    // (turning loop off lets the pass in progress finish).
    bool isPlaying() const;
    // Every play and one-shot, oldest first (the oldest are dropped past kHistoryLimit).
    const std::vector<SoundPlay>& Plays() const { return plays_; }
    static constexpr size_t kHistoryLimit = 1024;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool CanPlay(const char* what) const;
    void Record(const std::string& name, bool oneShot);

    std::vector<SoundPlay> plays_;
    double passStart_ = 0;  // unscaled time the current pass of `clip` began
    bool playing_ = false;
};

}  // namespace kw
