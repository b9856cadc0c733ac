// Objects attached to a parent ride on it: every update they take its place,
// orientation and velocity and fight its target. They keep their own team
// when the parent is captured, and leave the world with it.
#include "FeatureLists.h"
#include "RulesEngine.h"

using layout::kAttachedAttacking;
using layout::kAttachedChild;

void RulesEngine::UpdateAttachedObjects() {
  TeamList parents = AttachedParentList(*this);
  parents.Upkeep(nullptr, [this](int t, int n) {
    for (int s = 0; s < kAttachedChild.slots; ++s) {
      const Handle child = Hnd(kAttachedChild, t, s, n);
      if (IsAround(child)) RemoveObject(child);
    }
    return true;
  });
  if (parents.Empty()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < parents.Count(t); ++n) {
      const Handle parent = parents.Entry(t, n);
      Matrix where;
      GetPosition(parent, where);
      const Vector velocity = GetVelocity(parent);
      const Handle target = GetTarget(parent);
      const bool fighting = IsAround(target);
      for (int s = 0; s < kAttachedChild.slots; ++s) {
        const Handle child = Hnd(kAttachedChild, t, s, n);
        if (!IsAround(child)) continue;  // destroyed on its own: the slot stays, unused
        SetPosition(child, where);
        SetVelocity(child, velocity);
        bool& attacking = Bool(kAttachedAttacking, t, s, n);
        if (fighting) {
          Attack(child, target, 1);
          attacking = true;
        } else if (attacking) {
          SetCommand(child, CommandStopAttack, 0, 0, nullptr, 0);
          attacking = false;
        }
      }
    }
  }
}
