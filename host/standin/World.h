// The stand-in host's world: everything the game would keep that the plug-ins
// can see or change through the scripting functions, and the control API that
// tests, scenarios and the runner use to change it the way play would.
//
// The world answers the plug-in's calls and applies the changes it is asked to
// make; it never decides what a mission does.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "EventLog.h"
#include "FileStore.h"
#include "HostFunctions.h"
#include "SaveStream.h"

namespace qxs {

inline constexpr int kTeams = 16;
inline constexpr int kWeaponSlots = 5;
inline constexpr int kTaps = 8;
inline constexpr int kTeamSlots = 15;  // slots 1-14 are used; 0 is none
inline constexpr int kGroups = 10;

// A player's tally (kills, deaths, score) takes whatever a plug-in or a
// scenario adds, and stops at the ends of the int range.
inline int AddToCount(int count, int amount) {
  const long long sum = static_cast<long long>(count) + amount;
  return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

// Commands the stand-in records for the order functions. The plug-ins name
// only the values of AiCommand; these others are the stand-in's own.
enum StandInCommand : int {
  kCmdGoto = 3,
  kCmdFollow = 4,
  kCmdAttack = 5,
  kCmdDefend = 6,
  kCmdStop = 7,
  kCmdRetreat = 8,
  kCmdMine = 9,
  kCmdPatrol = 10,
  kCmdFireAt = 11,
  kCmdPickup = 12,
  kCmdDropoff = 13,
  kCmdGetIn = 14,
  kCmdBuild = 15,
};

// What an object's class makes it, decided when its class is set (World
// keeps it with the class), as bits of Object::kinds.
enum ClassKind : std::uint8_t { kCraftKind = 1, kPersonKind = 2, kCameraPodKind = 4 };
std::uint8_t KindsOfClass(std::string_view classSig);

struct Object;

// What a search near a point reads of an object, kept packed in its team's
// grid square, so that a search looks at no whole object.
struct NearEntry {
  Vector at;
  Handle handle = 0;
  Object* object = nullptr;
  std::uint32_t name = 0;  // its raw name in lower case, as World::NameNumber gives it
  std::uint8_t kinds = 0;
  bool around = false;  // not being removed
  bool alive = false;   // health left and not being destroyed
};

struct Object {
  Handle handle = 0;
  int team = 0;  // change it through World::SetTeam, which keeps the team index
  Matrix where;
  std::string rawName;     // what GetObjInfo selector 0 reports, e.g. "avtank:1"
  std::string odf;         // the ODF it was built from, no extension
  std::string classSig;    // "CLASS_..." from the ODF's class label; World::SetClass changes it
  std::uint8_t kinds = 0;  // ClassKind bits of classSig
  std::uint32_t name = 0;  // rawName in lower case, as World::NameNumber gives it
  std::string label;       // map label, "" for built objects
  char race = 0;
  Vector velocity;
  int health = 0;
  int maxHealth = 0;
  int ammo = 0;
  int maxAmmo = 0;
  float localAmmo[kWeaponSlots] = {};
  float maxLocalAmmo[kWeaponSlots] = {};
  std::string weapons[kWeaponSlots];           // weapon ODF names by slot
  long weaponMask = (1L << kWeaponSlots) - 1;  // SetWeaponMask: bit k lets slot k fire
  std::string hardpoints[kWeaponSlots];        // hardpoint types, characters 4-7 of "weaponHard%d"
  bool pilot = false;
  std::string pilotClass;
  int command = 0;
  int priority = 0;
  Handle who = 0;
  std::string commandPath;
  Handle target = 0;
  Handle whoShotMe = 0;
  float lastEnemyShotAt = 0.0f;
  Handle taps[kTaps] = {};
  bool selected = false;  // the player has it selected (the scenario's select / deselect)
  bool deployed = false;
  int deployCountdown = -1;   // frames until a pending Deploy completes
  bool undeploying = false;   // a Deploy sent it off: it undeploys as the frame ends
  Handle carrier = 0;         // the object that carries it; it moves with its carrier
  int landingFrames = -1;     // a lander's frames until it touches down and deploys; < 0 none
  bool takingOff = false;     // a lander sent off: it climbs until it is removed
  float lifespanEnd = -1.0f;  // game time at which it removes itself; < 0 none
  bool noScrap = false;
  std::string animName;
  int animMode = 0;
  float animFrame = 0.0f;
  bool animRunning = false;
  int skill = 0;
  int perceivedTeam = -1;  // SetPerceivedTeam: the team others take it for; -1 its own
  int independence = 1;
  std::string buildOdf;  // a constructor's building to come at its next drop-off
  int group = -1;
  bool objectiveOn = false;
  std::string objectiveName;
  int scavengerScrap = 0;
  int teamSlot = 0;
  // Its share of its team's scrap capacity, as read from its ODF at the file
  // store's revision `capacityRead` (0: not yet read).
  mutable int scrapCapacity = 0;
  mutable std::uint64_t capacityRead = 0;
  bool inert = false;           // MakeInert: takes no part in play
  bool indestructible = false;  // SetMaxHealth(h, 0): damage leaves it
  float bornAt = 0.0f;
  bool removing = false;  // ObjectRemoved is being delivered
  bool dying = false;     // its loss is being reported
  struct GivenWeapon {
    int slot = -1;       // the hardpoint the last call filled
    std::string weapon;  // the weapon that call gave
  };
  std::map<std::string, GivenWeapon> lastGiven;  // by hardpoint type

  bool IsCraft() const { return (kinds & kCraftKind) != 0; }
  bool IsPerson() const { return (kinds & kPersonKind) != 0; }

  // The world's search bookkeeping, not part of what the object is: where its
  // team's grid has it filed, and whether it was handed out for changes since
  // the grid last looked at it.
  struct Filed {
    bool inGrid = false;
    bool outside = false;  // kept in its team's list of objects off the grid
    int team = 0;
    std::int64_t cell = 0;
    std::vector<NearEntry>* place = nullptr;  // that square's (or list's) entries
    std::uint32_t slot = 0;                   // its entry's place among them
    bool touched = false;
    // Its places in the index's lists, so that it leaves each at once.
    size_t teamAt = 0, classAt = 0, labelAt = 0, touchedAt = 0, orderAt = 0;
  };
  mutable Filed filed;
};

struct Team {
  int scrap = 0;
  int fixedScrapCapacity = -1;  // set by a test or scenario; < 0: from the objects the team owns (World::ScrapCapacity)
  int power = 0;
  int maxPower = 0;
  char race = 0;
  std::string plan;
  Handle player = 0;   // the object this team's player occupies, 0 none
  int commander = -1;  // commander team in team play; -1: the first team of its group
  // The network session's player on this team.
  bool inSession = false;  // joined (the local team is always in the session)
  int playerId = 0;
  std::string playerName;    // "" until named: then "Player <team>"
  std::string playerOdf[3];  // the craft chosen per vehicle set; "" takes set 0, then the world's
  // The player's tally: the sums of what AddKills, AddDeaths and AddScore
  // (and the host's own scoring, World::AddScore) gave the team's player.
  int kills = 0;
  int deaths = 0;
  int score = 0;
  Handle slots[kTeamSlots] = {};
  bool allied[kTeams] = {};
};

// The environment variable that the plug-ins' clock-seeded draws read in
// place of the calendar, when it holds whole seconds.
inline constexpr const char* kClockVariable = "QXR_FIXED_CLOCK";

inline constexpr int kVehicleSets = 3;
// Team play puts teams 1-5 in group 0 and teams 6-10 in group 1.
inline constexpr int kGroupSize = 5;

struct Path {
  std::string name;                             // exact case
  std::vector<std::pair<float, float>> points;  // (x, z)
};

struct Audio {
  int id = 0;
  std::string file;
  float startedAt = 0.0f;
  float length = 0.0f;
  bool stopped = false;
};

struct Objective {
  std::string file;
  unsigned long colour = 0;
  float seconds = 0.0f;
};

// The first ending call decides the game and names the game time at which
// it takes effect; the host plays on until then (World::Ended).
struct Outcome {
  enum Kind { Running, Won, Lost } kind = Running;
  float when = 0.0f;       // the game time the plug-in asked for: the game ends then
  std::string debriefing;  // "" when none was given
  int frame = 0;           // the frame of the call that decided it
};

// The cockpit timer as the player sees it: StartCockpitTimer starts a
// countdown, which stops at 0 and stays there, StartCockpitTimerUp a count-up.
struct CockpitTimer {
  bool shown = false;
  bool running = false;
  bool countsUp = false;
  float startedAt = 0.0f;  // game time of the start
  int startSeconds = 0;
  int warn = 0;
  int alert = 0;
  float stoppedAt = 0.0f;  // game time of the stop, while not running
  // The seconds it shows at game time `now`.
  float Seconds(float now) const {
    const float run = (running ? now : stoppedAt) - startedAt;
    const float start = static_cast<float>(startSeconds);
    return countsUp ? start + run : std::max(0.0f, start - run);
  }
};

struct Camera {
  bool ready = false;
  bool cancelled = false;
  int framesRun = 0;  // frames since the current sequence began
  std::string path;   // current path move, "" none
  int height = 0;     // of the last CameraPath step
  int speed = 0;
  Handle object = 0;  // object of the last CameraObject step
  Vector offset;
  Handle target = 0;
};

// One value asked of an ODF or TRN through the GetODF functions: kind 's'
// string, 'i' int, 'f' float, 'b' bool, 'c' colour.
struct OdfLookup {
  char kind = 's';
  std::string file, section, key;
};

// What the world tells the loaded plug-in as objects come and go.
class PluginEvents {
 public:
  virtual ~PluginEvents() = default;
  virtual void ObjectAdded(Handle h) = 0;
  virtual void ObjectRemoved(Handle h) = 0;
  // Losses, reported while the lost object can still be queried; each gives
  // the plug-in's answer (0 when no plug-in handles it).
  virtual int OwnLoss(Handle) { return 0; }
  virtual int KillNotice(Handle, Handle) { return 0; }
  virtual int PersonKillNotice(Handle, Handle) { return 0; }
};

class World {
 public:
  World();

  // ---- set-up ----
  // Reads the product's shared data folder (every file into the file store,
  // no map description). Load it before the map folder, so that a map's own
  // file of the same name wins. False when the folder holds no file.
  bool LoadSharedData(const std::string& folder);
  // Reads a map folder: every file into the file store, and "map.txt" (if any)
  // for the TRN name, terrain height, paths and the map's own objects. False
  // (the reason on the console) when the folder holds no file, its map.txt is
  // no file written by hand (ReadHandWrittenFile) or a line of it is refused,
  // each named "map.txt:<line>: <reason>".
  bool LoadMapFolder(const std::string& folder);
  // One line of the map description (see data/README.md); false, with the
  // reason, for a line that cannot mean what it says: it changes nothing. A
  // line a map may hold though the plug-ins then meet bad input (a path
  // without points, a TRN file or a player's craft that no file gives) is
  // taken with a console note.
  bool AddMapLine(const std::string& line, std::string* error = nullptr);
  void AddPath(const std::string& name, std::vector<std::pair<float, float>> points);
  const Path* FindPath(std::string_view name) const;
  std::vector<std::string> PathNames() const;

  // An object that belongs to the map: it exists before the mission starts and
  // is reported to the plug-in when the game starts.
  Handle PlaceMapObject(const std::string& odf, int team, const Matrix& where, const std::string& label = "");

  // ---- objects ----
  // An object to change; the searches look at it again before they next answer.
  Object* Find(Handle h);
  const Object* Find(Handle h) const { return objects_.Find(h); }
  Handle FindByLabel(std::string_view label) const;
  std::vector<Handle> Handles() const;  // every object around, in handle order
  int ObjectCount() const { return static_cast<int>(objects_.Size()); }
  // Every object of a team, in no particular order; empty for a team outside
  // 0-15. Searches over one team's objects walk this instead of the world.
  const std::vector<const Object*>& TeamObjects(int team) const;
  // Objects grouped by a text (here their class signature, "" for none), each
  // group in no particular order. Searches for a few classes walk only those.
  using ObjectGroups = std::map<std::string, std::vector<const Object*>, std::less<>>;
  const ObjectGroups& ObjectsByClass() const;
  // Visits the search entry of every object of the team within `radius` of
  // `centre` (straight-line distance), and maybe some farther ones: the
  // caller measures each. Every object of the team is visited when the grid
  // cannot narrow the search (a centre off the grid, a radius that is not a
  // number, ...).
  template <typename Visit>
  void ForEachNear(int team, const Vector& centre, float radius, Visit visit) const;
  // The nearest object of the team by `distance` (at least the horizontal
  // distance from `centre`) whose search entry passes `passes`, if it is
  // nearer than `bestDistance`, or as near and of a lower handle than `best`;
  // both are updated. Answers as a walk over every object of the team would.
  template <typename Distance, typename Passes>
  void NearestOfTeam(int team, const Vector& centre, Distance distance, Passes passes, float& bestDistance,
                     Handle& best) const;

  // Builds an object and reports it to the plug-in before returning. Gives 0
  // when no ODF of that name exists (or the name is empty). The object's taps
  // are made with it and reported first, so that its report can reach them.
  Handle Build(std::string_view odf, int team, const Matrix& where);
  // Removes an object; the plug-in is told while the object can still be queried.
  void Remove(Handle h);
  // Destroys an object as combat would: health 0, the loss reported to the
  // plug-in (see KillReport), then removed. `killer` is the object that
  // killed it, the object itself, or 0 for none.
  void Kill(Handle h, Handle killer = 0);
  // Destroys an object as Kill does, but leaves it in the world dead (health
  // 0, not alive, still around) until something removes it.
  void KillInPlace(Handle h, Handle killer = 0);
  void Damage(Handle h, float amount, Handle shooter = 0);
  void SetTeam(Handle h, int team);
  // The team's scrap, kept within its capacity; a capacity of 0 or more
  // replaces the one its objects give, from now on.
  void SetTeamScrap(int team, int scrap, int capacity = -1);
  // The team's scrap capacity as it stands when asked: the one a test or
  // scenario fixed, else the sum of the [GameObjectClass] "scrapCapacity" of
  // the objects the team owns now (the object's ODF, else the ODF its class
  // label names), a building put up in this very frame included.
  int ScrapCapacity(int team) const;
  // A craft's pilot climbs out (false) or back in (true).
  void SetPilotAboard(Handle h, bool aboard);
  // The unit has carried out its order (it reached its goal, its target is
  // gone): it stands idle, and GetCurrentCommand gives 0.
  void FinishOrder(Handle h);
  // The object comes down onto the terrain where it is and deploys there, as a
  // transport does on reaching its launch pad.
  void TouchDown(Handle h);
  // The object is deployed, or not, from now on, whatever a Deploy had asked;
  // its class follows as a completed Deploy's does.
  void SetDeployed(Handle h, bool deployed);
  // A vehicle that deploys into a building of another ODF (a recycler on its
  // geyser): the vehicle leaves the world, not destroyed, and the building
  // takes its place for its team. Gives the building, 0 when none was made.
  Handle Unfold(Handle h, std::string_view buildingOdf);
  void SetPlayer(int team, Handle h);
  Handle Player(int team) const;
  // The local player takes a craft; a pilot on foot climbs in and is gone.
  // A craft of another team becomes the player's team's.
  void EnterCraft(Handle craft);
  // The craft's pilot bails out: the craft stays empty and the pilot stands
  // at its place for its team (a player's craft: as HopOut). Gives the
  // pilot, 0 when the craft had none.
  Handle BailOut(Handle craft);
  // A pilot on foot boards an empty craft at once (the stand-in moves
  // nothing): the pilot leaves the world, not killed, and the craft flies for
  // the pilot's team. False when either is not such.
  bool Board(Handle pilot, Handle craft);
  // A network player joins the session on a team (the host then calls
  // PlayerJoined; Game and the scenario do both).
  void JoinPlayer(int id, int team, const std::string& name = "");
  int PlayersInSession() const;
  // The team's player leaves the session; his object goes with him.
  void LeavePlayer(int team);
  // The team's player climbs out of his craft, which stays where it is with
  // nobody in it; his pilot stands beside it. Gives the pilot, 0 when the
  // player sits in no craft.
  Handle HopOut(int team);
  // The team of the player whose object h is, -1 when h is no player's.
  int PlayerTeamOf(Handle h) const;
  // Points the host awards by itself (a flag capture, ...), added to the
  // team's player as AddScore would.
  void AddScore(int team, int points);
  // The team-play group of a team, -1 when team play is off or it is in none.
  int GroupOf(int team) const;
  float FloorAt(float x, float z) const { return terrain ? terrain(x, z) : terrainHeight; }
  // Every spawn point (class "CLASS_SPAWNPNT") of the team, or of all teams for -1.
  std::vector<Handle> Spawnpoints(int team) const;
  Handle LocalPlayer() const { return Player(localTeam); }

  // ---- time ----
  int Frame() const { return frame_; }
  float Time() const { return time_; }
  // The frames a game second: the tick rate, or 10 when that is not positive.
  int ClockRate() const { return tickRate > 0 ? tickRate : 10; }
  // Starts the next frame: advances the clock. Returns the new game time.
  float AdvanceClock();
  // Brings the searches up to date with every change so far, as the game's
  // own simulation step would before the scripts run; the first search of a
  // frame does it anyway.
  void RefileNow() const { GridIndex(); }
  // Everything the simulation does between frames: lifespans, deploys,
  // scrap kept within capacity, audio and camera progress.
  void AfterFrame();

  // The number that stands for an object's raw name in lower case in the
  // search entries; 0 when no object was ever built under that name.
  std::uint32_t NameNumber(std::string_view rawName) const;

  // ---- files ----
  FileStore& Files() { return *files_; }
  const FileStore& Files() const { return *files_; }
  // The ODF of an object, falling back to "name" cut at ':' when needed.
  const IniFile* OdfOf(const Object& o) const;

  // ---- presentation records ----
  int StartAudio(std::string_view file);
  bool AudioDone(int id) const;
  void FinishAudio(int id);  // a scenario or test ends a message now
  void FinishAllAudio();
  // Ends the messages of that file (any case) now; the others play on. False
  // when no message of that file was started.
  bool FinishAudioFile(std::string_view file);
  int LastAudioId() const { return audio_.empty() ? 0 : audio_.back().id; }
  const std::vector<Audio>& AudioLog() const { return audio_; }
  void SetAudioLength(std::string_view file, float seconds) { audioLengths_[Lower(file)] = seconds; }

  // An ending call: logged; the first one decides the outcome, later ones
  // change nothing.
  void End(Outcome::Kind kind, float when, const char* debriefing);
  const Outcome& Result() const { return outcome_; }
  // The game is over: the game time has reached the time the deciding ending
  // named (a time that is not a number ends it at once), or DoGameover's
  // countdown has run out. The host updates the plug-in no more after that.
  bool Ended() const { return endFrame_ >= 0 || EndDue(); }
  // The frame in which the game ended (the last one played), -1 while it goes on.
  int EndFrame() const { return endFrame_ >= 0 ? endFrame_ : EndDue() ? frame_ : -1; }
  // Keeps the frame in which the game ended, once it has.
  void NoteEnd() {
    if (endFrame_ < 0 && EndDue()) endFrame_ = frame_;
  }

  // ---- the calendar clock ----
  // Fixes the calendar clock that the plug-ins' clock-seeded draws read at
  // these whole seconds, from now on (kClockVariable, for the whole process).
  void SetClock(long long seconds);
  std::optional<long long> Clock() const { return clock_; }

  // ---- random numbers ----
  // A draw from 0 up to the range: the seeded generator's, or the next value
  // queued, which is the share of the range the draw gives (0.5 of a range
  // of 4 gives 2). A scenario queues shares from 0 to 1; a test may queue any
  // value, to see the plug-ins meet a host that draws outside the range.
  float Random(float range);
  void QueueRandom(float share) { randomQueue_.push_back(share); }
  void Seed(std::uint32_t seed) { random_.seed(seed); }

  // ---- saved game ----
  // Maps handles of the saved world to the ones that stand for them after a load.
  Handle ConvertHandle(Handle saved) const;
  // A copy of this world as a load restores it: every object under a new
  // handle, every reference between objects renumbered, and the old-to-new map
  // kept for ConvertHandles. No plug-in is attached to the copy.
  World RestoredCopy() const;

  // ---- plug-in link ----
  void Attach(PluginEvents* plugin) { plugin_ = plugin; }
  PluginEvents* Plugin() const { return plugin_; }
  // The word of the plug-in's HostServices copy that holds gameTime.
  void SetTimeWord(float* word) { timeWord_ = word; }
  void WriteTimeWord() const {
    if (timeWord_) *timeWord_ = time_;
  }

  // ---- plain state, read and set by the scripting functions and by tests ----
  Team teams[kTeams];
  int tickRate = 10;
  int localTeam = 1;
  bool networkOn = false;
  bool server = true;
  bool teamplay = false;
  float terrainHeight = 0.0f;
  std::function<float(float, float)> terrain;  // overrides terrainHeight when set
  std::string trnName;
  std::map<std::string, int> ifaceInts;
  std::map<std::string, float> ifaceFloats;
  std::map<std::string, std::string> ifaceStrings;
  std::map<std::string, int> sessionInts;
  std::map<std::string, std::string> sessionStrings;
  std::string defaultPlayerOdf;  // the craft of a player who chose none
  float gravity = 0.0f;          // the last SetGravity
  bool botKillMessages = false;
  std::vector<std::string> console;
  std::vector<std::pair<std::string, unsigned long>> messageBox;
  std::vector<Objective> objectives;
  Camera camera;
  CockpitTimer cockpitClock;
  int cameraPathFrames = 100;  // a path move ends after this many frames
  int deployFrames = 0;        // frames a Deploy takes to deploy; 0 or 1: as the frame of the call ends
  int landerFrames = 50;       // frames a lander ("CLASS_LANDER") takes to come down and deploy
  float hillRadius = 50.0f;    // a player this near the "koth" object holds the hill
  int animationLength = 20;    // frames of every animation
  float animationStep = 1.0f;  // frames a running animation moves on per game frame
  Handle userTarget = 0;
  std::string infoOdf;  // the ODF of the object the player's information display shows, "" none
  std::set<std::string> preloaded;
  bool randomTracks = true;
  bool autoGroup = true;
  int service3Calls = 0;
  std::string gameoverNote;
  int currentWorld = 0;     // GetCurWorld
  std::string timerBox;     // the last SetTimerBox text
  int cockpitTimer = -1;    // seconds of the last StartCockpitTimer, -1 none
  float earthQuake = 0.0f;  // magnitude of the shaking ground, 0 none
  float doGameoverSeconds = -1.0f;
  std::optional<float> gameoverAt;  // the game time at which DoGameover's countdown ends
  int openOdfs = 0;                 // OpenODF calls not yet closed
  float defaultAudioLength = 5.0f;
  EventLog log;
  SaveStream stream;
  std::uint64_t calls = 0;                       // every scripting function call, for cost accounting
  std::vector<OdfLookup>* odfLookups = nullptr;  // when set, every GetODF lookup is appended, for cost accounting
  // Teams that GetTeamNum gives for these objects in place of their own, as
  // a faulty host might (any number); nothing else in the stand-in sees them.
  std::map<Handle, int> misreportedTeams;
  // The rate EnableHighTPS writes in place of the world's, as a faulty host
  // might (0 or less included); the clock still runs at the world's rate.
  std::optional<int> misreportedTickRate;

 private:
  Handle NewHandle() { return nextHandle_++; }
  Handle Create(std::string_view odf, int team, const Matrix& where, const std::string& label);
  void KeepScrapWithinCapacity();
  int ScrapCapacityOf(const Object& o) const;
  void MoveLanders();
  void MoveCarriedObjects();
  void ScoreHill();
  void ExpireLifespans();
  void AdvanceDeployment(Object& o);
  std::string ClassWhen(const Object& o, bool deployed) const;
  static void SetClass(Object& o, std::string classSig);
  void ApplyDeployment(Object& o, bool deployed);
  void AdvanceAnimation(Object& o) const;
  void TakeTeamSlot(Object& o);
  std::vector<Handle> CreateTaps(Handle h);
  bool Destroy(Handle h, Handle killer, bool stays);
  void ReportLoss(Handle h, Handle killer);
  Handle EjectPilot(int team, const Object& craft);
  Handle BuildPilotOf(const Object& craft, int team);

  // Objects by handle. Handles are given out in increasing order and never
  // reused, so a handle indexes the table directly; the objects around are
  // also kept in handle order for the walks over the world. Each object has
  // a place of its own, so pointers to it hold while it is around.
  class ObjectTable {
   public:
    ObjectTable() = default;
    ObjectTable(const ObjectTable& other) { *this = other; }
    ObjectTable& operator=(const ObjectTable& other);
    ObjectTable(ObjectTable&&) = default;
    ObjectTable& operator=(ObjectTable&&) = default;

    Object* Find(Handle h) const {
      return h > 0 && static_cast<size_t>(h) < byHandle_.size() ? byHandle_[static_cast<size_t>(h)].get() : nullptr;
    }
    Object& Insert(Object o);
    // An object leaves in constant time: its place in the walk is emptied,
    // and the walk closes its gaps the next time it is asked for.
    void Erase(Handle h);
    void Clear();
    size_t Size() const { return inOrder_.size() - erased_; }
    const std::vector<Object*>& InOrder() const {
      if (erased_ > 0) CloseGaps();
      return inOrder_;
    }

   private:
    void CloseGaps() const;

    std::vector<std::unique_ptr<Object>> byHandle_;
    mutable std::vector<Object*> inOrder_;  // null where an object left, until the gaps are closed
    mutable size_t erased_ = 0;
  };

  // The objects by team, class and label, and the team grids, kept as objects
  // come, go, move and change sides. The pointers are into objects_, so a copy
  // of the world starts without them and builds its own on first use.
  struct SearchIndex {
    std::vector<const Object*> byTeam[kTeams];
    ObjectGroups byClass;
    ObjectGroups byLabel;  // by the label in lower case; unlabelled objects are not kept
    // Each team's objects by the square of the map they stand in, as search
    // entries, so that a search near a point looks only at the squares around
    // it and at no whole object; objects whose position is not a number or
    // lies far off the map are kept apart and looked at by every search.
    std::unordered_map<std::int64_t, std::vector<NearEntry>> squares[kTeams];
    std::vector<NearEntry> offGrid[kTeams];
    int minX[kTeams], maxX[kTeams], minZ[kTeams], maxZ[kTeams];  // the squares ever filled
    std::vector<Object*> touched;                                // handed out for changes since the grids last looked
    bool everyObjectTouched = false;                             // as if every object were in `touched`
    bool built = false;
    SearchIndex() { Clear(); }
    SearchIndex(const SearchIndex&) { Clear(); }
    SearchIndex& operator=(const SearchIndex&) {
      Clear();
      return *this;
    }
    void Clear();
    void Add(Object& o);
    void Drop(Object& o);
    void File(Object& o);
    void Unfile(Object& o);
    void Touch(Object& o);
    void Refile(const std::vector<Object*>& every);  // files every touched object where it now stands
    static NearEntry EntryOf(Object& o);
    // Each list keeps where in it each member stands (a field of
    // Object::Filed), so that a member joins and leaves in constant time;
    // the last member takes the place of one that leaves.
    using Place = size_t Object::Filed::*;
    template <typename Member>
    static void Enter(std::vector<Member>& members, Member o, Place at) {
      o->filed.*at = members.size();
      members.push_back(o);
    }
    template <typename Member>
    static void Leave(std::vector<Member>& members, const Object& o, Place at) {
      const size_t k = o.filed.*at;
      if (k >= members.size() || members[k] != &o) return;
      members[k] = members.back();
      members[k]->filed.*at = k;
      members.pop_back();
    }
    static void Leave(ObjectGroups& groups, const std::string& key, const Object& o, Place at);
  };
  const SearchIndex& Index() const;
  // The index with every team grid up to date with where the objects stand.
  const SearchIndex& GridIndex() const;
  void Reindex(Object& o, int team);
  // Files every object again, for positions changed through pointers kept
  // from earlier (the clock does it each frame).
  void RefileAll();

  ObjectTable objects_;
  mutable SearchIndex index_;
  std::vector<Handle> mapObjects_;
  std::vector<Path> paths_;
  std::map<std::string, size_t, std::less<>> pathIndex_;  // by exact name, the place in paths_
  std::shared_ptr<FileStore> files_;
  Handle nextHandle_ = 1;
  int frame_ = 0;
  float time_ = 0.0f;
  std::vector<Audio> audio_;
  std::map<std::string, float> audioLengths_;
  int nextAudioId_ = 1;
  Outcome outcome_;
  int endFrame_ = -1;  // the frame in which the game ended, -1 while it goes on
  bool EndDue() const;
  std::mt19937 random_;
  std::vector<float> randomQueue_;
  std::map<Handle, Handle> restoredHandles_;                    // saved -> live, after a load
  std::unordered_map<std::string, std::uint32_t> nameNumbers_;  // lower-case raw names of the objects built
  std::optional<long long> clock_;                              // the fixed calendar clock, none: the real one
  PluginEvents* plugin_ = nullptr;
  float* timeWord_ = nullptr;

  friend class Game;
};

// ---- the grid searches ----

namespace grid {

inline constexpr float kSquare = 64.0f;             // the side of a square of the grid
inline constexpr float kReach = 1.0e6f;             // farther off the map than this, an object is off the grid
inline constexpr std::int64_t kMostSquares = 4096;  // a search that would look at more walks the team

inline bool OnGrid(const Vector& p) {
  return std::isfinite(p.y) && std::fabs(p.x) <= kReach && std::fabs(p.z) <= kReach;
}
inline int SquareOf(float coordinate) { return static_cast<int>(std::floor(coordinate / kSquare)); }
inline std::int64_t Key(int x, int z) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
                                   static_cast<std::uint32_t>(z));
}

}  // namespace grid

