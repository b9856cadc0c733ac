// Putting weapons back on the hardpoints they belong to. The host mounts a
// weapon it is given on a hardpoint of the weapon's type, and a weapon given
// again on the next hardpoint of that type; so a weapon meant for the k-th
// hardpoint of a type is given k times in a row. The tower weapons, the unit
// replacement and the craft that the satellite view rebuilds all re-arm this
// way.
#pragma once

#include <functional>

#include "HostFunctions.h"

inline constexpr int kHardpoints = 5;  // weapon slots 0-4, "weaponHard1" to "weaponHard5"
using WeaponNames = char[kHardpoints][kInfoTextSize];

// The types of an ODF's five hardpoints. A hardpoint's type is the four
// characters after the first three of its "weaponHard%d" text, without regard
// to case ("HP_CANNON_1" is of type "cann"); a missing key is of the empty type.
struct Hardpoints {
  static constexpr int kTypeOffset = 3;
  static constexpr int kTypeLength = 4;
  char type[kHardpoints][kTypeLength + 1] = {};

  bool SameType(int i, int j) const;
  // How many times slot k's weapon is given to reach slot k: the number of
  // slots 0 to k of k's type.
  int RepeatCount(int k) const;
  // Another slot has k's type.
  bool Shared(int k) const;
};

// Reads the hardpoints of an ODF file (".odf" included), from the ODF itself
// or else its class-label ODF.
Hardpoints ReadHardpoints(const char* odfFile);

// The weapons in slots 0-4 of an object; an empty name for an empty slot.
void ReadWeapons(Handle h, WeaponNames& weapons);

// Gives `wanted` back to h: from slot 4 down to 0, a wanted weapon that h does
// not hold in that slot now, or whose hardpoint type other slots share, is
// given as often as its slot's repeat count. An empty wanted slot gives
// nothing. `giveOnce` makes one giving of slot k's weapon; by default
// GiveWeapon(h, wanted[k]).
using GiveOnce = std::function<void(int slot)>;
void Rearm(Handle h, const WeaponNames& wanted, const Hardpoints& hardpoints, const GiveOnce& giveOnce = nullptr);
