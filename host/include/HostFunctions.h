// The host's scripting functions, as its executable exports them by name, and
// the types they share with the plug-ins. A plug-in calls these directly; the
// dynamic loader resolves them from the host when the plug-in is loaded.
//
// One declaration per function, grouped by area. Every function that takes a
// handle accepts 0 and handles of objects that are gone, and answers neutrally.
#pragma once

#include <cstdint>

#define QXHOST_API __attribute__((visibility("default")))

// A host object; 0 is no object. Handles are never reused.
using Handle = std::int32_t;

struct Vector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Four rows: right, up, front and position; the fourth component is 0 for the
// orientation rows and 1 for the position row.
struct Matrix {
  Vector right{1.0f, 0.0f, 0.0f};
  float rightw = 0.0f;
  Vector up{0.0f, 1.0f, 0.0f};
  float upw = 0.0f;
  Vector front{0.0f, 0.0f, 1.0f};
  float frontw = 0.0f;
  Vector posit{0.0f, 0.0f, 0.0f};
  float positw = 1.0f;
};
static_assert(sizeof(Matrix) == 64, "a Matrix is 16 floats");

// Selectors of GetObjInfo. Weapons, weapon files and item classes come in five
// consecutive slots each: InfoWeapon0 + slot and so on.
enum ObjectInfoType : int {
  InfoOdfName = 0,       // raw ODF name, may carry a ":n" suffix
  InfoOdfFile = 1,       // ODF file name, ".odf" included
  InfoClass = 4,         // class signature, e.g. "CLASS_RECYCLER"
  InfoWeapon0 = 5,       // weapon ODF name in slots 0-4
  InfoWeaponFile0 = 10,  // ODF file of the weapon or item in slots 0-4
  InfoItemClass0 = 15,   // class of the item in slots 0-4
};
inline constexpr int kInfoTextSize = 64;  // every GetObjInfo text fits 63 chars + NUL

// Unit commands the plug-ins name. The host gives them their meaning.
enum AiCommand : int {
  CommandNone = 0,
  CommandStopAttack = 2,
  CommandDefend = 17,  // what a unit shows while it defends (Defend2)
  CommandRecycle = 19,
  CommandStopProduction = 35,
};

// Random vehicle choice; no plug-in passes one, it is part of the host's interface.
enum RandomizeType : int {
  RandomizeNone = 0,
};

// ---- objects: create, remove, exist, identify -------------------------------
QXHOST_API Handle BuildObject(const char* odf, int team, const char* path);
QXHOST_API Handle BuildObject(const char* odf, int team, const Matrix& where);
QXHOST_API Handle BuildObject(const char* odf, int team, const Vector& where);
// Where the object `at` stands, as it stands; 0 when that object is gone.
QXHOST_API Handle BuildObject(const char* odf, int team, Handle at);
QXHOST_API void RemoveObject(Handle h);
QXHOST_API bool IsAround(Handle h);
// Whether the player has the object selected.
QXHOST_API bool IsSelected(Handle h);
QXHOST_API bool IsAlive(Handle& h);
QXHOST_API void SetLifespan(Handle h, float seconds);
QXHOST_API void SetNoScrapFlagByHandle(Handle h);
QXHOST_API void PreloadODF(const char* odf);
QXHOST_API bool GetObjInfo(Handle h, ObjectInfoType type, char (&out)[kInfoTextSize]);
QXHOST_API const char* GetLabel(Handle h);
QXHOST_API Handle GetHandle(const char* label);
QXHOST_API int GetTeamNum(Handle h);
QXHOST_API void SetTeamNum(Handle h, int team);
QXHOST_API char GetRace(Handle h);
QXHOST_API char GetRaceOfTeam(int team);
// An empty craft (no pilot) of that ODF for the team, at a point on the terrain
// between the two radii from the object; 0 when the ODF does not exist.
QXHOST_API Handle BuildEmptyCraftNear(Handle near, const char* odf, int team, float minRadius, float maxRadius);
QXHOST_API void MakeInert(Handle h);
QXHOST_API void SetRandomHeadingAngle(Handle h);
QXHOST_API bool IsFlying(Handle h);

