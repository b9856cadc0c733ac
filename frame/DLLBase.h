// The base class of every mission object. Operation k (1 to 17) is what
// callback k of the plug-in's MissionExports table reaches.
#pragma once

#include "HostFunctions.h"
#include "SavedCounters.h"
#include "ZeroFilled.h"

// Mission objects are allocated zero-filled: the rules engine's record they
// hold (about 1.9 MB) starts clear without a pass over it.
class DLLBase : public ZeroFilledAllocation {
 public:
  virtual ~DLLBase() = default;                                                         // 0
  virtual void Start() {}                                                               // 1
  virtual bool SaveState(bool /*skip*/) { return true; }                                // 2
  virtual bool LoadState(bool /*fresh*/) { return true; }                               // 3
  virtual bool AfterLoad(bool /*fresh*/) { return true; }                               // 4
  virtual void ObjectAdded(Handle /*h*/) {}                                             // 5
  virtual void ObjectRemoved(Handle /*h*/) {}                                           // 6
  virtual void Update() {}                                                              // 7
  virtual void Finish() {}                                                              // 8
  virtual bool PlayerJoined(int /*id*/, int /*team*/, bool /*flag*/) { return false; }  // 9
  virtual void Hook10(int /*value*/) {}                                                 // 10
  virtual int OwnLoss(Handle /*h*/) { return 0; }                                       // 11
  virtual int KillNotice(Handle victim, Handle killer);                                 // 12
  virtual int PersonKillNotice(Handle victim, Handle killer);                           // 13
  virtual const char* RespawnOdf(int /*team*/) { return "player"; }                     // 14
  virtual void WorldSwitched(int /*world*/) {}                                          // 15
  virtual void Hook16(int /*value*/) {}                                                 // 16
  virtual void Hook17(int /*value*/) {}                                                 // 17

  // What operations 12 and 13 answer when no mission overrides them (also the
  // frame's answer while there is no mission object).
  static int DefaultKillNotice(Handle victim);
  static int DefaultPersonKillNotice(Handle victim);
};

// Each plug-in's factory of its one mission class; null when the object
// cannot be created.
DLLBase* CreateMission();
