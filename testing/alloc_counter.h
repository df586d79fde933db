// Counting heap allocations in tests: every operator new and every malloc,
// calloc and realloc of the process counts, through the C library's own
// allocator in the plain build and through the sanitizer's hooks under ASan.
#pragma once

// Counts the allocations made from its construction on.
class AllocScope {
 public:
  AllocScope();
  // Allocations since the scope began.
  long count() const;

 private:
  long start_;
};
