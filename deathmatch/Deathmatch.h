// The multiplayer deathmatch: one mission class for every network game mode
// (deathmatch, king of the hill, capture the flag, loot, race, rabbit hunt).
// It runs the rules engine's object handling and frame but saves none of the
// engine: its saved game is its own four blocks and a few tables.
#pragma once

#include <utility>
#include <vector>

#include "DLLBase.h"
#include "HostLink.h"
#include "RulesEngine.h"
#include "SavedRecord.h"

class PartReader;

inline constexpr int kDmTeams = 16;
inline constexpr int kDmMessageSize = 1024;
// A saved hill path longer than this is taken as a damaged saved game; the
// map's path is read up to this many points.
inline constexpr int kMaxHillPoints = 4096;

// A map path that keeps an object standing: the object is rebuilt a while
// after it is lost. The record is also its form in the saved game.
struct RespawnPoint {
  float due;              // game time at which the object is rebuilt
  float delay;            // seconds between loss and rebuild
  char path[kNameSize];   // the map path's full name
  char odf[kNameSize];    // the ODF to build there
  unsigned char waiting;  // 1 while a rebuild is due
  unsigned char reserved[3];
};
static_assert(sizeof(RespawnPoint) == 140, "a respawn point is 140 bytes in the saved game");
// The wait of a path whose name gives no positive number of seconds.
inline constexpr float kDefaultRespawnDelay = 10.0f;

// The map's respawn points, shared by every deathmatch object of the plug-in.
struct RespawnPointTable {
  static constexpr int kCapacity = 100;
  RespawnPoint points[kCapacity];
  Handle objects[kCapacity];  // the object standing at each point
  int count;
};
RespawnPointTable& RespawnPoints();

// What the computer players' taunts remember between kills. The timing (frame
// counter, last taunt, tick rate) is read from the mission that taunts, which
// points it at its own fields; null while no mission does.
struct TauntState {
  static constexpr int kCategories = 12;
  static constexpr int kNameSize = 256;
  int lastShown[kCategories];  // line shown last per category, -1 none
  char teamName[kNameSize];
  bool nameSet;
  const int* frameCounter;
  int* lastTauntFrame;
  const int* tickRate;
};
TauntState& Taunts();
// A computer team's taunt after it killed a player: category 3 for a craft,
// 4 for a pilot on foot; team is the killer's team.
void Taunt(int category, int team);

// The plug-in's buffers for chosen ODF names and formatted texts, and whether
// the race's checkpoint markers were refreshed since the last race spawn.
char (&DmOdfBuffer())[kNameSize];
char (&DmMessageBuffer())[kDmMessageSize];
bool& RaceMarkersRefreshed();
// The name of the player whose object h is; "" for none. Names are shown as
// they are, never read as a format.
const char* PlayerNameOf(Handle h);
// Where a computer unit comes into the game: a point between the radii from a
// random spawn point, a little above the terrain.
Vector DropPointNearSpawnpoint(float minRadius, float maxRadius);

// The deathmatch's saved stream: its four blocks, the hill path, the
// counters, the world letter and the respawn point table.
const SavedRecord& DeathmatchRecord();

