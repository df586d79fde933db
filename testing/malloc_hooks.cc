// Counting the C library's allocations on Linux: in the plain build malloc,
// calloc and realloc are replaced by wrappers over glibc's __libc_ functions.
#include <cstddef>

#include "testing/alloc_counter.h"

#if !defined(__SANITIZE_ADDRESS__)

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

// malloc, counted.
void* malloc(size_t size) {
  alloc_counter_note();
  return __libc_malloc(size);
}

// calloc, counted.
void* calloc(size_t count, size_t size) {
  alloc_counter_note();
  return __libc_calloc(count, size);
}

// realloc, counted.
void* realloc(void* block, size_t size) {
  alloc_counter_note();
  return __libc_realloc(block, size);
}
}

#endif
