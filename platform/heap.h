// The heap budget of the machine: blocks are real allocations, counted against a fixed size so
// that running out of memory happens where a PC's would.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

class Heap {
 public:
  explicit Heap(std::int64_t bytes) : free_(bytes) {}
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // A block of `size` bytes, or nullptr when the budget cannot hold it.
  void* allocate(std::size_t size);
  void release(void* block, std::size_t size);
  // All free memory together.
  std::int64_t totalFree() const { return free_; }

 private:
  static std::int64_t blockCost(std::size_t size);
  std::int64_t free_;
};

}  // namespace norvane