// ---- position, motion, terrain, paths, searches -----------------------------
QXHOST_API void GetPosition(Handle h, Matrix& out);
QXHOST_API void GetPosition(Handle h, Vector& out);
QXHOST_API void SetPosition(Handle h, const Matrix& where);
// Moves the object to `where`, keeping its orientation.
QXHOST_API void SetVectorPosition(Handle h, const Vector& where);
// To the start of a path, on the terrain, keeping its orientation.
QXHOST_API void SetPosition(Handle h, const char* path);
QXHOST_API Vector GetVelocity(Handle h);
QXHOST_API void SetVelocity(Handle h, const Vector& velocity);
QXHOST_API float TerrainFindFloor(float x, float z);
QXHOST_API Vector GetPositionNear(const Vector& centre, float minRadius, float maxRadius);
QXHOST_API Handle GetNearestPowerup(Handle h, bool ignoreSpawnpoints, float radius);
// The nearest living person (a pilot on foot) other than h within the radius.
QXHOST_API Handle GetNearestPerson(Handle h, bool ignoreSpawnpoints, float radius);
// The team's objects within the radius of h (h itself left out); with an ODF
// named, only those built under that name (GetObjInfo selector 0, "avturr:1"
// included), in any case.
QXHOST_API int CountUnitsNearObject(Handle h, float radius, int team, const char* odf);
// With points == nullptr gives the path's point count; otherwise fills at most
// `count` (x, z) pairs and sets count to the number filled. False for a missing path.
QXHOST_API bool GetPathPoints(const char* path, int& count, float* xzPairs);
// The map's AI path names in the host's order; the names stay valid until the next call.
QXHOST_API void GetAiPaths(int& count, const char* const*& names);
// Spawn points: the map's objects of class "CLASS_SPAWNPNT". A team of -1 means any team.
QXHOST_API Vector GetSpawnpoint(int team);
QXHOST_API Handle GetSpawnpointHandle(int team);
QXHOST_API Vector GetSafestSpawnpoint();
QXHOST_API Vector GetRandomSpawnpoint(int team = -1);

// ---- health, damage, ammunition, weapons ------------------------------------
QXHOST_API float GetHealth(Handle h);
QXHOST_API int GetCurHealth(Handle h);
QXHOST_API int GetMaxHealth(Handle h);
QXHOST_API void SetCurHealth(Handle h, int health);
QXHOST_API void SetMaxHealth(Handle h, int health);
QXHOST_API void AddHealth(Handle h, int amount);
QXHOST_API void Damage(Handle h, int amount);
QXHOST_API void DamageF(Handle h, float amount);
QXHOST_API void SelfDamage(Handle h, float amount);
QXHOST_API int GetCurAmmo(Handle h);
QXHOST_API int GetMaxAmmo(Handle h);
QXHOST_API void SetMaxAmmo(Handle h, int ammo);
QXHOST_API void SetCurAmmo(Handle h, int ammo);
QXHOST_API void AddAmmo(Handle h, int amount);
QXHOST_API float GetCurLocalAmmo(Handle h, int slot);
QXHOST_API float GetMaxLocalAmmo(Handle h, int slot);
QXHOST_API void SetCurLocalAmmo(Handle h, float ammo, int slot);
QXHOST_API void AddLocalAmmo(Handle h, float amount, int slot);
QXHOST_API void GiveWeapon(Handle h, const char* weapon);
// The weapon slots the unit fires, one bit a slot (slot 0 the lowest).
QXHOST_API void SetWeaponMask(Handle h, long mask);