class Deathmatch : public DLLBase {
 public:
  // ---- the saved blocks; t is a team 0-15, k a computer player 0-255 ----
  enum IntIndex : int {
    kTimeLimitMinutes = 0,
    kFrameCounter = 1,
    kFramesLeft = 2,
    kGoal = 3,  // kills, seconds on the hill, flag points, loot goals or laps
    kGameType = 4,
    kVehicleSet = 5,
    kEmptyCraftCount = 6,
    kSpawnFrame = 7,  // + t: frame of the team's last spawn
    kSpawnKillWindow = 23,
    kHillPointIndex = 24,
    kHillMovePeriod = 25,
    kMapType = 26,
    kFlagDefenders = 27,
    kLivesPerPlayer = 28,
    kLivesLeft = 29,  // + t
    kLootGoalsToPlace = 45,
    kLootGoalsTracked = 46,  // first of the loot state, ints 46-94
    kLanderClock = 47,       // + t: frames without a lander, wraps each minute
    kTakeOffFrames = 63,     // + t
    kLandingFrames = 79,     // + t
    kGroupTotal = 95,        // + group 0 or 1
    kPilotOption16 = 97,
    kPilotOption62 = 98,
    kLastTauntFrame = 99,
    kNextCheckpoint = 100,     // + t
    kCheckpointsPassed = 116,  // + t
    kCheckpointCount = 132,
    kLapsDone = 133,  // + t
    kRaceLeader = 149,
    kFinishers = 150,
    kComputerSkill = 151,
    kBotsPresent = 152,
    kBotsWanted = 153,
    kRoamersPresent = 154,
    kRoamersWanted = 155,
    kRoamerOdf = 156,      // ints 156-171 hold the ODF name, 64 characters
    kBotGoalChecks = 172,  // + k
    kRabbitTeam = 428,
    kPreviousRabbitTeam = 429,
    kHunterTeam = 430,
    kFramesWithoutRabbit = 431,
    kGravityTimesTwo = 432,
    kIntCount = 433,
  };
  enum BoolIndex : int {
    kSessionSetUp = 0,
    kGameOver = 2,
    kOutOfLives = 3,       // + t
    kLandingPending = 19,  // + t: build an empty craft when the pilot lands
    kSpawnWorkedOut = 35,  // + t
    kCheckpointsCounted = 52,
    kTeamsAllied = 53,
    kRabbitHunt = 54,
    kRabbitIsPlayer = 55,
    kHunterIsPlayer = 56,
    kBotHeadingForPickup = 57,  // + k
    kOneShotKills = 313,
    kDirectRespawnOption = 314,
    kRespawnAtLowAltitude = 315,
    kLowAltitudeRespawn = 316,  // + t: no empty craft when this pilot lands
    kHasLives = 332,            // + t
    kLootState = 348,
    kNoLanderOdf = 348,    // + t
    kLanderLanding = 364,  // + t: not yet deployed and equipped the team
    kLanderLeaving = 380,  // + t
    kGoalAboard = 396,     // + t: the leaving lander carries a captured goal
    kAllLandersIn = 412,
    kFirstWarning = 413,   // + t or group
    kSecondWarning = 429,  // + t or group
    kThirdWarning = 445,   // + t or group
    kLootTieBreak = 461,
    kRaceHoldPoints = 462,
    kRaceIsOneWay = 463,
    kAllowScrap = 464,
    kSurvivorsArmed = 465,
    kBoolCount = 466,
  };
  enum FloatIndex : int {
    kSpawnPosition = 0,  // + 3t: x, y, z
    kCheckpointRadius = 51,
    kLootGoalMinRadius = 52,
    kLootGoalMaxRadius = 53,
    kDefenderMinRadius = 54,
    kDefenderMaxRadius = 55,
    kMapWidth = 56,
    kMapDepth = 57,
    kFloatCount = 58,
  };
  enum HandleIndex : int {
    kFlag = 0,         // + t
    kFlagStand = 16,   // + t
    kEmptyCraft = 32,  // handles 32-63
    kBot = 64,         // + k
    kBotTarget = 320,  // + k
    kLastCraft = 576,  // + t
    kRoamer = 592,     // handles 592-599
    kRabbit = 600,
    kHunter = 601,
    kHill = 602,
    kHillMarker = 603,
    kLootGoal = 604,       // handles 604-703
    kLootTransport = 704,  // + t
    kLootHandles = 720,    // handles 720-783
    kLander = 720,         // + t
    kHauler = 736,         // + t
    kTurret = 752,         // + 2t and 2t + 1
    kHandleCount = 784,
  };
  static constexpr int kEmptyCraftCapacity = 32;
  static constexpr int kMaxLootGoals = 100;
  static constexpr int kMaxBots = 256;
  static constexpr int kMaxRoamers = 8;
  // A computer player's detour ends after this many goal checks.
  static constexpr int kMostBotGoalChecks = 150;
  // The spawn frame of a player whose coming death is no spawn kill.
  static constexpr int kNoSpawnKillFrame = -4096;
  // The checkpoints are labelled map objects, so no map has more than its
  // object limit of them.
  static constexpr int kMaxCheckpoints = 3000;

