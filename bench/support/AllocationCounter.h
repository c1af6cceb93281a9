#pragma once
// Every heap allocation of a benchmark program that links this is counted, so a benchmark can
// report its allocations (the replaced global allocation functions live in AllocationCounter.cpp;
// seen inline next to their callers, g++ mistakes the replaced pair for a mismatched one).

// Heap allocations made by the program so far.
long long HeapAllocations();
