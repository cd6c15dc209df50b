#include "render/AudioOut.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

constexpr int kChannels = 32;
// At most this many one-shots start per source in one Sync: a source first seen with a long
// record would otherwise fire all of it at once.
constexpr size_t kMaxOneShotsPerSync = 8;
constexpr double kTimeEpsilon = 1e-6;
// The mixer adds channels with saturation: what would pass full scale is cut flat, which a
// player hears as a crackle. The channels' volumes are held so that their peaks together
// stay under this (in 16-bit sample units).
constexpr int64_t kMixCeiling = 31000;
constexpr int kFullScale = 32768;

// The largest sample of a loaded clip, in 16-bit units; full scale for a format not read.
int PeakOf(const Mix_Chunk& chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        return kFullScale;
    }
    int peak = 0;
    const size_t count = chunk.alen / sizeof(int16_t);
    for (size_t i = 0; i < count; ++i) {
        int16_t sample = 0;
        std::memcpy(&sample, chunk.abuf + i * sizeof(int16_t), sizeof sample);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

// A source outlives its scene's objects only as a key: slot and generation of its handle.
uint64_t KeyOf(const Object& o) {
    return (static_cast<uint64_t>(o.Slot()) << 32) | o.Generation();
}

SoundSource* Lookup(uint64_t key) {
    return static_cast<SoundSource*>(
        Object::Lookup(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)));
}

bool SamePlay(const SoundPlay& a, const SoundPlay& b) {
    return a.time == b.time && a.clip == b.clip && a.oneShot == b.oneShot;
}