  // The game types ("network.session.ivar7", low byte) and map types
  // ("network.session.ivar53") the set-up reads.
  enum GameType : int {
    kTypeDeathmatch = 0,
    kTypeKingOfTheHill = 1,
    kTypeCaptureTheFlag = 2,
    kTypeLoot = 3,
    kTypeDeathmatchOnRaceMap = 4,  // as a map type: a race
    kTypeRace = 5,
    kTypeRaceDirect = 6,
    kTypeDeathmatchDirect = 7,
  };
  static constexpr int kMapTypeRace = 4;

  Deathmatch();
  ~Deathmatch() override;

  // ---- the host's operations ----
  void Start() override;
  bool SaveState(bool skip) override;
  bool LoadState(bool fresh) override;
  bool AfterLoad(bool fresh) override;
  void ObjectAdded(Handle h) override;
  void ObjectRemoved(Handle h) override;
  void Update() override;
  bool PlayerJoined(int id, int team, bool build) override;
  const char* RespawnOdf(int team) override;
  int OwnLoss(Handle lost) override;
  int KillNotice(Handle victim, Handle killer) override;
  int PersonKillNotice(Handle victim, Handle killer) override;

  // ---- kills, lives, one-shot kills ----
  int HandleKill(Handle victim, Handle killer, bool respawnNow, bool victimNotPlayer);
  void ApplyOneShotKills();

  // ---- win checks and the game clock ----
  void CheckWinConditions();
  void UpdateGameTimer();

  // ---- session set-up, objectives ----
  void SessionSetup();
  void ShowObjectives();

  // ---- spawning ----
  Handle SpawnPlayer(int team);
  int RespawnPlayer(int team, Handle lost);
  void SetupTeamSpawn(int team);
  bool IsDirectRespawn() const;
  const char* PilotOdf(char raceLetter);
  const char* LootTransportOdf(char raceLetter);
  const char* CraftOdf(int team);

  // ---- respawn points ----
  void SetupRespawnPoints();
  void UpdateRespawnPoints();

  // ---- king of the hill ----
  void UpdateHill();
  void MoveHill();
  void ShowHill();

  // ---- rabbit hunt ----
  void MakeRabbit(Handle h);
  void ShowRabbit();
  void UpdateRabbit();

  // ---- loot ----
  void PlaceLootGoals(int count, float minRadius, float maxRadius);
  void UpdateLoot();

  // ---- race ----
  void ShowCheckpoints();
  void UpdateRace();

  // ---- computer players, roaming units ----
  void RespawnComputerPlayer(int k);
  void RespawnRoamingUnit(int k);
  void RetargetComputerPlayer(int k);
  void UpdateComputerPlayers();
  void UpdateRoamingUnits();
  // One of the computer players or roaming units in their slots.
  bool IsComputerUnit(Handle h) const;

  // ---- game mode, from the game type and the map type ----
  bool IsPlainDeathmatch() const;
  bool IsScoredMode() const;  // king of the hill, capture the flag or loot
  bool IsKingOfTheHill() const;
  bool IsCaptureTheFlag() const;
  bool IsLoot() const;
  bool IsRace() const;
  // The set-up plays deathmatch when the two disagree, and keeps both 0.
  static bool TypesMismatch(int gameType, int mapType);

  // ---- the state ----
  int& Int(int k) { return ints[Checked(k, kIntCount)]; }
  bool& Bool(int k) { return bools[Checked(k, kBoolCount)]; }
  float& Float(int k) { return floats[Checked(k, kFloatCount)]; }
  Handle& Hnd(int k) { return handles[Checked(k, kHandleCount)]; }
  int Int(int k) const { return ints[Checked(k, kIntCount)]; }
  bool Bool(int k) const { return bools[Checked(k, kBoolCount)]; }
  RulesEngine& Engine() { return engine; }
  const std::vector<std::pair<float, float>>& HillPath() const { return hillPath; }
  int TickRate() const { return tickRate; }
  int ObjectsAdded() const { return objectsAdded; }

  static bool IsTeam(int t) { return t >= 0 && t < kDmTeams; }

