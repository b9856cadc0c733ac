// The wrong calls the kit is built to refuse, checked by the compiler: each
// line below states that a call compiles, or that a mistaken one does not.
// A change that lets a mistaken call through stops this file from building.
#include <type_traits>

#include "Mission.h"

namespace other {
// Another mission's blocks: slots of its own that the probe must not take.
enum HandleSlot : int { kOtherUnit, kOtherUnits, kHandleCount };
enum Int : int { kOtherLength, kIntCount };
}  // namespace other

namespace {

enum Bool : int { kDone, kFirstFlag, kSecondFlag = 3, kBoolCount = 5 };  // two flag columns of two
enum Float : int { kTimer, kFloatCount };
enum HandleSlot : int { kUnit, kOther, kMessage, kHandleCount };
enum Int : int { kTickRate, kFrames, kDifficulty, kLength, kIntCount };

class Probe : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  using Mission::Alive;
  using Mission::Distance;
  using Mission::FileInFirstEmpty;
  using Mission::FileInFirstEmptyOf;
  using Mission::ListOf;
  using Mission::Passed;
  using Mission::PlaceAtPath;
};

// ---- a handle, a number or another block's slot where a slot is expected ----
template <typename A>
concept AliveTakes = requires(Probe& p, A a) {
  p.Alive(a);
};
static_assert(AliveTakes<HandleSlot>);
static_assert(!AliveTakes<Handle> && !AliveTakes<int> && !AliveTakes<Float> && !AliveTakes<other::HandleSlot>);

template <typename A, typename B>
concept DistanceTakes = requires(Probe& p, A a, B b) {
  p.Distance(a, b);
};
static_assert(DistanceTakes<HandleSlot, HandleSlot> && !DistanceTakes<HandleSlot, Handle>);

template <typename A>
concept PassedTakes = requires(Probe& p, A a) {
  p.Passed(a);
};
static_assert(PassedTakes<Float> && !PassedTakes<HandleSlot> && !PassedTakes<int>);

// Arithmetic on a slot gives a number; Nth keeps the block.
static_assert(AliveTakes<decltype(Nth(kUnit, 1))> && !AliveTakes<decltype(kUnit + 1)>);
static_assert(!std::is_constructible_v<HandleSlotIndex, Handle> && !std::is_constructible_v<HandleSlotIndex, Float>);

// ---- slot filing: a brace pair is a run, named slots are the scattered form ----
template <typename P>
concept BracePairFilesRun = requires(P& p, Handle h) {
  p.FileInFirstEmpty({kUnit, 2}, h);
};
template <typename P>
concept HandleStartsRun = requires(P& p, Handle h) {
  p.FileInFirstEmpty({h, 2}, h);
};
template <typename P>
concept BracePairFilesScattered = requires(P& p, Handle h) {
  p.FileInFirstEmptyOf({kUnit, kOther}, h);
};
template <typename P>
concept NamedSlotsFileScattered = requires(P& p, Handle h) {
  p.FileInFirstEmptyOf(ScatteredSlots{kUnit, kOther}, h);
};
template <typename P>
concept HandlesFileScattered = requires(P& p, Handle h) {
  p.FileInFirstEmptyOf(ScatteredSlots{h, h}, h);
};
static_assert(BracePairFilesRun<Probe> && !HandleStartsRun<Probe>);
static_assert(NamedSlotsFileScattered<Probe> && !BracePairFilesScattered<Probe> && !HandlesFileScattered<Probe>);

// ---- headings: never a bare number, never in the slot's place ----
static_assert(!std::is_convertible_v<int, Heading> && !std::is_constructible_v<Heading, int>);
static_assert(Degrees(90) == Hundredths(9000));

template <typename H, typename S>
concept RowTakes = requires(H heading, S slot) {
  SetPiece{"avtank", "spot", 1, heading, slot};
};
static_assert(RowTakes<Heading, HandleSlot>);
static_assert(!RowTakes<int, HandleSlot> && !RowTakes<HandleSlot, Heading> && !RowTakes<Heading, Handle>);
static_assert(!RowTakes<Heading, int> && !RowTakes<Heading, Float>);

