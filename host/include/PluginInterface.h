// The two tables that bind a plug-in to its host.
//
// The host hands GetMisnAPI its HostServices table; the plug-in copies it and
// returns its MissionExports table. The original tables are eighteen and
// twenty 32-bit words. Here every word is pointer-sized, so that a function
// address fits on a 64-bit build; the order and meaning of every word is kept,
// and word 0 of HostServices (gameTime) still holds a 32-bit float.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostFunctions.h"

struct HostServices {
  // Word 0: current mission time in seconds. The host keeps this word current
  // in the plug-in's copy; the plug-in only reads it.
  float gameTime;
  void (*LoseMission)(float when, const char* debriefing);  // debriefing may be null
  void (*WinMission)(float when, const char* debriefing);
  void (*Service3)();
  void (*AddTeamScrap)(int team, int amount);
  void (*SetTeamScrap)(int team, int amount);
  int (*GetTeamScrap)(int team);
  int (*GetTeamScrapCapacity)(int team);
  Handle (*GetCarrier)(Handle h);
  bool (*IsCarrying)(Handle h);
  float (*GetObjectDistance)(Handle& a, Handle& b);
  float (*GetPathPointDistance)(Handle& h, const char* path, int point);
  void (*Reserved12)();
  void (*Reserved13)();
  void (*Reserved14)();
  Handle (*FindNearestToPath)(const char* path, int which);
  Handle (*FindNearestObject)(Handle h);
  Handle (*FindNearestEnemy)(Handle h);
};

inline constexpr int kHostServicesWords = 18;
static_assert(sizeof(HostServices) == kHostServicesWords * sizeof(void*), "HostServices is eighteen words");

inline constexpr std::uintptr_t kInterfaceSignature1 = 0x4C89322D;
inline constexpr std::uintptr_t kInterfaceSignature2 = 0x7E475348;

// Callback k (operation k of the mission class) sits in word k + 2.
struct MissionExports {
  HostServices* services;  // the plug-in's own copy of the host's table
  std::uintptr_t signature1;
  std::uintptr_t signature2;
  void (*Start)();
  bool (*SaveState)(bool skip);
  bool (*LoadState)(bool fresh);
  bool (*AfterLoad)(bool fresh);
  void (*ObjectAdded)(Handle h);
  void (*ObjectRemoved)(Handle h);
  void (*Update)();
  void (*Finish)();
  bool (*PlayerJoined)(int id, int team, bool flag);
  void (*Hook10)(int value);
  int (*OwnLoss)(Handle h);
  int (*KillNotice)(Handle victim, Handle killer);
  int (*PersonKillNotice)(Handle victim, Handle killer);
  const char* (*RespawnOdf)(int team);
  void (*WorldSwitched)(int world);
  void (*Hook16)(int value);
  void (*Hook17)(int value);
};

inline constexpr int kMissionExportsWords = 20;
static_assert(sizeof(MissionExports) == kMissionExportsWords * sizeof(void*), "MissionExports is twenty words");

using GetMisnAPIFunction = MissionExports* (*)(HostServices* host);

// The one export of every plug-in.
extern "C" MissionExports* GetMisnAPI(HostServices* host);
