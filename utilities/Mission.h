// The base every campaign and training mission is written on: it owns the
// mission's four saved slot arrays, binds them to the frame with their counts,
// and names the reserved slots once.
//
//   class ORLA01 : public Mission<orla01::kBoolCount, orla01::kFloatCount,
//                                 orla01::kHandleCount, orla01::kIntCount> { ... };
//
// The mission's own slot names live in its slots header (ORLA01Slots.h), with
// the positions its saved game fixes written out, shared with its tests. Each
// block's names are an enum of their own, and the counts given here are those
// enums' last names, so every step below takes a slot of the block it reads:
// a handle, a number or another block's slot does not compile.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>

#include "CameraMoves.h"
#include "HostLink.h"
#include "ObjectFacts.h"
#include "OdfLookup.h"
#include "Placement.h"
#include "SPMission.h"
#include "SavedFacts.h"
#include "SetPieces.h"
#include "SlotFiling.h"
#include "SlotKinds.h"
#include "TeamPlans.h"
#include "UnitList.h"

// The reserved slots of the campaign and training missions: bool 0 records
// that the first frame's set-up ran; int 0 takes the tick rate, int 1 counts
// frames, int 2 holds the difficulty; a mission's own ints start at 3.
struct CampaignSlots {
  static constexpr int kFirstFrameDone = 0;
  static constexpr int kTickRate = 0;
  static constexpr int kFrameCount = 1;
  static constexpr int kDifficulty = 2;
  static constexpr int kFirstFreeInt = 3;
};

// The sandbox counts no frames: int 1 holds its difficulty.
struct SandboxSlots {
  static constexpr int kFirstFrameDone = 0;
  static constexpr int kTickRate = 0;
  static constexpr int kFrameCount = ReservedSlots::kNoSlot;
  static constexpr int kDifficulty = 1;
  static constexpr int kFirstFreeInt = 2;
};

// The name the player knows a mission's recycler by, given as it enters.
struct RecyclerName {
  const char* name = nullptr;
};

template <auto BoolCount, auto FloatCount, auto HandleCount, auto IntCount, typename Reserved = CampaignSlots>
class Mission : public SPMission {
 public:
  using BoolSlot = decltype(BoolCount);
  using FloatSlot = decltype(FloatCount);
  using HandleSlot = decltype(HandleCount);
  using IntSlot = decltype(IntCount);
  using Slots = Reserved;

 private:
  static_assert(BoolSlotEnum<BoolSlot> && BoolCount == BoolSlot::kBoolCount, "the first count is kBoolCount");
  static_assert(FloatSlotEnum<FloatSlot> && FloatCount == FloatSlot::kFloatCount, "the second is kFloatCount");
  static_assert(HandleSlotEnum<HandleSlot> && HandleCount == HandleSlot::kHandleCount, "the third is kHandleCount");
  static_assert(IntSlotEnum<IntSlot> && IntCount == IntSlot::kIntCount, "the fourth is kIntCount");
  static constexpr int kBools = static_cast<int>(BoolCount);
  static constexpr int kFloats = static_cast<int>(FloatCount);
  static constexpr int kHandles = static_cast<int>(HandleCount);
  static constexpr int kInts = static_cast<int>(IntCount);
  static_assert(kBools > Reserved::kFirstFrameDone, "the mission's bools hold the first-frame bool");
  static_assert(kInts >= Reserved::kFirstFreeInt, "the mission's ints hold the reserved ints");
  static_assert(kFloats >= 0 && kHandles >= 0, "slot counts are not negative");

 protected:
  Mission() {
    BindVariables(
        VariableBlocks{bools_, kBools, floats_, kFloats, handles_, kHandles, ints_, kInts},
        ReservedSlots{Reserved::kFirstFrameDone, Reserved::kTickRate, Reserved::kFrameCount, Reserved::kDifficulty});
    KeepDeclaredMessageIds();
    CheckDeclaredRanges();
    CheckDeclaredImplications();
    TakeDeclaredFloatsAsGiven();
  }

