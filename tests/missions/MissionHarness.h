// Playing a mission module the way the game and a player do, for the mission
// tests: the module is loaded through the stand-in loader (a private copy, so
// its process-wide state starts fresh), the installed product's files and a
// sample map are read, and the mission is driven frame by frame while the
// test changes the world as play would.
//
// The one check every mission shares: a game saved at frame F and loaded into
// a fresh copy of the module goes on to the same outcome, at the same game
// time and frame, doing the same things, as the run that was never
// interrupted (ExpectSameOutcomeWhenSavedAt).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "Game.h"
#include "SavedGameParts.h"
#include "SavedRecord.h"
#include "Scenario.h"
#include "World.h"

namespace mission_harness {

// The colours objectives show in, as Objectives() writes them.
namespace colour {
inline constexpr const char* kWhite = "0xFFFFFFFF";
inline constexpr const char* kGreen = "0xFF00FF00";
inline constexpr const char* kRed = "0xFFFF0000";
inline constexpr const char* kYellow = "0xFFFFFF00";
}  // namespace colour
// One objective line as Objectives() gives it ("misn0101.otf 0xFFFFFFFF").
inline std::string Line(const std::string& file, const char* colour) { return file + " " + colour; }

// A map made in the test: a case sets up its own few objects, paths and
// files instead of a sample map folder (or adds them to one).
class MapBuilder {
 public:
  // Any line of a map description (see data/README.md).
  MapBuilder& Line(const std::string& mapLine);
  MapBuilder& Path(const std::string& name, const std::vector<std::pair<float, float>>& points);
  MapBuilder& Object(const std::string& odf, int team, float x, float z, const std::string& label = {});
  // An ODF (or any other file) by name and text.
  MapBuilder& File(const std::string& name, const std::string& text);
  // Applies everything to the world; a line the world refuses fails the test.
  void ApplyTo(qxs::World& world) const;

 private:
  std::vector<std::string> lines_;
  std::vector<std::pair<std::string, std::string>> files_;
};

// A mission build on one of the sample maps.
struct MissionSetup {
  std::string module;  // a module path: use Deliverable() for a plug-in of the build
  std::string map;     // a map folder: use SampleMap() for one under data/; empty for none
  // Tweaks to the world before the mission starts (audio lengths, camera
  // frames, difficulty, a MapBuilder's objects); they travel with the world
  // through a save.
  std::function<void(qxs::World&)> prepare;
};

// The module file of a deliverable of this build ("ORLA01", "ORLA01Editor"),
// or of a module built for the tests only ("SkeletonMission").
std::string Deliverable(const std::string& name);
// A sample map folder under data/ ("orla01").
std::string SampleMap(const std::string& folder);
// The text of a scenario file of a sample map ("kor01", "win"); "" when it is missing.
std::string SampleScenario(const std::string& folder, const std::string& name);
// The scenario files of a sample map ("lose-time.scn", "win.scn"), sorted;
// none when there is no such folder.
std::vector<std::string> SampleScenarioFiles(const std::string& folder);
// The scenario that plays a sample map's mission through: "win.scn", else its
// first win*.scn, else its first scenario; "" when it has none.
std::string MainScenarioFile(const std::string& folder);

// What a save writes, read back by part: the engine's record, the mission's
// four blocks (bools, floats, handles, ints) and the record a mission saves
// after them (`trailing`), found by walking their descriptions.
class SavedBlocks {
 public:
  SavedBlocks(const std::vector<qxs::SaveStream::Record>& records, std::vector<std::uint8_t> bytes,
              const SavedRecord* trailing = nullptr);
  bool EngineBool(int index) const { return Element<bool>("bool block", index); }
  int EngineInt(int index) const { return Element<int>("int block", index); }
  Handle EngineHandle(int index) const { return Element<Handle>("handle block", index); }
  bool Bool(int index) const { return Element<bool>("bools", index); }
  float Float(int index) const { return Element<float>("floats", index); }
  Handle HandleAt(int index) const { return Element<Handle>("handles", index); }
  int Int(int index) const { return Element<int>("ints", index); }
  // The part of that name (and list), or nullptr; and where its bytes lie.
  const StreamPart* Part(const std::string& name, int list = -1) const { return parts_.Part(name, list); }
  const std::uint8_t* Data(const StreamPart& part) const { return bytes_.data() + part.offset; }
  // The host call (the stream's record) a part starts at.
  size_t Call(const StreamPart& part) const { return parts_.Call(part); }
  // The mission's blocks as saved: "bools 17", "floats 3" and so on.
  std::vector<std::string> MissionBlocks() const;

