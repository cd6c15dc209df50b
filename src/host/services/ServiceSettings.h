#pragma once
// The identifiers and keys of the outside services for this build: the ad network's app id
// and key, and its placement and scenario ids. Change them here, and only here, for another
// account of the network; code reads these names, never the values.

namespace kw::settings {

// The ad network account: app id (14 lowercase hex digits), app key (33 lowercase hex digits).
inline constexpr const char* kAdAppId = "b3904a68f6a1a3";
inline constexpr const char* kAdAppKey = "7fa7a2f94d6d02d1971d12127c60298d6";

// Placements (14 lowercase letters and digits) and their scenarios (14 lowercase hex digits).
inline constexpr const char* kRewardedPlacement = "r7kw2q9m4x1v5z";
inline constexpr const char* kRewardedScenario = "7206d8d1d1d956";
// The three-digit test scenario the developer's readiness check reports as entered.
inline constexpr const char* kRewardedTestScenario = "101";
inline constexpr const char* kInterstitialPlacement = "i3kw8t5n0b6c2y";
inline constexpr const char* kInterstitialScenario = "2f20f19eac8b55";
inline constexpr const char* kBannerPlacement = "b9kw4h1j7g3d8s";

// The consent window's two pages: the terms of use and the privacy policy.
inline constexpr const char* kTermsUrl = "https://keepwatch-game.github.io/privacy/#terms";
inline constexpr const char* kPolicyUrl = "https://keepwatch-game.github.io/privacy/#policy";

}  // namespace kw::settings