template <typename Visit>
void World::ForEachNear(int team, const Vector& centre, float radius, Visit visit) const {
  if (team < 0 || team >= kTeams) return;
  const SearchIndex& index = GridIndex();
  // One square more on every side than the radius reaches: a distance that
  // rounds down to the radius is still found.
  const bool narrow = grid::OnGrid(centre) && radius >= 0.0f && radius <= grid::kReach;
  const int x0 = narrow ? grid::SquareOf(centre.x - radius) - 1 : 0,
            x1 = narrow ? grid::SquareOf(centre.x + radius) + 1 : 0;
  const int z0 = narrow ? grid::SquareOf(centre.z - radius) - 1 : 0,
            z1 = narrow ? grid::SquareOf(centre.z + radius) + 1 : 0;
  const std::int64_t squares = (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(z1) - z0 + 1);
  if (!narrow || squares > grid::kMostSquares || squares > static_cast<std::int64_t>(index.byTeam[team].size())) {
    for (const NearEntry& e : index.offGrid[team]) visit(e);
    for (const auto& [key, entries] : index.squares[team]) {
      for (const NearEntry& e : entries) visit(e);
    }
    return;
  }
  for (const NearEntry& e : index.offGrid[team]) visit(e);
  const auto& filled = index.squares[team];
  for (int x = std::max(x0, index.minX[team]); x <= std::min(x1, index.maxX[team]); ++x) {
    for (int z = std::max(z0, index.minZ[team]); z <= std::min(z1, index.maxZ[team]); ++z) {
      const auto square = filled.find(grid::Key(x, z));
      if (square == filled.end()) continue;
      for (const NearEntry& e : square->second) visit(e);
    }
  }
}