 private:
  template <typename T>
  T Element(const char* name, int index) const;

  std::vector<std::uint8_t> bytes_;
  SavedGameParts parts_;
};

class MissionRun {
 public:
  // Loads the module and the map and starts a new game (Start, the fresh
  // load, the map's own objects). Check Ready() before driving it;
  // Started(audioFile) below asks about an audio message instead.
  explicit MissionRun(const MissionSetup& setup);

  bool Ready() const { return ready_; }
  const std::string& Error() const { return error_; }
  qxs::Game& game() { return *game_; }
  qxs::World& world() { return game_->world(); }
  const qxs::EventLog& log() { return world().log; }

  // ---- driving ----
  void Frame();
  void Frames(int count);
  // Runs frames until `done` holds (tested before each frame) or maxFrames
  // have run; true when it holds.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // Runs until an ending is called (the game goes on through its delay).
  bool RunUntilDecided(int maxFrames);
  // Runs until the game has ended: the ending's delay played through, as the
  // host plays it. True when it ended within maxFrames.
  bool RunToEnd(int maxFrames);
  // Runs until the mission makes that call (with that first argument, when
  // one is given); true when it did within maxFrames.
  bool RunUntilCalled(const std::string& call, const std::string& arg0, int maxFrames);
  // Plays the lines of a scenario (in its language, see data/README.md) until
  // the game reaches that frame, each line as the runner applies it: after
  // the frame its number names. False when a line cannot be read or applied.
  bool PlayTo(const std::string& scenario, int frame);
  // Saves the game and goes on in a freshly loaded copy of the module, as a
  // player loading that saved game would. False when the save or the load
  // reports failure. Handles held by the test are stale afterwards.
  bool SaveAndLoad();
  // Loads a saved game (perhaps altered) into a fresh copy of the module, as
  // SaveAndLoad does; gives what the load reported.
  bool LoadSaved(const qxs::SavedGame& saved);

  // ---- world changes, as a player or the simulation would make them ----
  // A line of the scenario language ("move player path scrapfield",
  // "kill label bunker", "finish-audio", ...; see data/README.md), applied now.
  bool Apply(const std::string& scenarioLine);
  void MoveToPath(Handle h, const std::string& path, int point = 0);
  void MoveNear(Handle h, Handle other, float distance = 5.0f);
  void Kill(Handle h, Handle by = 0);
  void Damage(Handle h, float amount, Handle by = 0);
  void FinishAudio();                         // every message playing ends now
  void FinishAudio(const std::string& file);  // the messages of that file end now
  void CancelCamera();
  // The local player climbs out of its craft (the player's handle changes);
  // EnterCraft takes a craft again.
  Handle HopOut();
  void EnterCraft(Handle craft);

  // ---- reading ----
  // Saves the game as the host would (nothing is loaded) and gives the blocks.
  SavedBlocks Peek(const SavedRecord* trailing = nullptr);
  Handle Player() { return world().LocalPlayer(); }
  // The newest object of that ODF around, 0 when there is none.
  Handle Newest(const std::string& odf);
  int CountAround(const std::string& odf);
  Handle ByLabel(const std::string& label) { return world().FindByLabel(label); }
  const qxs::Object* Obj(Handle h) { return world().Find(h); }
  const qxs::Outcome& Outcome() { return world().Result(); }
  // Whether the audio message of that file was started, and whether the last
  // one of that file is still playing.
  bool Started(const std::string& audioFile);
  bool Playing(const std::string& audioFile);
  // The objectives shown now, as "file colour" lines (colour 0xAARRGGBB).
  std::vector<std::string> Objectives();
  // Events of that call from `frame` on.
  int CountSince(int frame, const std::string& call, const std::string& arg0 = {});
  // The frame of the first event of that call (and first argument), -1 when none.
  int FrameOfFirst(const std::string& call, const std::string& arg0 = {});
  // The frames of the events of that call whose argument `argIndex` is `value`.
  std::vector<int> FramesOf(const std::string& call, const std::string& arg0, size_t argIndex,
                            const std::string& value);
  // The calls of that frame among those named, in the order they were made,
  // each as "<call> <first argument>" ("BuildObject avmuf", "Goto 57").
  std::vector<std::string> CallsInFrame(int frame, const std::vector<std::string>& calls);
  // Where the last order sent `unit`: "<command> <path or target handle>", "gone".
  std::string OrderOf(Handle unit);
  // The console lines that begin with that text.
  std::vector<std::string> ConsoleLines(const std::string& beginning);

