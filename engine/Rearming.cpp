/*
 * Reads an ODF's hardpoint types and re-arms an object slot by slot. Hardpoints compares types to
 * give each slot its repeat count; Rearm reads the weapons present, then from slot 4 down gives
 * each weapon that many times, through GiveWeapon or the caller's giveOnce.
 */
#include "Rearming.h"

#include <cctype>
#include <cstring>

#include "HostLink.h"
#include "OdfLookup.h"

bool Hardpoints::SameType(int i, int j) const { return std::strcmp(type[i], type[j]) == 0; }

int Hardpoints::RepeatCount(int k) const {
  int count = 0;
  // Slot k counts itself: types "cann", "cann", "mort" give slot 1 a count of 2 and slot 2 a count
  // of 1.
  for (int i = 0; i <= k; ++i) count += SameType(i, k);
  return count;
}

bool Hardpoints::Shared(int k) const {
  for (int i = 0; i < kHardpoints; ++i) {
    if (i != k && SameType(i, k)) return true;
  }
  return false;
}

Hardpoints ReadHardpoints(const char* odfFile) {
  Hardpoints h;
  for (int i = 0; i < kHardpoints; ++i) {
    char key[16];
    NumberedKey(key, sizeof key, "weaponHard", i + 1);
    char text[kNameSize] = {};
    LookupString(odfFile, "GameObjectClass", key, text, sizeof text);
    // Terminates the text even when the reader filled the buffer; a text of three characters or
    // fewer has the empty type.
    text[sizeof text - 1] = '\0';
    const size_t length = std::strlen(text);
    const char* type = length > Hardpoints::kTypeOffset ? text + Hardpoints::kTypeOffset : "";
    int n = 0;
    for (; n < Hardpoints::kTypeLength && type[n]; ++n) {
      h.type[i][n] = static_cast<char>(std::tolower(static_cast<unsigned char>(type[n])));
    }
    h.type[i][n] = '\0';
  }
  return h;
}

void ReadWeapons(Handle h, WeaponNames& weapons) {
  for (int k = 0; k < kHardpoints; ++k) GetObjInfo(h, static_cast<ObjectInfoType>(InfoWeapon0 + k), weapons[k]);
}

void Rearm(Handle h, const WeaponNames& wanted, const Hardpoints& hardpoints, const GiveOnce& giveOnce) {
  WeaponNames present = {};
  ReadWeapons(h, present);
  for (int k = kHardpoints - 1; k >= 0; --k) {
    if (!wanted[k][0]) continue;
    if (SameText(wanted[k], present[k]) && !hardpoints.Shared(k)) continue;
    for (int n = hardpoints.RepeatCount(k); n > 0; --n) {
      if (giveOnce) {
        giveOnce(k);
      } else {
        GiveWeapon(h, wanted[k]);
      }
    }
  }
}
