#pragma once
// The fuzz targets run every input in a forked child (the program ends a run by
// ending the process). The coverage counters that guide the fuzzer are written
// by that child, so they must live in memory the parent sees.

// Turns the pages of the coverage counters into memory shared with every child
// forked afterwards. Returns false when the counters do not start on a page of
// their own (the program was linked without coverage_pages.ld); the fuzzer then
// sees no coverage from the children.
bool share_coverage_counters();