template <typename Distance, typename Passes>
void World::NearestOfTeam(int team, const Vector& centre, Distance distance, Passes passes, float& bestDistance,
                          Handle& best) const {
  if (team < 0 || team >= kTeams) return;
  const SearchIndex& index = GridIndex();
  auto consider = [&](const NearEntry& e) {
    if (!passes(e)) return;
    const float d = distance(e);
    if (d < bestDistance || (d == bestDistance && best != 0 && e.handle < best)) {
      bestDistance = d;
      best = e.handle;
    }
  };
  auto considerAll = [&] {
    for (const NearEntry& e : index.offGrid[team]) consider(e);
    for (const auto& [key, entries] : index.squares[team]) {
      for (const NearEntry& e : entries) consider(e);
    }
  };
  const size_t members = index.byTeam[team].size();
  if (members == 0) return;
  if (!grid::OnGrid(centre) || index.maxX[team] < index.minX[team]) {
    considerAll();
    return;
  }
  for (const NearEntry& e : index.offGrid[team]) consider(e);
  // Rings of squares round the centre's square, nearest first. An object in
  // ring k is at least (k - 1) squares away; a whole square more is left for
  // rounding before the rings stop.
  const int cx = grid::SquareOf(centre.x), cz = grid::SquareOf(centre.z);
  const int rings =
      std::max({cx - index.minX[team], index.maxX[team] - cx, cz - index.minZ[team], index.maxZ[team] - cz, 0});
  const auto& filled = index.squares[team];
  std::int64_t looked = 0;
  for (int k = 0; k <= rings; ++k) {
    if (k >= 2 && static_cast<float>(k - 2) * grid::kSquare > bestDistance) return;
    looked += k == 0 ? 1 : 8 * static_cast<std::int64_t>(k);
    if (looked > static_cast<std::int64_t>(members) + 8) {
      considerAll();  // as cheap as the rings left; the answer is the same
      return;
    }
    auto visitSquare = [&](int x, int z) {
      const auto square = filled.find(grid::Key(x, z));
      if (square == filled.end()) return;
      for (const NearEntry& e : square->second) consider(e);
    };
    if (k == 0) {
      visitSquare(cx, cz);
      continue;
    }
    for (int x = cx - k; x <= cx + k; ++x) {
      visitSquare(x, cz - k);
      visitSquare(x, cz + k);
    }
    for (int z = cz - k + 1; z <= cz + k - 1; ++z) {
      visitSquare(cx - k, z);
      visitSquare(cx + k, z);
    }
  }
}

// The world that the scripting functions act on; null when none is installed.
World* Current();
void Install(World* world);

// Stand-in classification helpers, shared by the functions and tests (an
// object's own are decided once, in Object::kinds).
bool IsCraftClass(std::string_view classSig);
bool IsPersonClass(std::string_view classSig);
int TeamSlotOfClass(std::string_view classSig);

}  // namespace qxs
