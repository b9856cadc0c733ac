// Slot names as types. A mission's slots header names each block's slots in
// an enum of its own that ends in the block's count (kBoolCount, kFloatCount,
// kHandleCount, kIntCount), so the block a name belongs to is part of its
// type: a handle or a plain number given where a slot is expected, or a float
// slot where a handle slot is, does not compile.
//
//   Alive(kRecycler);            // a handle slot
//   Alive(Nth(kFirstTank, k));   // the k-th slot of a run, still a handle slot
//   Alive(handles_[kRecycler]);  // a handle: refused
#pragma once

#include <cassert>
#include <type_traits>

template <typename E>
concept BoolSlotEnum = std::is_enum_v<E> && requires {
  E::kBoolCount;
};
template <typename E>
concept FloatSlotEnum = std::is_enum_v<E> && requires {
  E::kFloatCount;
};
template <typename E>
concept HandleSlotEnum = std::is_enum_v<E> && requires {
  E::kHandleCount;
};
template <typename E>
concept IntSlotEnum = std::is_enum_v<E> && requires {
  E::kIntCount;
};
template <typename E>
concept SlotEnum = BoolSlotEnum<E> || FloatSlotEnum<E> || HandleSlotEnum<E> || IntSlotEnum<E>;

// How many slots the block of E has.
template <SlotEnum E>
constexpr int SlotCountOf() {
  if constexpr (BoolSlotEnum<E>) {
    return E::kBoolCount;
  } else if constexpr (FloatSlotEnum<E>) {
    return E::kFloatCount;
  } else if constexpr (HandleSlotEnum<E>) {
    return E::kHandleCount;
  } else {
    return E::kIntCount;
  }
}

// The last slot of E's block, which a slots header may leave unnamed.
template <SlotEnum E>
constexpr E LastSlotOf() {
  return static_cast<E>(SlotCountOf<E>() - 1);
}

// The slot k places after `first`, of the same block (kFirstTank + k would be
// a plain number). A slot outside the block stops a constant expression and
// a debug build.
template <SlotEnum E>
constexpr E Nth(E first, int k) {
  const int slot = static_cast<int>(first) + k;
  assert(slot >= 0 && slot < SlotCountOf<E>());
  return static_cast<E>(slot);
}

// Whether `count` slots from `first` lie inside first's block.
template <SlotEnum E>
constexpr bool RunFits(E first, int count) {
  return static_cast<int>(first) >= 0 && count >= 0 && static_cast<int>(first) + count <= SlotCountOf<E>();
}

// Never defined, and not constexpr: a declaration below that calls it stops
// the build, so a declared run of slots that reaches past its block is a
// compile error rather than a write past the block.
void DeclaredRunLiesOutsideItsBlock();

// A run of handle slots a mission declares beside its slot names, checked
// against the block when it is declared:
//
//   inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kIntroMessage, 1}};
template <HandleSlotEnum H>
struct HandleSlotRun {
  consteval HandleSlotRun(H firstSlot, int slots) : first(firstSlot), count(slots) {
    if (count < 1 || !RunFits(first, count)) DeclaredRunLiesOutsideItsBlock();
  }

  H first;
  int count;
};

// Consecutive slots of one block, walked in order as slots of that block:
//
//   for (HandleSlot k : SlotsFrom(kFirstTurret, kTurretCount)) RemoveIfAround(k);
template <SlotEnum E>
class SlotSpan {
 public:
  class Iterator {
   public:
    constexpr explicit Iterator(int slot) : slot_(slot) {}
    constexpr E operator*() const { return static_cast<E>(slot_); }
    constexpr Iterator& operator++() {
      ++slot_;
      return *this;
    }
    constexpr bool operator==(const Iterator&) const = default;

   private:
    int slot_;
  };

  constexpr SlotSpan(int first, int end) : first_(first), end_(end < first ? first : end) {
    assert(first >= 0 && end_ <= SlotCountOf<E>());
  }
  constexpr Iterator begin() const { return Iterator(first_); }
  constexpr Iterator end() const { return Iterator(end_); }

 private:
  int first_;
  int end_;
};

// `count` slots from `first`.
template <SlotEnum E>
constexpr SlotSpan<E> SlotsFrom(E first, int count) {
  return SlotSpan<E>(static_cast<int>(first), static_cast<int>(first) + count);
}

// The slots from `first` to `last`, both included.
template <SlotEnum E>
constexpr SlotSpan<E> SlotsFromTo(E first, E last) {
  return SlotSpan<E>(static_cast<int>(first), static_cast<int>(last) + 1);
}

// A handle slot held where the mission's own enum is not at hand: a set
// piece's slot, the first of a run of slots, a unit list's entries. Only a
// handle slot's name gives one; a handle or a number does not.
struct HandleSlotIndex {
  template <HandleSlotEnum E>
  constexpr HandleSlotIndex(E slot) : index(static_cast<int>(slot)) {}  // NOLINT(google-explicit-constructor)

  // No slot: a set piece that keeps nothing.
  static constexpr HandleSlotIndex None() { return HandleSlotIndex(-1, 0); }
  constexpr bool IsSlot() const { return index >= 0; }

  int index;

 private:
  constexpr HandleSlotIndex(int slot, int /*none*/) : index(slot) {}
};

inline constexpr HandleSlotIndex kNoSlot = HandleSlotIndex::None();
