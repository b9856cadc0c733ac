// The single-player mission base class: it holds the rules engine, forwards
// the frame and object events to it, and saves and loads the engine and the
// mission's four variable blocks.
//
// Missions derive from the Mission template (Mission.h), which owns their
// slot arrays and names the reserved slots; this class works on whatever
// blocks and reserved slots it was bound to.
#pragma once

#include <span>

#include "DLLBase.h"
#include "HostLink.h"
#include "RulesEngine.h"
#include "SavedRecord.h"

// A mission timer that is not running: every mission float after a fresh start.
inline constexpr float kNever = 99999.0f;

// The slots every single-player mission reserves for the frame: the bool that
// records the first frame's set-up, the int the host writes its tick rate
// into, the int that counts the mission's frames (kNoSlot: none) and the int
// that holds the difficulty.
struct ReservedSlots {
  static constexpr int kNoSlot = -1;
  int firstFrameDone = 0;
  int tickRate = 0;
  int frameCount = 1;
  int difficulty = 2;
};

// A mission int whose saved value has a range: the length of a list, an
// index into a table, a step of a sequence. A saved game that holds a value
// outside it is damaged, or read out of step, and is not loaded. Each mission
// lists its own beside its slot names.
struct SavedIntRange {
  int slot;
  int low;
  int high;
  const char* name;
};

// What a saved game holds in the mission's blocks, as a load reads it: the
// frame count at least a number, a bool set or clear, an int at least a
// number, a run of floats none of which is 0.0, a run of handle slots that
// all hold 0. `first` to `last` are the slots (one slot: both alike).
struct SavedFact {
  enum class Kind : unsigned char {
    kFrameCountAtLeast,
    kBoolSet,
    kBoolClear,
    kIntAtLeast,
    kFloatsNoneZero,
    kHandlesEmpty
  };
  Kind kind = Kind::kBoolSet;
  int first = 0;
  int last = 0;
  int value = 0;  // kFrameCountAtLeast, kIntAtLeast
};

// What one part of a genuine saved game implies about another: wherever
// `when` holds, `then` holds too (a set piece's latch is set on every frame
// after the first; a timer is armed once the opening is over; a run of
// handle slots is empty until the step that fills them has set its latch).
// A saved game where it does not was damaged, or is read out of step, and
// is not loaded. Each mission declares its own beside its slot names.
struct SavedImplication {
  SavedFact when;
  SavedFact then;
  const char* name;
};

class PartReader;

// A mission's four blocks as a saved record: "bools", "floats", "handles"
// and "ints", in that order (a block of no elements is not saved). A load
// takes each float only as a value a mission keeps (any finite number in the
// float slots `asGiven`, which keep a value as the host gave it), and each
// ranged int only within its range.
SavedRecord MissionBlocksRecord(const VariableBlocks& blocks, std::span<const SavedIntRange> ranges,
                                std::span<const int> asGiven = {});

// The most float slots a mission keeps as the host gave them.
inline constexpr int kMaxFloatsAsGiven = 8;

// The difficulty the options offer: 0 (easy) to 2 (hard). A saved game may
// hold any value; a loaded one outside these is brought back into them.
inline constexpr int kLowestDifficulty = 0;
inline constexpr int kHighestDifficulty = 2;

class SPMission : public DLLBase {
 public:
  SPMission();
  ~SPMission() override = default;

  [[nodiscard]] bool SaveState(bool skip) override;
  [[nodiscard]] bool LoadState(bool fresh) override;
  [[nodiscard]] bool AfterLoad(bool fresh) override;
  void ObjectAdded(Handle h) override;
  void ObjectRemoved(Handle h) override;
  void Update() override;
  virtual void FirstFrameSetup() = 0;

  // A record a mission saves after its blocks, and the object it is written
  // from and read into.
  struct Trailing {
    const SavedRecord* record = nullptr;
    void* object = nullptr;
  };
  virtual Trailing TrailingRecord() { return {}; }

  RulesEngine& Engine() { return engine; }
  const VariableBlocks& Variables() const { return variables; }

 protected:
  // The mission constructor's part: the host writes its tick rate into the
  // tick-rate int, random tracks go off, and the descriptors point at the
  // mission's arrays, all cleared.
  void BindVariables(const VariableBlocks& blocks, const ReservedSlots& reserved);
  // What every mission's FirstFrameSetup does first: the first-frame bool set,
  // the tick rate again, the recycler ODFs preloaded, no automatic groups,
  // and the difficulty read into its int.
  void StandardFirstFrameSetup();
  // The start of every mission's frame: the engine's update, the frame
  // counted (where the mission counts them) and the first frame's set-up
  // when it has not run. Missions that order these otherwise call the three
  // steps themselves.
  void StandardFramePrologue();
  void CountFrame();
  void FirstFrameSetupOnce();
  // Objects of every team but the player's get the difficulty plus one as skill.
  void ApplySkill(Handle h) const;
  int Difficulty() const;
  // Marks a handle slot that holds an audio-message id (or another value that
  // is no object) rather than an object. A load keeps such a slot as saved:
  // converting it as a handle would turn the id of a message still playing
  // into some object's handle or 0.
  void KeepAudioIdInHandle(int index);
  void KeepAudioIdsInHandles(int first, int count);
  // The mission's ints that a load checks against their ranges (a value out
  // of its range refuses the load, and is brought into it all the same).
  template <size_t N>
  void CheckOnLoad(const SavedIntRange (&ranges)[N]) {
    savedRanges_ = ranges;
    savedRangeCount_ = static_cast<int>(N);
  }
  // A float slot that keeps a value as the host gave it: a load takes any
  // finite number there.
  void TakeFloatAsGiven(int index);
  // The implications a load checks, once every block has been read and the
  // frame count has been checked against the engine's.
  template <size_t N>
  void CheckImplicationsOnLoad(const SavedImplication (&implications)[N]) {
    implications_ = implications;
    implicationCount_ = static_cast<int>(N);
  }

  RulesEngine engine;
  VariableBlocks variables;
  ReservedSlots reserved;

 private:
  void ClearVariables(float floatValue);
  SavedRecord BlocksRecord();
  void CheckAgainstTheEngine(PartReader& reader) const;
  void CheckImplications(PartReader& reader) const;
  bool Holds(const SavedFact& fact) const;
  void DescribeAsSaved(const SavedFact& fact, char* text, size_t size) const;
  void BoundLoadedDifficulty();
  void ConvertMissionHandles();
  bool KeepsValue(int index) const;

  // Handle slots that hold values, as ranges: enough for the mission with
  // the most scattered ones.
  struct KeptRange {
    int first;
    int count;
  };
  static constexpr int kMaxKeptRanges = 16;
  KeptRange keptRanges[kMaxKeptRanges] = {};
  int keptRangeCount = 0;
  const SavedIntRange* savedRanges_ = nullptr;
  int savedRangeCount_ = 0;
  const SavedImplication* implications_ = nullptr;
  int implicationCount_ = 0;
  int floatsAsGiven_[kMaxFloatsAsGiven] = {};
  int floatsAsGivenCount_ = 0;
};
