#include "heap.h"

#include <new>

namespace norvane {

// Each block costs its size rounded up to 8 bytes plus 8 bytes of bookkeeping, as a real
// allocator's would.
std::int64_t Heap::blockCost(std::size_t size) {
  return static_cast<std::int64_t>((size + 7) / 8 * 8 + 8);
}

void* Heap::allocate(std::size_t size) {
  const std::int64_t cost = blockCost(size);
  if (cost > free_) return nullptr;
  void* block = ::operator new(size, std::nothrow);
  if (block != nullptr) free_ -= cost;
  return block;
}

void Heap::release(void* block, std::size_t size) {
  if (block == nullptr) return;
  ::operator delete(block);
  free_ += blockCost(size);
}

}  // namespace norvane
