// Counts every heap allocation the program makes through operator new, so a
// test or a benchmark can show that the game's handlers make none. Linking
// pellamo_allocation_counter replaces the global operator new and delete.
#pragma once

namespace pellamo::testing {

// Allocations through operator new since the program started.
long AllocationCount();

}  // namespace pellamo::testing
