#pragma once
// Figures about the running process, for the sim's --stats line.

namespace kw {

// Resident set size now, in MiB (0 if the platform cannot say).
double ResidentMemoryMb();

}  // namespace kw
