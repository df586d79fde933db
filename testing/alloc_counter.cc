// The allocation counter. In the plain build malloc, calloc, realloc and
// operator new are replaced by wrappers over glibc's __libc_ functions; under
// AddressSanitizer its allocator reports every allocation (operator new too)
// to a hook, and its own operator new stays in place for its checks.
#include "testing/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {
std::atomic<long> allocations{0};

// Counts one allocation.
void count_allocation() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

AllocScope::AllocScope() : start_(allocations.load()) {}

long AllocScope::count() const {
  return allocations.load() - start_;
}

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
// The sanitizer's malloc hook: counts every allocation its allocator makes.
void on_sanitizer_malloc(const volatile void*, size_t) {
  count_allocation();
}
// The sanitizer's free hook: frees are not counted.
void on_sanitizer_free(const volatile void*) {}
[[maybe_unused]] const int hooks_installed =
    __sanitizer_install_malloc_and_free_hooks(on_sanitizer_malloc, on_sanitizer_free);
}  // namespace

#else

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

// malloc, counted.
void* malloc(size_t size) {
  count_allocation();
  return __libc_malloc(size);
}

// calloc, counted.
void* calloc(size_t count, size_t size) {
  count_allocation();
  return __libc_calloc(count, size);
}

// realloc, counted.
void* realloc(void* block, size_t size) {
  count_allocation();
  return __libc_realloc(block, size);
}
}

namespace {
// The allocation under every operator new, counted once.
void* new_block(size_t size) {
  count_allocation();
  void* block = __libc_malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}
}  // namespace

void* operator new(size_t size) {
  return new_block(size);
}
void* operator new[](size_t size) {
  return new_block(size);
}
void operator delete(void* block) noexcept {
  __libc_free(block);
}
void operator delete[](void* block) noexcept {
  __libc_free(block);
}
void operator delete(void* block, size_t) noexcept {
  __libc_free(block);
}
void operator delete[](void* block, size_t) noexcept {
  __libc_free(block);
}

#endif
