// Damaged and altered demos made from a real recording, for the tests of what playback does with
// them. The command stream is walked with the widths the recorder writes.
#pragma once

#include <cstdint>
#include <string>

namespace TeskTest {

// Where the command stream of the demo file theBytes starts; 0 when its header is not whole.
size_t DemoStreamStart(const std::string& theBytes);

// theBytes with the long command theNumber, its one field theField of theFieldBits, put before the
// first command due at theUpdate or later, taking over that command's ticks (theDueAt gets the
// update it is due at). Empty when no command is due so late.
std::string WithCommandBefore(const std::string& theBytes, int theUpdate, int theNumber, uint32_t theField,
                              int theFieldBits, int* theDueAt);

// theBytes with a preference write (a command the run takes only where it writes a preference)
// put before the first command due at theUpdate or later, taking over that command's ticks: the
// file stays whole, and a replay of it leaves the recording there. Empty when no command is due
// so late.
std::string WithPreferenceWriteBefore(const std::string& theBytes, int theUpdate, int* theDueAt);

}  // namespace TeskTest