// ---- pilots, players, user --------------------------------------------------
QXHOST_API bool IsPlayer(Handle h);
QXHOST_API Handle GetPlayerHandle();
QXHOST_API Handle GetPlayerHandle(int team);
QXHOST_API int GetLocalPlayerTeamNumber();
QXHOST_API void SetAsUser(Handle h, int team);
// Around, health above 0, and its pilot aboard: a craft flown by anyone,
// players included; a person or an empty craft answers false.
QXHOST_API bool IsAliveAndPilot2(Handle h);
// Around and not being destroyed (its loss not yet reported), with its pilot
// aboard; health is not asked, so a craft at 0 not yet destroyed still counts.
QXHOST_API bool IsNotDeadAndPilot2(Handle h);
QXHOST_API bool IsPerson(Handle h);
QXHOST_API void RemovePilotAI(Handle h);
QXHOST_API void KillPilot(Handle h);
QXHOST_API void SetPilotClass(Handle h, const char* odf);
// The craft's pilot bails out and stands beside it; a player's craft is left
// as HopOut leaves it. An empty craft or a person does nothing.
QXHOST_API void EjectPilot(Handle h);
QXHOST_API void AddPilotByHandle(Handle h);
// Alive and carrying a pilot of its own: a person, or a craft flown by a pilot
// who is no player (a player's craft answers false).
QXHOST_API bool IsAliveAndPilot(Handle h);
// The name of the player whose object h is; "" for 0, a gone handle or no player.
QXHOST_API const char* GetPlayerName(Handle h);
// The craft ODF a team's player chose in vehicle set 0, 1 or 2.
QXHOST_API const char* GetPlayerODF(int team, int set);
QXHOST_API int CountPlayers();
// A player's kills, deaths and score: the host adds what it is given to the
// player whose object h is (0 and other objects change nothing, read 0).
QXHOST_API void AddKills(Handle h, int kills);
QXHOST_API void AddDeaths(Handle h, int deaths);
QXHOST_API void AddScore(Handle h, int points);
QXHOST_API int GetKills(Handle h);
QXHOST_API int GetDeaths(Handle h);
QXHOST_API int GetScore(Handle h);

// ---- teams, alliances, slots, groups, AI ------------------------------------
QXHOST_API bool IsTeamAllied(int a, int b);
// Whether the two objects' teams are allied (an object's team with itself too).
QXHOST_API bool IsAlly(Handle a, Handle b);
QXHOST_API int GetCommanderTeam(int team);
QXHOST_API bool IsTeamplayOn();
QXHOST_API void Ally(int a, int b);
QXHOST_API void UnAlly(int a, int b);
// The team-play group of a team (0 or 1), -1 when it is in none.
QXHOST_API int WhichTeamGroup(int team);
QXHOST_API int GetFirstAlliedTeam(int team);
QXHOST_API int GetLastAlliedTeam(int team);
QXHOST_API void SetMPTeamRace(int group, char race);
QXHOST_API Handle GetObjectByTeamSlot(int team, int slot);
QXHOST_API void ResetTeamSlot(Handle h);
QXHOST_API int GetFirstEmptyGroup(int team);
QXHOST_API void SetBestGroup(Handle h);
QXHOST_API void SetSkill(Handle h, int skill);
// The team the other teams' units take the object for.
QXHOST_API void SetPerceivedTeam(Handle h, int team);
QXHOST_API void SetIndependence(Handle h, int independence);
QXHOST_API void SetPlan(const char* planFile, int team);