  // The handle slots that hold message ids rather than objects, declared in
  // the slots header and found there by the block's type:
  //
  //   inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kIntroMessage, 1}};
  //   constexpr const auto& DeclaredMessageIds(HandleSlot) { return kMessageIdSlots; }
  //
  // A loaded game keeps them as saved instead of converting them as handles.
  void KeepDeclaredMessageIds() {
    if constexpr (requires(HandleSlot s) { DeclaredMessageIds(s); }) {
      for (const HandleSlotRun<HandleSlot>& run : DeclaredMessageIds(HandleSlot{})) {
        KeepAudioIdsInHandles(run.first, run.count);
      }
    }
  }

  // The ints that a load checks against their ranges, declared in the slots
  // header and found there by the block's type, as the message ids are:
  //
  //   inline constexpr SavedIntRange kSavedRanges[] = {{kListLength, 0, kCapacity, "list length"}};
  //   constexpr const auto& DeclaredSavedRanges(Int) { return kSavedRanges; }
  //
  // A mission that declares none has none checked.
  void CheckDeclaredRanges() {
    if constexpr (requires(IntSlot s) { DeclaredSavedRanges(s); }) {
      static_assert(RangesFitTheInts(DeclaredSavedRanges(IntSlot{})), "a saved range names an int of the block");
      CheckOnLoad(DeclaredSavedRanges(IntSlot{}));
    }
  }
  template <size_t N>
  static constexpr bool RangesFitTheInts(const SavedIntRange (&ranges)[N]) {
    for (const SavedIntRange& r : ranges) {
      if (r.slot < 0 || r.slot >= kInts || r.low > r.high) return false;
    }
    return true;
  }

  // What one part of a saved game implies about another, declared in the
  // slots header (SavedFacts.h) and found there by the bool block's type:
  //
  //   inline constexpr SavedImplication kSavedImplications[] = {
  //       {FromFrame(1), IsSet(kBaseBuilt), "base built on the first frame"}};
  //   constexpr const auto& DeclaredImplications(Bool) { return kSavedImplications; }
  //
  // A load checks each, once the frame count is found to be the engine's.
  void CheckDeclaredImplications() {
    if constexpr (requires(BoolSlot s) { DeclaredImplications(s); }) {
      static_assert(
          ImplicationsFitTheBlocks(DeclaredImplications(BoolSlot{})),
          "an implication names a slot of the mission's blocks, and a frame count only where it counts frames");
      CheckImplicationsOnLoad(DeclaredImplications(BoolSlot{}));
    }
  }
  static constexpr bool FactFitsTheBlocks(const SavedFact& f) {
    const bool run = f.first >= 0 && f.first <= f.last;
    switch (f.kind) {
      case SavedFact::Kind::kFrameCountAtLeast:
        return Reserved::kFrameCount != ReservedSlots::kNoSlot;
      case SavedFact::Kind::kBoolSet:
      case SavedFact::Kind::kBoolClear:
        return run && f.last < kBools;
      case SavedFact::Kind::kIntAtLeast:
        return run && f.last < kInts;
      case SavedFact::Kind::kFloatsNoneZero:
        return run && f.last < kFloats;
      case SavedFact::Kind::kHandlesEmpty:
        return run && f.last < kHandles;
    }
    return false;
  }
  template <size_t N>
  static constexpr bool ImplicationsFitTheBlocks(const SavedImplication (&implications)[N]) {
    for (const SavedImplication& i : implications) {
      if (!FactFitsTheBlocks(i.when) || !FactFitsTheBlocks(i.then) || !i.name) return false;
    }
    return true;
  }

