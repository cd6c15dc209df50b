#pragma once
// An identifier of this device, made once and kept in the data dir (file "device-id") so
// it stays the same across runs. Drawn from std::random_device, never from the seeded game
// Random, so a fixed --seed does not give every device the same id.

#include <filesystem>
#include <string>
#include <string_view>

namespace kw {

class DeviceId {
public:
    // The id stored in dataDir/device-id, making and saving one if the file is missing;
    // a damaged file is replaced with a new id and one warning logged. Throws DataDirError
    // if a new id cannot be saved.
    static std::string Get(const std::filesystem::path& dataDir);
    // True for exactly 32 lowercase hex digits, the only form Get writes.
    static bool IsValid(std::string_view id);
    // A fresh random id, not saved anywhere.
    static std::string Make();
};

}  // namespace kw
