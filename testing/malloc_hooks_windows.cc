// Counting the C runtime's allocations on Windows: the test binary is linked
// with --wrap=malloc, --wrap=calloc and --wrap=realloc, so that every call
// from the program's code and the static C++ runtime comes here first.
#include <cstddef>

#include "testing/alloc_counter.h"

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);

// malloc, counted.
void* __wrap_malloc(size_t size) {
  alloc_counter_note();
  return __real_malloc(size);
}

// calloc, counted.
void* __wrap_calloc(size_t count, size_t size) {
  alloc_counter_note();
  return __real_calloc(count, size);
}

// realloc, counted.
void* __wrap_realloc(void* block, size_t size) {
  alloc_counter_note();
  return __real_realloc(block, size);
}
}