int MixerVolume(const SoundSource& s) {
    if (s.mute) return 0;
    return static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct AudioOut::State {
    // Who started what plays on a channel; `serial` tells a later start on it apart.
    struct Channel {
        uint64_t owner = 0;
        uint64_t serial = 0;
        int wanted = 0;   // the source's volume, before the mix's headroom
        int applied = 0;  // the volume the mixer has
        int peak = 0;     // of the clip playing, in 16-bit units
    };
    // A channel this source started, as (channel, serial).
    struct Use {
        int channel = -1;
        uint64_t serial = 0;
    };
    struct Track {
        size_t seen = 0;     // plays of the record already handled
        SoundPlay lastSeen;  // the newest of them, to find the place again after a trim
        Use main;            // the channel of `clip`
        bool mainLoops = false;
        double mainEnd = 0;  // unscaled time the clip's pass would end (non-looping)
        std::vector<Use> oneShots;
    };

    std::filesystem::path soundDir;
    bool open = false;
    bool subsystemStarted = false;
    std::map<std::string, Mix_Chunk*> chunks;  // null: the clip failed to load (logged once)
    std::map<const Mix_Chunk*, int> peaks;     // of every loaded clip
    std::map<uint64_t, Track> tracks;
    Channel channels[kChannels];
    uint64_t nextSerial = 1;
    bool busyLogged = false;

    bool Owns(const Use& use) const {
        return use.channel >= 0 && channels[use.channel].serial == use.serial;
    }
    bool Playing(const Use& use) const { return Owns(use) && Mix_Playing(use.channel) != 0; }
    void Halt(Use& use) {
        if (Owns(use)) Mix_HaltChannel(use.channel);
        use = Use{};
    }

    Mix_Chunk* Chunk(const std::string& clip) {
        auto it = chunks.find(clip);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (clip.find("..") != std::string::npos || (!clip.empty() && clip[0] == '/')) {
            log::Warning(log::Cat("audio: clip name \"", clip, "\" leaves the sound folder"));
        } else {
            const std::filesystem::path file = soundDir / (clip + ".wav");
            chunk = Mix_LoadWAV(file.string().c_str());
            if (!chunk) {
                log::Warning(log::Cat("audio: cannot load ", file.string(), ": ", Mix_GetError()));
            } else {
                peaks[chunk] = PeakOf(*chunk);
            }
        }
        chunks.emplace(clip, chunk);
        return chunk;
    }

    // A channel nothing plays on, or -1.
    static int FreeChannel() {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_Playing(ch) == 0) return ch;
        }
        return -1;
    }
    void Want(int channel, int volume) {
        if (channel >= 0 && channel < kChannels) channels[channel].wanted = volume;
    }

    // Starts a clip for `owner`; on `channel` when given (a restart), else on a free one. It
    // starts silent: Level() gives it its volume once every source has had its say.
    Use Start(uint64_t owner, const std::string& clip, int loops, int volume, int channel) {
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return {};
        if (channel < 0) channel = FreeChannel();
        int ch = -1;
        if (channel >= 0) {
            Mix_Volume(channel, 0);
            channels[channel].applied = 0;
            ch = Mix_PlayChannel(channel, chunk, loops);
        }
        if (ch < 0 || ch >= kChannels) {
            if (!busyLogged) {
                log::Warning(log::Cat("audio: no free channel for ", clip, " (", kChannels,
                                      " in use); dropped"));
                busyLogged = true;
            }
            return {};
        }
        channels[ch] = Channel{owner, nextSerial++, volume, 0, peaks[chunk]};
        return Use{ch, channels[ch].serial};
    }

    // The plays recorded since the last Sync, oldest first.
    std::vector<const SoundPlay*> NewPlays(const SoundSource& s, Track& t) {
        const std::vector<SoundPlay>& plays = s.Plays();
        size_t from = 0;
        if (t.seen == 0) {
            from = 0;
        } else if (plays.size() >= t.seen && SamePlay(plays[t.seen - 1], t.lastSeen)) {
            from = t.seen;
        } else {
            // The record dropped its oldest entries: find the newest handled play again.
            from = plays.size();
            for (size_t i = plays.size(); i-- > 0;) {
                if (SamePlay(plays[i], t.lastSeen)) break;
                if (plays[i].time < t.lastSeen.time) break;
                from = i;
            }
        }
        std::vector<const SoundPlay*> out;
        for (size_t i = from; i < plays.size(); ++i) out.push_back(&plays[i]);
        t.seen = plays.size();
        if (!plays.empty()) t.lastSeen = plays.back();
        return out;
    }

    void SyncSource(uint64_t key, const SoundSource& s, Track& t) {
        const double now = Time::UnscaledTime();
        const int volume = MixerVolume(s);
        const SoundPlay* lastMain = nullptr;
        size_t oneShots = 0;
        for (const SoundPlay* p : NewPlays(s, t)) {
            if (!p->oneShot) {
                lastMain = p;  // each play restarts the clip, so only the newest is heard
            } else if (oneShots < kMaxOneShotsPerSync) {
                ++oneShots;
                Use use = Start(key, p->clip, 0, volume, -1);
                if (use.channel >= 0) t.oneShots.push_back(use);
            }
        }
        const bool playing = s.isPlaying();
        if (lastMain && playing) {
            const int channel = Owns(t.main) ? t.main.channel : -1;
            if (channel >= 0) Mix_HaltChannel(channel);
            t.main = Start(key, lastMain->clip, s.loop ? -1 : 0, volume, channel);
            t.mainLoops = s.loop;
            t.mainEnd = now + s.clipLength;
        } else if (!playing && Owns(t.main)) {
            // A loop ends when the source stops; a single pass plays out unless it was
            // stopped before its length had passed.
            if (t.mainLoops || now + kTimeEpsilon < t.mainEnd) Halt(t.main);
        } else if (playing && s.loop && !t.mainLoops && !Playing(t.main) && !s.clip.empty()) {
            // Loop turned on after a single pass had started: keep it going.
            t.main = Start(key, s.clip, -1, volume, Owns(t.main) ? t.main.channel : -1);
            t.mainLoops = true;
        }
        if (Owns(t.main)) Want(t.main.channel, volume);
        t.oneShots.erase(std::remove_if(t.oneShots.begin(), t.oneShots.end(),
                                        [&](const Use& u) { return !Playing(u); }),
                         t.oneShots.end());
        for (const Use& u : t.oneShots) Want(u.channel, volume);
    }

    // Gives every channel its wanted volume, all scaled down together when their peaks would
    // add up past the ceiling. Lowered channels go first, so that a buffer mixed meanwhile
    // never holds more than the old or the new levels allow.
    void Level() {
        int64_t sum = 0;
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_Playing(ch) != 0) sum += int64_t{channels[ch].wanted} * channels[ch].peak;
        }
        const int64_t limit = kMixCeiling * MIX_MAX_VOLUME;
        int target[kChannels] = {};
        for (int ch = 0; ch < kChannels; ++ch) {
            const int64_t wanted = channels[ch].wanted;
            target[ch] = static_cast<int>(sum > limit ? wanted * limit / sum : wanted);
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (int ch = 0; ch < kChannels; ++ch) {
                Channel& c = channels[ch];
                const bool lower = target[ch] < c.applied;
                if (target[ch] == c.applied || lower != (pass == 0)) continue;
                Mix_Volume(ch, target[ch]);
                c.applied = target[ch];
            }
        }
    }
};

AudioOut::AudioOut(const std::filesystem::path& contentDir) : state_(std::make_unique<State>()) {
    state_->soundDir = contentDir / "sounds";
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning(log::Cat("audio: no sound (SDL audio: ", SDL_GetError(), ")"));
        return;
    }
    state_->subsystemStarted = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warning(log::Cat("audio: no sound (mixer: ", Mix_GetError(), ")"));
        return;
    }
    Mix_AllocateChannels(kChannels);
    state_->open = true;
}

AudioOut::~AudioOut() {
    if (state_->open) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : state_->chunks) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }
    if (state_->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::open() const {
    return state_->open;
}

void AudioOut::Sync(World& world) {
    if (!state_->open) return;
    std::set<uint64_t> live;
    for (SoundSource* s : world.FindObjectsOfType<SoundSource>()) {
        const uint64_t key = KeyOf(*s);
        live.insert(key);
        state_->SyncSource(key, *s, state_->tracks[key]);
    }
    for (auto it = state_->tracks.begin(); it != state_->tracks.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        State::Track& t = it->second;
        if (const SoundSource* s = Lookup(it->first)) {
            // On an inactive object: still a source (its record and mute hold).
            state_->SyncSource(it->first, *s, t);
            ++it;
            continue;
        }
        // Destroyed: a loop would never end, a single pass and one-shots play out.
        if (t.mainLoops) state_->Halt(t.main);
        it = state_->tracks.erase(it);
    }
    state_->Level();
}

}  // namespace kw
