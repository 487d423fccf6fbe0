// Counts heap allocations made through operator new in this process (the benchmark
// binary replaces the global operators).
#pragma once

#include <cstdint>

namespace lagoon::bench {

uint64_t AllocationCount();

}  // namespace lagoon::bench
