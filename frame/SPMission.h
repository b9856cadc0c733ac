// The single-player mission base class: it holds the rules engine, forwards
// the frame and object events to it, and saves and loads the engine and the
// mission's four variable blocks.
#pragma once

#include "DLLBase.h"
#include "HostLink.h"
#include "RulesEngine.h"

inline constexpr float kNever = 99999.0f;  // a mission timer that is not running

class SPMission : public DLLBase {
 public:
  SPMission();
  ~SPMission() override = default;

  bool SaveState(bool skip) override;
  bool LoadState(bool fresh) override;
  bool AfterLoad(bool fresh) override;
  void ObjectAdded(Handle h) override;
  void ObjectRemoved(Handle h) override;
  void Update() override;
  virtual void FirstFrameSetup() = 0;

  RulesEngine& Engine() { return engine; }
  const VariableBlocks& Variables() const { return variables; }

 protected:
  // The mission constructor's part: the host writes its tick rate into int 0,
  // random tracks go off, and the descriptors point at the mission's arrays,
  // all cleared.
  void BindVariables(bool* bools, int boolCount, float* floats, int floatCount, Handle* handles, int handleCount,
                     int* ints, int intCount);
  // What every mission's FirstFrameSetup does first: bool 0 set, the tick rate
  // again, the recycler ODFs preloaded, no automatic groups, and the difficulty
  // read into `difficulty`.
  void StandardFirstFrameSetup(int& difficulty);
  // Objects of every team but the player's get the difficulty plus one as skill.
  static void ApplySkill(Handle h, int difficulty);
  // Marks a handle slot that holds an audio-message id rather than an object.
  // A load keeps such a slot as saved: converting it as a handle would turn
  // the id of a message still playing into some object's handle or 0.
  void KeepAudioIdInHandle(int index);

  RulesEngine engine;
  VariableBlocks variables;

 private:
  void ClearVariables(float floatValue);
  void ConvertMissionHandles();

  static constexpr int kMaxAudioHandles = 8;
  int audioHandles[kMaxAudioHandles] = {};
  int audioHandleCount = 0;
};
