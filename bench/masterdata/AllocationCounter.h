#pragma once
// Every heap allocation of the benchmark program is counted, so a benchmark can report its
// allocations. The replaced allocation functions live in their own file: seen inline next to their
// callers, g++ mistakes the replaced pair for a mismatched one.

// Heap allocations made by the program so far.
long long HeapAllocations();