 private:
  static int Checked(int k, int count);
  void ClearBlocks();
  bool ReadStream();
  void TakeRespawnPoints(PartReader& reader);
  static void CheckRespawnPoint(PartReader& reader, int k, const RespawnPoint& p);
  static void BoundRespawnTimes(RespawnPointTable& table);
  // ---- what a loaded game holds (a value no game leaves is refused) ----
  void CheckLoadedBlocks(PartReader& reader);
  void CheckLoadedFloats(PartReader& reader) const;
  void CrossCheckLoadedParts(PartReader& reader) const;
  void CheckSessionLatch(PartReader& reader) const;
  void CheckCountedSlots(PartReader& reader) const;
  void CheckModeState(PartReader& reader) const;
  void CheckTeamState(PartReader& reader) const;
  void RemoveUnusedCheckpoints();
  void LeaveWhenOutOfLives();
  void LandPilots();
  void ReadMapOptions(const char* trn);
  void ReadSessionOptions();
  void BuildModeObjects();
  void PlaceHill();
  void StartLocalPlayer(int team);
  Vector SpawnPosition(int team) const;
  void SetSpawnPosition(int team, const Vector& p);
  void CountCheckpoints();
  void PlaceFlags(int team, char race);
  void PlaceDefenders(int team, char race, const Vector& spawn);
  void PlaceLootTransport(int team, char race, const Vector& spawn);
  bool IsRabbit(Handle h) const;
  void AnnounceKill(bool rabbitCase, bool rabbitKill, bool spawnKill, Handle victim, Handle killer);
  int RespawnLostPlayer(int team, Handle lost, bool respawnNow, bool rabbitKill);
  void ReplaceLostComputerUnit(Handle lost, bool hunterKilled);
  void TrackPlayerCraft(int team, Handle player);
  void CheckPlayerGoal(int team, Handle player);
  void CheckGroupGoal(int team, Handle player);
  void WarnOfGoal(int x, int reached, const char* name);
  void CheckLivesEndings(int teamsWithLives);
  void DeclareSurvivor(int teamsWithLives);
  void DeclareSurvivingGroup();
  void EndGame();
  void ShowTime(const char* what, int seconds, bool timeLeft);
  int DrawHillPoint(int points);
  void SeekNewRabbit();
  bool SearchForRabbit();
  void TrackHunter();
  void TrackLootGoals();
  void UpdateLootTeam(int team);
  void DropLander(int team);
  void EquipLootTeam(int team);
  void CaptureLootGoal(int team);
  void LanderHome(int team);
  void EndLootGame();
  void PassCheckpoints(bool (&passed)[kDmTeams]);
  void AnnounceRaceProgress(int team);
  void PointTauntTimingHere();
  int ComputerPlayerTeam(int k) const;
  int ReferenceTeam() const;
  Handle NearestTargetWithoutEnemy(Handle bot) const;
  void RebuildFirstLostComputerPlayer();
  void CheckComputerPlayerGoals();

  // Members in the record's order: the stream writes objectsAdded, the
  // reserved int and ints 0 and 1 as one item.
  RulesEngine engine;
  int tickRate = 10;
  int objectsAdded = 0;
  int reserved = 0;
  int ints[kIntCount];
  bool bools[kBoolCount];
  float floats[kFloatCount];
  Handle handles[kHandleCount];
  std::vector<std::pair<float, float>> hillPath;  // "kothpath", (x, z)
  VariableBlocks variables;
  // What a load reads aside, to take only once it agrees with the blocks.
  int savedCounters[4] = {};
  char savedLetter[kNameSize] = {};
  int savedRespawnCount = 0;

  friend const SavedRecord& DeathmatchRecord();

  friend class EmptyCraftList;
};

// Abandoned craft on team 0 that nobody sits in: handles 32-63 with their
// count in int 6, packed at the front, oldest first.
class EmptyCraftList {
 public:
  explicit EmptyCraftList(Deathmatch& dm) : dm_(dm) {}
  void Add(Handle h);
  void Trim();
  void Compact();
  int Count() const;

 private:
  Handle& Entry(int n) { return dm_.Hnd(Deathmatch::kEmptyCraft + n); }
  void DestroyOldest();
  Deathmatch& dm_;
};