// ---- placement: the engine, the ODF, the team, where, then heading and options ----
template <typename... A>
concept PlacesAtPath = requires(A... a) {
  BuildUnitAtPath(a...);
};
static_assert(PlacesAtPath<RulesEngine&, const char*, int, const char*, Heading>);
static_assert(!PlacesAtPath<const char*, const char*, RulesEngine&, int>, "the order before the kit's");
static_assert(!PlacesAtPath<RulesEngine&, const char*, const char*, int>, "team and path swapped");
static_assert(!PlacesAtPath<RulesEngine&, const char*, int, const char*, int>, "a heading in bare numbers");
static_assert(!PlacesAtPath<RulesEngine&, const char*, int, const char*, Heading, bool>, "a bare pilot flag");

template <typename... A>
concept PlacesNearObject = requires(A... a) {
  BuildUnitNearObject(a...);
};
static_assert(PlacesNearObject<RulesEngine&, const char*, int, Handle>);
static_assert(!PlacesNearObject<const char*, RulesEngine&, int, Handle>);

template <typename... A>
concept BuildsRow = requires(A... a) {
  BuildSetPiece(a...);
};
static_assert(BuildsRow<RulesEngine&, const SetPiece&> && !BuildsRow<const SetPiece&, RulesEngine&>);

template <typename... A>
concept MissionPlaces = requires(Probe& p, A... a) {
  p.PlaceAtPath(a...);
};
static_assert(MissionPlaces<const char*, int, const char*> && !MissionPlaces<const char*, const char*, int>);

// ---- unit lists: a run of this mission's handle slots, its length an int slot ----
template <typename... A>
concept DeclaresList = requires(A... a) {
  UnitListRun{a...};
};
static_assert(DeclaresList<HandleSlot, int, Int> && DeclaresList<HandleSlot, int, Int, Bool, Bool>);
static_assert(!DeclaresList<Handle, int, Int> && !DeclaresList<HandleSlot, int, int>);
static_assert(!DeclaresList<HandleSlot, int, Int, Float>, "a flag column is a bool slot");

inline constexpr UnitListRun kList{kOther, 2, kLength, kFirstFlag, kSecondFlag};
inline constexpr UnitListRun kOtherMissionsList{other::kOtherUnit, 2, other::kOtherLength};
template <typename P, const auto& Run>
concept ListsOver = requires(P& p) {
  p.ListOf(Run);
};
static_assert(ListsOver<Probe, kList> && !ListsOver<Probe, kOtherMissionsList>);

// A declared run past its block stops the build (the declaration is a
// constant expression that calls a function that is not constexpr); these
// are the bounds it checks.
static_assert(RunFits(kOther, 2) && !RunFits(kOther, 3) && RunFits(kSecondFlag, 2) && !RunFits(kSecondFlag, 3) &&
              RunFits(kLength, 1));

// ---- message-id slots: handle slots, declared as runs ----
template <typename S>
concept DeclaresMessageIds = requires(S s) {
  HandleSlotRun{s, 1};
};
static_assert(DeclaresMessageIds<HandleSlot> && !DeclaresMessageIds<Float> && !DeclaresMessageIds<int>);

// ---- saved implications: each fact takes slots of its own block ----
template <typename S>
concept LatchFact = requires(S s) {
  IsSet(s);
};
static_assert(LatchFact<Bool> && !LatchFact<Float> && !LatchFact<HandleSlot> && !LatchFact<int>);
template <typename S>
concept TimerFact = requires(S s) {
  NoneZero(s, s);
};
static_assert(TimerFact<Float> && !TimerFact<Bool> && !TimerFact<Int>);
template <typename S>
concept EmptyFact = requires(S s) {
  EmptySlots(s, s);
};
static_assert(EmptyFact<HandleSlot> && !EmptyFact<Int> && !EmptyFact<Handle>);
template <typename S>
concept IntFact = requires(S s) {
  AtLeast(s, 1);
};
static_assert(IntFact<Int> && !IntFact<Bool> && !IntFact<int>);

}  // namespace
