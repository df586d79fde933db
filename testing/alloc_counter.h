// Counting heap allocations in tests: every operator new and every malloc,
// calloc and realloc of the process counts, through wrappers of the C
// library's allocator in the plain build and through the sanitizer's hooks under ASan.
#pragma once

// Counts one allocation: the allocator hooks call it.
void alloc_counter_note();

// Counts the allocations made from its construction on.
class AllocScope {
 public:
  AllocScope();
  // Allocations since the scope began.
  long count() const;

 private:
  long start_;
};
