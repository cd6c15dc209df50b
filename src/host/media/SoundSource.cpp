/*
 * Models playback without audio: a flag says that a clip plays and passStart_ says when its pass
 * began, both set by Play. isPlaying works out the end from the unscaled clock when asked, and
 * Update later clears the flag or moves passStart_ on for a loop. One-shots touch neither; they
 * only enter the record.
 */
#include "host/media/SoundSource.h"

#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

// Frame times are sums of float deltas; a clip that ends "now" counts as ended.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void SoundSource::Reflect(TypeBuilder& t) {
    t.Field("clip", &SoundSource::clip);
    t.Field("clipLength", &SoundSource::clipLength);
    t.Field("volume", &SoundSource::volume);
    t.Field("loop", &SoundSource::loop);
    t.Field("mute", &SoundSource::mute);
    t.Field("playOnAwake", &SoundSource::playOnAwake);
    t.Method("Play", &SoundSource::Play);
    t.Method("Stop", &SoundSource::Stop);
    t.Method("PlayOneShot", &SoundSource::PlayOneShot);
}

std::optional<ContentProblem> SoundSource::CheckContent() const {
    // Written as a negated test so that NaN, which fails every comparison, is reported too.
    if (!(clipLength > 0)) {
        return ContentProblem{"clipLength", log::Cat("must be above 0, got ", clipLength)};
    }
    if (!(volume >= 0 && volume <= 1)) {
        return ContentProblem{"volume", log::Cat("must be from 0 to 1, got ", volume)};
    }
    return std::nullopt;
}

bool SoundSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        log::Warning(
            log::Cat("SoundSource on ", gameObject().Path(), ": ", what, " on a disabled source"));
        return false;
    }
    return true;
}

void SoundSource::Record(const std::string& name, bool oneShot) {
    // Trims in blocks: at 2048 entries the oldest 1024 go at once, so the costly shift of the
    // vector happens once per 1024 plays.
    if (plays_.size() >= 2 * kHistoryLimit) {
        plays_.erase(plays_.begin(), plays_.begin() + kHistoryLimit);
    }
    plays_.push_back({name, Time::TimeSinceStart(), volume, mute, oneShot});
}

void SoundSource::Play() {
    if (!CanPlay("Play")) return;
    if (clip.empty()) {
        log::Warning(log::Cat("SoundSource on ", gameObject().Path(), ": Play without a clip"));
        return;
    }
    playing_ = true;
    passStart_ = Time::UnscaledTime();
    Record(clip, false);
}

void SoundSource::Stop() {
    playing_ = false;
}

void SoundSource::PlayOneShot(const std::string& oneShotClip) {
    if (!CanPlay("PlayOneShot")) return;
    if (oneShotClip.empty()) {
        log::Warning(
            log::Cat("SoundSource on ", gameObject().Path(), ": PlayOneShot without a clip"));
        return;
    }
    Record(oneShotClip, true);
}

bool SoundSource::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    // A one-second clip started at 10 counts as ended from just under 11.
    return Time::UnscaledTime() + kTimeEpsilon < passStart_ + clipLength;
}

void SoundSource::OnEnable() {
    // The clip test spares a source without a clip the warning that Play would log.
    if (playOnAwake && !clip.empty()) Play();
}

void SoundSource::OnDisable() {
    Stop();
}

void SoundSource::Update() {
    if (!playing_) return;
    if (!loop) {
        // Without clearing the flag, turning loop on after the end would make the clip count as
        // playing again.
        if (!isPlaying()) playing_ = false;
        return;
    }
    // Keeps the pass start current, so turning loop off lets this pass finish.
    if (clipLength > 0) {
        // A 2 s clip started at 10 and seen at 15 has made two whole passes, so the start moves to
        // 14.
        const double passes =
            std::floor((Time::UnscaledTime() - passStart_ + kTimeEpsilon) / clipLength);
        if (passes > 0) passStart_ += passes * clipLength;
    }
}

KW_COMPONENT(SoundSource)

}  // namespace kw