// ---- orders -----------------------------------------------------------------
QXHOST_API void SetCommand(Handle h, int command, int priority, Handle who, const char* path, int param);
QXHOST_API int GetCurrentCommand(Handle h);
QXHOST_API Handle GetCurrentWho(Handle h);
QXHOST_API Handle GetTarget(Handle h);
// What the local player has targeted; 0 when nothing.
QXHOST_API Handle GetUserTarget();
QXHOST_API Handle GetWhoShotMe(Handle h);
// The game time at which an enemy last shot the object; 0 when none has.
QXHOST_API float GetLastEnemyShot(Handle h);
QXHOST_API void Goto(Handle h, Handle target, int priority);
QXHOST_API void Goto(Handle h, const char* path, int priority);
QXHOST_API void Follow(Handle h, Handle target, int priority);
QXHOST_API void Attack(Handle h, Handle target, int priority);
QXHOST_API void Defend(Handle h, int priority);
// Defends `target`: the unit shows CommandDefend from then on.
QXHOST_API void Defend2(Handle h, Handle target, int priority);
QXHOST_API void Stop(Handle h, int priority);
QXHOST_API void Retreat(Handle h, Handle target, int priority);
QXHOST_API void Retreat(Handle h, const char* path, int priority);
QXHOST_API void Mine(Handle h, const char* path, int priority);
QXHOST_API void Patrol(Handle h, const char* path, int priority);
// A pilot on foot boards an empty craft, which then flies for the pilot's team.
QXHOST_API void GetIn(Handle pilot, Handle craft, int priority);
// A tug is sent to pick up the object (whether it does is the simulation's).
QXHOST_API void Pickup(Handle h, Handle target, int priority);
QXHOST_API void FireAt(Handle h, Handle target, bool always);
// A tug sets what it carries down at the end of the path (whether it gets
// there is the simulation's).
QXHOST_API void Dropoff(Handle h, const char* path, int priority);
// A constructor is told which building to put up at its next Dropoff.
QXHOST_API void Build(Handle h, const char* odf, int priority);
QXHOST_API void Deploy(Handle h);
QXHOST_API bool IsDeployed(Handle h);

// ---- animation, taps, power, scavengers -------------------------------------
QXHOST_API void SetAnimation(Handle h, const char* name, int mode);
QXHOST_API void StartAnimation(Handle h);
QXHOST_API float GetAnimationFrame(Handle h, const char* name);
QXHOST_API Handle GetTap(Handle h, int index);
QXHOST_API void SetTap(Handle base, int index, Handle tap);
QXHOST_API int GetPower(int team);
QXHOST_API int GetMaxPower(int team);
QXHOST_API int GetScavengerCurScrap(Handle h);
QXHOST_API void SetScavengerCurScrap(Handle h, int scrap);

// ---- objectives, messages, audio, camera, end of game -----------------------
QXHOST_API void ClearObjectives();
QXHOST_API void AddObjective(const char* file, unsigned long colour, float seconds);
QXHOST_API void SetObjectiveOn(Handle h);
QXHOST_API void SetObjectiveOff(Handle h);
QXHOST_API void SetObjectiveName(Handle h, const char* name);
QXHOST_API void SetUserTarget(Handle h);
// Whether the player's information display shows an object of that ODF.
QXHOST_API bool IsInfo(const char* odf);
QXHOST_API int AudioMessage(const char* file, bool purge);
QXHOST_API bool IsAudioMessageDone(int id);
QXHOST_API void StopAudioMessage(int id);
QXHOST_API void PrintConsoleMessage(const char* text);
QXHOST_API void AddToMessagesBox(const char* text);
QXHOST_API void AddToMessagesBox2(const char* text, unsigned long colour);
QXHOST_API void SetColorFade(float ratio, float rate, unsigned long colour);
QXHOST_API void NoteGameoverWithCustomMessage(const char* text);
QXHOST_API void NoteGameoverByScore(Handle winner);
QXHOST_API void NoteGameoverByKillLimit(Handle winner);
QXHOST_API void NoteGameoverByTimelimit();
QXHOST_API void SetTimerBox(const char* text);
QXHOST_API void StartCockpitTimer(int seconds, int warn, int alert);
QXHOST_API void DoGameover(float seconds);
QXHOST_API void WantBotKillMessages();
QXHOST_API void CameraReady();
QXHOST_API bool CameraPath(const char* path, int height, int speed, Handle target);
QXHOST_API bool CameraObject(Handle object, float x, float y, float z, Handle target);
QXHOST_API bool CameraCancelled();
QXHOST_API void CameraFinish();
// The cockpit's count-up timer: it starts at `seconds` and shows its warning
// and alert colours from `warn` and `alert` seconds on.
QXHOST_API void StartCockpitTimerUp(int seconds, int warn, int alert);
QXHOST_API void StopCockpitTimer();
QXHOST_API void HideCockpitTimer();
// The whole seconds the cockpit timer shows (0 when none was started).
QXHOST_API int GetCockpitTimer();

