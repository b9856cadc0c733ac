// GetMisnAPI and the seventeen callbacks: each reaches the current mission
// object, which is created on demand and kept per world (0 to 2).
#include <cstring>

#include "DLLBase.h"
#include "HostLink.h"

namespace {

constexpr int kWorlds = 3;

MissionExports gExports{};
DLLBase* gCurrentMission = nullptr;
DLLBase* gWorldMissions[kWorlds] = {};
int gWorldIndex = 0;

// Mission objects still alive when the library is unloaded without Finish
// (parked in another world, or current) are destroyed with it.
struct MissionsAtUnload {
  ~MissionsAtUnload() {
    for (int w = 0; w < kWorlds; ++w) {
      DLLBase* mission = gWorldMissions[w];
      if (!mission) continue;
      for (int later = w; later < kWorlds; ++later) {
        if (gWorldMissions[later] == mission) gWorldMissions[later] = nullptr;
      }
      if (gCurrentMission == mission) gCurrentMission = nullptr;
      delete mission;
    }
    delete gCurrentMission;
    gCurrentMission = nullptr;
  }
} gMissionsAtUnload;

// Makes a new mission object current unless one already is; false when none
// could be created.
bool EnsureMission() {
  if (!gCurrentMission) gCurrentMission = CreateMission();
  return gCurrentMission != nullptr;
}

void Start() {
  if (EnsureMission()) gCurrentMission->Start();
}

bool SaveState(bool skip) { return gCurrentMission ? gCurrentMission->SaveState(skip) : true; }

// Without a mission object nothing was loaded, fresh or saved.
bool LoadState(bool fresh) { return EnsureMission() && gCurrentMission->LoadState(fresh); }

bool AfterLoad(bool fresh) { return gCurrentMission ? gCurrentMission->AfterLoad(fresh) : true; }

void ObjectAdded(Handle h) {
  if (gCurrentMission) gCurrentMission->ObjectAdded(h);
}

void ObjectRemoved(Handle h) {
  if (gCurrentMission) gCurrentMission->ObjectRemoved(h);
}

void Update() {
  if (gCurrentMission) gCurrentMission->Update();
}

void Finish() {
  if (!gCurrentMission) return;
  gCurrentMission->Finish();
  DLLBase* finished = gCurrentMission;
  if (!finished) return;
  for (DLLBase*& parked : gWorldMissions) {
    if (parked == finished) parked = nullptr;
  }
  gCurrentMission = nullptr;
  delete finished;
}

bool PlayerJoined(int id, int team, bool flag) {
  return gCurrentMission ? gCurrentMission->PlayerJoined(id, team, flag) : false;
}

void Hook10(int value) {
  if (gCurrentMission) gCurrentMission->Hook10(value);
}

int OwnLoss(Handle h) { return gCurrentMission ? gCurrentMission->OwnLoss(h) : 0; }

int KillNotice(Handle victim, Handle killer) {
  return gCurrentMission ? gCurrentMission->KillNotice(victim, killer) : DLLBase::DefaultKillNotice(victim);
}

int PersonKillNotice(Handle victim, Handle killer) {
  return gCurrentMission ? gCurrentMission->PersonKillNotice(victim, killer) : DLLBase::DefaultPersonKillNotice(victim);
}

const char* RespawnOdf(int team) { return gCurrentMission ? gCurrentMission->RespawnOdf(team) : "player"; }

// A world index outside 0 to 2 names no world: the switch is refused, and
// neither the world table nor the current mission changes.
void WorldSwitched(int world) {
  if (world < 0 || world >= kWorlds) return;
  if (gWorldIndex >= 0 && gWorldIndex < kWorlds) gWorldMissions[gWorldIndex] = gCurrentMission;
  gCurrentMission = gWorldMissions[world];
  gWorldIndex = world;
  if (EnsureMission()) gCurrentMission->WorldSwitched(world);
}

void Hook16(int value) {
  if (gCurrentMission) gCurrentMission->Hook16(value);
}

void Hook17(int value) {
  if (gCurrentMission) gCurrentMission->Hook17(value);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) MissionExports* GetMisnAPI(HostServices* host) {
  BindHostServices(host);
  std::memset(&gExports, 0, sizeof gExports);
  gWorldIndex = 0;
  gExports.services = &Host();
  gExports.signature1 = kInterfaceSignature1;
  gExports.signature2 = kInterfaceSignature2;
  gExports.Start = Start;
  gExports.SaveState = SaveState;
  gExports.LoadState = LoadState;
  gExports.AfterLoad = AfterLoad;
  gExports.ObjectAdded = ObjectAdded;
  gExports.ObjectRemoved = ObjectRemoved;
  gExports.Update = Update;
  gExports.Finish = Finish;
  gExports.PlayerJoined = PlayerJoined;
  gExports.Hook10 = Hook10;
  gExports.OwnLoss = OwnLoss;
  gExports.KillNotice = KillNotice;
  gExports.PersonKillNotice = PersonKillNotice;
  gExports.RespawnOdf = RespawnOdf;
  gExports.WorldSwitched = WorldSwitched;
  gExports.Hook16 = Hook16;
  gExports.Hook17 = Hook17;
  return &gExports;
}
