// What the engine reads about an object once, as it enters or leaves the
// world. Every classification step works from these facts instead of asking
// the host again.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>

#include "HostFunctions.h"
#include "OdfLookup.h"
#include "RulesEngine.h"

// Whether the text has a small letter (a-z).
bool HasLowerCase(const char* text);

struct ObjectFacts {
  Handle handle = 0;
  char rawName[kInfoTextSize] = {};    // as the host reports it; may carry ":n"
  char classText[kInfoTextSize] = {};  // e.g. "CLASS_RECYCLER"
  char classKey[kInfoTextSize] = {};   // the class text in capitals, folded once at entry for the class tests
  int team = 0;
  Matrix where;                    // position and orientation when read
  OdfFileName odfFile = {};        // the ODF the lookups read, ".odf" included
  char label[kInfoTextSize] = {};  // [GameObjectClass] "QXRClasslabel"; "" when neither ODF has it

  // A host may report a team outside 0-15; per-team fields are then left alone.
  bool HasTeam() const { return team >= 0 && team < kEngineTeams; }
  bool LabelBegins(const char* prefix) const { return LabelIs(label, prefix); }
  // The whole label, any case.
  bool LabelEquals(const char* text) const { return ClassIs(label, text); }
  // `name` in capitals, as every class name is written ("CLASS_SCRAP"): the
  // test is then an exact comparison with the folded class.
  bool IsClass(const char* name) const {
    assert(!HasLowerCase(name) && "class names are written in capitals");
    return std::strcmp(classKey, name) == 0;
  }
  // The class is one of `classes`.
  template <size_t N>
  bool IsClassIn(const char* const (&classes)[N]) const {
    for (const char* name : classes) {
      if (IsClass(name)) return true;
    }
    return false;
  }
  bool NameBegins(const char* prefix) const { return RawNameBegins(rawName, prefix); }
  bool NameBeginsPastRaceLetter(const char* prefix) const { return RawNameBeginsPastRaceLetter(rawName, prefix); }
  // The label of a production building or unit: "recy", "muf" or "slf".
  bool HasProductionLabel() const;
};

ObjectFacts ReadObjectFacts(Handle h);