 private:
  KeepsTheCalendarClock clock_;  // first made, last gone
  MissionSetup setup_;
  std::unique_ptr<qxs::Game> game_;
  bool ready_ = false;
  std::string error_;
};

template <typename T>
T SavedBlocks::Element(const char* name, int index) const {
  T value{};
  const StreamPart* part = Part(name);
  if (!part || index < 0 || index >= part->count) {
    ADD_FAILURE() << "no element " << index << " in the saved " << name;
    return value;
  }
  std::memcpy(&value, Data(*part) + sizeof(T) * static_cast<size_t>(index), sizeof(T));
  return value;
}

// ---- the save-and-load-anywhere check ----

// How a player plays: timed world changes in the scenario language (objects
// named by label, ODF or "player", never by handle, so the same text plays
// on after a load), and a rule applied before every frame that reads the
// world afresh each time (it must keep no handles between frames).
struct Play {
  std::string scenario;
  std::function<void(MissionRun&)> everyFrame;
  int maxFrames = 6000;
};

// What a run did, in terms that survive a load: its outcome and, frame by
// frame, the calls a player sees ("BuildObject avtank", "AudioMessage ...",
// "AddObjective ...", "CameraPath ...", "GiveWeapon gtechno", the ending calls).
struct RunRecord {
  qxs::Outcome outcome;
  int frames = 0;      // the frames played: up to the ending's time, when it ended
  bool ended = false;  // the game ended (its ending's time came) within the play's frames
  std::vector<std::string> trace;
  // The first frame whose trace holds that text ("AudioMessage Nmisn01-C.wav"),
  // -1 when none does.
  int FrameOf(const std::string& text) const;
  // Every frame whose trace holds that text, once per line.
  std::vector<int> FramesOf(const std::string& text) const;
};

// Plays the mission from a new game until it ends (through the delay of its
// ending, as the host plays it) or the play's frames are used up; saves and
// loads at frame saveLoadAt (before that frame's world changes) when it is 0
// or more.
RunRecord PlayThrough(const MissionSetup& setup, const Play& play, int saveLoadAt = -1);

// Plays once uninterrupted, keeping a saved game at each of the frames; then
// loads each into a fresh copy of the module and plays it on, expecting each
// to end alike. Gives the uninterrupted run's record.
RunRecord ExpectSameOutcomeWhenSavedAt(const MissionSetup& setup, const Play& play, const std::vector<int>& frames);

// The counts of the mission's four saved blocks, as a save writes them
// (before the record a mission appends after them, if any).
void ExpectBlockCounts(MissionRun& run, int bools, int floats, int handles, int ints,
                       const SavedRecord* trailing = nullptr);

// A slot name, its value in the mission's slots header and the position its
// saved game gives it.
struct SlotPin {
  const char* name;
  int value;
  int saved;
};
// The slots of a mission pinned by hand. Its saved bytes are pinned whole at
// a few frames (saved-bytes.txt), which sees a slot move wherever the slot
// holds a value no other slot of its block holds there; a slot is pinned by
// hand only where that is not enough.
struct SlotPins {
  // The slots other parts read by number: the reserved slots, the load's
  // range checks, the unit lists' runs and the message ids a load keeps.
  std::vector<SlotPin> readElsewhere;
  // The slots that hold, at every pinned frame, what another slot of their
  // block holds there: a move between them would change no pinned byte
  // (a flag that stays down in the win scenario, a timer never armed).
  std::vector<SlotPin> unseenByTheSavedBytes;
};
void ExpectPinned(const SlotPins& pins);

std::string Describe(const qxs::Outcome& outcome);

// Whether the `wanted` calls stand among `calls` in that order, each after
// the one before it (other calls may come between).
bool AppearInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted);

// Fixes the clock the missions' clock-seeded draws read (kFixedClockVariable
// of utilities/Random.h), for one scope, so that a drawn choice can be played
// one way after another.
class FixedClock {
 public:
  explicit FixedClock(long long seconds);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace mission_harness
