// Allocation for the large objects that start out all zeros: the rules
// engine's record and the mission objects that hold one. Memory that comes
// zero-filled from the allocator (for a block this large, fresh pages from
// the system) needs no clearing pass, so a fresh object costs no more than
// the pages its first frames touch.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// A class that derives from this is allocated zero-filled; its constructor
// may leave members without initialisers as the allocator gave them, once it
// has called SettleZeroFilled.
class ZeroFilledAllocation {
 public:
  static void* operator new(std::size_t size) {
    void* p = std::calloc(1, size);
    if (!p) throw std::bad_alloc();
    return p;
  }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::calloc(1, size); }
  static void operator delete(void* p) noexcept { std::free(p); }
  static void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

 protected:
  // Tells the compiler that the object's memory holds what the allocator put
  // there, so that nothing read before it is first written counts as undefined.
  static void SettleZeroFilled(const void* object) { asm volatile("" : : "r"(object) : "memory"); }
};
