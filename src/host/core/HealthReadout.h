#pragma once
// What the window's health bars read from a unit or building: its health as a share of the
// full health it started with. Implemented alongside Component by the game classes that
// have health; the host and the renderer know nothing more of them.

namespace kw {

class HealthReadout {
public:
    virtual ~HealthReadout() = default;
    // Current health over full health, in [0, 1]; 1 when the full health is unknown.
    virtual float HealthFraction() const = 0;
    // True for a bar shown even at full health (the base).
    virtual bool AlwaysShowHealth() const { return false; }
};

}  // namespace kw