  // The float slots that keep a value as the host gave it and compare it as
  // it is (a reading of the host's clock set against the clock in the same
  // frame), declared in the slots header and found there by the block's type:
  //
  //   inline constexpr Float kFloatsAsGiven[] = {kRevealAt};
  //   constexpr const auto& DeclaredFloatsAsGiven(Float) { return kFloatsAsGiven; }
  //
  // A load takes any finite number there, one too small for a normal float
  // included; a value the mission keeps as 0 when the host gives it a tiny
  // one (KeptFloat) needs no such slot.
  void TakeDeclaredFloatsAsGiven() {
    if constexpr (requires(FloatSlot s) { DeclaredFloatsAsGiven(s); }) {
      static_assert(SlotsFitTheFloats(DeclaredFloatsAsGiven(FloatSlot{})), "a float taken as given is of the block");
      for (FloatSlot k : DeclaredFloatsAsGiven(FloatSlot{})) TakeFloatAsGiven(static_cast<int>(k));
    }
  }
  template <size_t N>
  static constexpr bool SlotsFitTheFloats(const FloatSlot (&slots)[N]) {
    if (N > kMaxFloatsAsGiven) return false;
    for (FloatSlot k : slots) {
      if (static_cast<int>(k) < 0 || static_cast<int>(k) >= kFloats) return false;
    }
    return true;
  }

  // The first steps for an object that enters the world: the engine's own
  // bookkeeping, the object's facts, the name the mission gives a recycler
  // (of any team), then the difficulty's skill for any team but the
  // player's. Gives what the mission reads of it.
  ObjectFacts EnterObject(Handle h, RecyclerName recycler = {}) {
    SPMission::ObjectAdded(h);
    const ObjectFacts o = ReadObjectFacts(h);
    if (recycler.name && o.LabelBegins("recy")) SetObjectiveName(h, recycler.name);
    ApplySkill(h);
    return o;
  }
  // The same for a mission that reads nothing of the object: the engine's
  // bookkeeping and the skill, no facts read.
  void EnterAndApplySkill(Handle h) {
    SPMission::ObjectAdded(h);
    ApplySkill(h);
  }

  // ---- the intro ----
  // The slots an intro keeps: its marker and its voice's id, and whether it
  // started and is over.
  struct IntroSlots {
    HandleSlot marker;
    HandleSlot voice;
    BoolSlot started;
    BoolSlot over;
  };
  // One frame of the intro: gives whether it is over (the rest of the frame
  // waits for it). `atMoment` is the mission's own step at each IntroMoment.
  // A game loaded during the intro starts the glide again: its progress is
  // the camera's, never saved.
  template <typename Step = NoIntroStep>
  bool RunGlideIntro(const GlideIntro& intro, const IntroSlots& slots, Step atMoment = {}) {
    if (bools_[slots.over]) return true;
    if (!bools_[slots.started]) StartGlideIntro(intro, slots, atMoment);
    if (!GlideIntroStep(intro.start, handles_[slots.marker], intro.end, intro.speed, handles_[slots.voice])) {
      return false;
    }
    bools_[slots.over] = true;
    if (!intro.voicePlaysOn) StopAudioMessage(handles_[slots.voice]);
    CameraFinish();
    SetSky(intro.daySky);
    atMoment(IntroMoment::kDayBack);
    if (Around(slots.marker)) RemoveObject(handles_[slots.marker]);
    atMoment(IntroMoment::kMarkerGone);
    return true;
  }

  // ---- reading slots ----
  // The host is handed the slots themselves: it takes handles by reference.
  // Whether the object in handle slot k is alive; false for an empty slot.
  bool Alive(HandleSlot k) { return IsAlive(handles_[k]); }
  bool Around(HandleSlot k) const { return IsAround(handles_[k]); }
  // Whether the object in handle slot k is of the class named (CLASS_...);
  // false for an empty slot.
  bool SlotIsClass(HandleSlot k, const char* className) {
    char classText[kInfoTextSize] = {};
    GetObjInfo(handles_[k], InfoClass, classText);
    return ClassIs(classText, className);
  }
  // The distance between the objects of two handle slots (far when either is
  // empty or gone), and from one to a point of a path.
  float Distance(HandleSlot a, HandleSlot b) { return SlotDistance(handles_[a], handles_[b]); }
  float DistanceTo(HandleSlot k, Handle other) { return SlotDistance(handles_[k], other); }
  float DistanceToPath(HandleSlot k, const char* path, int point = 0) {
    return SlotPathDistance(handles_[k], path, point);
  }
  // Whether the game time is past the absolute time in float slot k.
  bool Passed(FloatSlot k) const { return GameTime() > floats_[k]; }
  // Float slot k falls due `seconds` from now; a disarmed slot never does.
  void ArmTimer(FloatSlot k, float seconds) { floats_[k] = GameTime() + seconds; }
  void Disarm(FloatSlot k) { floats_[k] = kNever; }
  int TickRate() const { return ints_[Reserved::kTickRate]; }

