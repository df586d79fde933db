// The allocation counter. Under AddressSanitizer its allocator reports every
// allocation (operator new too) to a hook, and its own operator new stays in
// place for its checks. Otherwise operator new and delete are malloc and free,
// and the C library's allocation functions are counted by wrappers
// (malloc_hooks.cc, malloc_hooks_windows.cc).
#include "testing/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void alloc_counter_note() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}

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
  alloc_counter_note();
}
// The sanitizer's free hook: frees are not counted.
void on_sanitizer_free(const volatile void*) {}
[[maybe_unused]] const int hooks_installed =
    __sanitizer_install_malloc_and_free_hooks(on_sanitizer_malloc, on_sanitizer_free);
}  // namespace

#else

namespace {
// The allocation under every operator new, counted by malloc's hook.
void* new_block(size_t size) {
  void* block = std::malloc(size ? size : 1);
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
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
  std::free(block);
}

#endif