// ---- environment, interface and session variables, time base ----------------
QXHOST_API bool IsNetworkOn();
QXHOST_API bool ImServer();
// The world (0 to 2) the host is simulating now.
QXHOST_API int GetCurWorld();
QXHOST_API int GetVarItemInt(const char* name);
QXHOST_API const char* GetVarItemStr(const char* name);
// Per-team session values; item 0 is the team's team-play group.
QXHOST_API int GetCVarItemInt(int team, int item);
QXHOST_API void SetGravity(float gravity);
// The ground shakes with that magnitude until the mission ends; an update
// changes the magnitude.
QXHOST_API void StartEarthQuake(float magnitude);
QXHOST_API void UpdateEarthQuake(float magnitude);
QXHOST_API void IFace_ConsoleCmd(const char* command, bool now);
QXHOST_API int IFace_GetInteger(const char* name);
QXHOST_API void IFace_SetFloat(const char* name, float value);
QXHOST_API void IFace_SetInteger(const char* name, int value);
QXHOST_API void IFace_SetString(const char* name, const char* value);
// The host writes its tick rate (updates per second) into `rate` during the call.
QXHOST_API void EnableHighTPS(int& rate);
QXHOST_API void AllowRandomTracks(bool allow);
QXHOST_API void SetAutoGroupUnits(bool autoGroup);

// ---- ODF, TRN and other files -----------------------------------------------
// Readers take the file's name; a name without an extension means its ".odf".
// Each reader answers whether the key was found; when it was not, the default
// is stored (GetODFString with a null default leaves `out` untouched).
QXHOST_API const char* GetMapTRNFilename();
QXHOST_API bool OpenODF(const char* file);
QXHOST_API void CloseODF(const char* file);
QXHOST_API bool GetODFString(const char* file, const char* section, const char* key, int size, char* out,
                             const char* fallback = nullptr);
QXHOST_API bool GetODFInt(const char* file, const char* section, const char* key, int* out, int fallback = 0);
QXHOST_API bool GetODFFloat(const char* file, const char* section, const char* key, float* out, float fallback = 0.0f);
QXHOST_API bool GetODFBool(const char* file, const char* section, const char* key, bool* out, bool fallback = false);
QXHOST_API bool GetODFColor(const char* file, const char* section, const char* key, unsigned long* out,
                            unsigned long fallback = 0);
QXHOST_API bool DoesODFExist(const char* odf);
QXHOST_API bool DoesFileExist(const char* file);

// ---- saved game -------------------------------------------------------------
QXHOST_API bool Write(const bool* values, int count);
QXHOST_API bool Write(const float* values, int count);
QXHOST_API bool Write(const int* values, int count);
QXHOST_API bool Write(const void* bytes, int size);
QXHOST_API bool Read(bool* values, int count);
QXHOST_API bool Read(float* values, int count);
QXHOST_API bool Read(int* values, int count);
QXHOST_API bool Read(void* bytes, int size);
// Maps the handles of a saved game to the objects that now stand for them.
QXHOST_API bool ConvertHandles(Handle* handles, int count);

// ---- maths and random numbers -----------------------------------------------
QXHOST_API float portable_sin(float radians);
QXHOST_API float portable_cos(float radians);
QXHOST_API float portable_acos(float x);
QXHOST_API float portable_atan2(float y, float x);
// A value between 0 and `range` (between range and 0 for a negative range).
QXHOST_API float GetRandomFloat(float range);