  // ---- filing units into the handles ----
  bool FileInFirstEmpty(SlotRun run, Handle h) { return ::FileInFirstEmpty(handles_, kHandles, run, h); }
  bool FileInFirstEmptyOf(const ScatteredSlots& slots, Handle h) {
    return ::FileInFirstEmptyOf(handles_, kHandles, slots, h);
  }
  void FileOrRoam(SlotRun run, Handle h) { ::FileOrRoam(engine, handles_, kHandles, run, h); }

  // The unit roams the map with the engine's other roamers, taking a new
  // goal every kRoamerDelaySeconds.
  void Roam(Handle h) { AddRoamer(engine, h, kRoamerDelaySeconds); }

  // ---- placing units ----
  // The placement routines (Placement.h) on this mission's engine.
  Handle PlaceAtPath(const char* odf, int team, const char* path, Heading heading = {}, PlacementOptions options = {}) {
    return BuildUnitAtPath(engine, odf, team, path, heading, options);
  }
  Handle PlaceAtPoint(const char* odf, int team, const Vector& point, Heading heading) {
    return BuildUnitAtPoint(engine, odf, team, point, heading);
  }
  Handle PlaceNear(const char* odf, int team, Handle near) { return BuildUnitNearObject(engine, odf, team, near); }
  // A table of set pieces, each row's unit into its slot.
  template <size_t N>
  void BuildPieces(const SetPiece (&rows)[N]) {
    BuildSetPieces(engine, rows, handles_);
  }
  // A table of geyser taps, each row's tap into its slot.
  template <size_t N>
  void BuildGeyserTaps(const GeyserTap (&rows)[N], const GeyserTapRules& rules = {}) {
    BuildGeyserTapRows(rows, N, rules, handles_, kHandles);
  }

  // ---- unit lists ----
  // The list a slots header declares (UnitList.h's UnitListRun) over this
  // mission's slots.
  template <typename... B>
  UnitList ListOf(const UnitListRun<HandleSlot, IntSlot, B...>& run) {
    static_assert((std::is_same_v<B, BoolSlot> && ...), "flag columns are the mission's bool slots");
    return std::apply(
        [&](B... columns) {
          return UnitList(&handles_[run.first], run.capacity, ints_[run.count], {&bools_[columns]...});
        },
        run.flags);
  }

 private:
  template <typename Step>
  void StartGlideIntro(const GlideIntro& intro, const IntroSlots& slots, Step& atMoment) {
    atMoment(IntroMoment::kBeforeNight);
    SetSky(intro.nightSky);
    handles_[slots.marker] = BuildIntroMarker(intro);
    atMoment(IntroMoment::kMarkerBuilt);
    bools_[slots.started] = true;
    CameraReady();
    handles_[slots.voice] = AudioMessage(intro.voice, false);
  }

 protected:
  // Zero-length arrays are not C++: a mission without floats keeps one
  // element that is never bound, so nothing of it is saved.
  bool bools_[static_cast<size_t>(kBools)];
  float floats_[static_cast<size_t>(kFloats > 0 ? kFloats : 1)];
  Handle handles_[static_cast<size_t>(kHandles > 0 ? kHandles : 1)];
  int ints_[static_cast<size_t>(kInts)];
};
