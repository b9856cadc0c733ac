// APC reload: the way back to the nearest friendly barracks, the reload time
// at it, the waits for a barracks or a pilot, and the lists following
// captured APCs and barracks.
#include <string>

#include "EngineFixture.h"
#include "FeatureLists.h"

using namespace layout;

namespace {

// A full load; FramesToRefill counts a refill only when the APC holds exactly this many.
constexpr float kSoldiers = 6.0f;

// Each case builds its own barracks and APCs, runs frames and reads the engine's per-team APC list
// fields by the APC's place in that list.
class ApcReloadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    // avapc reloads in 5 and names an empty message, avapc2 reloads in 2 with no message, and
    // avapc4 reloads in 4.
    const std::string apc = "[GameObjectClass]\nclassLabel = apc\nQXRClasslabel = apc\n";
    Odf("avapc", apc + "[APCClass]\nreloadTime = 5\n[CraftClass]\ndeployedMsg = apcempty.wav\n");
    Odf("avapc2", apc + "[APCClass]\nreloadTime = 2\n");
    Odf("avapc4", apc + "[APCClass]\nreloadTime = 4\n");
    // The barracks owns a tap built from abbtap, which the capture test follows to its new team.
    Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\ntapOdf1 = abbtap\n");
    Odf("abbtap", "[GameObjectClass]\nclassLabel = tap\n");
    Frame();
  }

  // An APC with a full load of soldiers.
  Handle Apc(int team, float x, const char* odf = "avapc") {
    Handle h = Build(odf, team, At(x, 0));
    // Maximum and current load are both set, so the APC starts full and is not sent back at once.
    world.Find(h)->maxLocalAmmo[0] = kSoldiers;
    world.Find(h)->localAmmo[0] = kSoldiers;
    return h;
  }
  // A zero load is what makes an APC head for a barracks.
  void Empty(Handle apc) { world.Find(apc)->localAmmo[0] = 0.0f; }
  float Soldiers(Handle apc) const { return world.Find(apc)->localAmmo[0]; }
  void MoveTo(Handle h, float x) { world.Find(h)->where.posit = Vector{x, 0, 0}; }
  Handle Barracks(int team, float x) { return Build("abbarr", team, At(x, 0)); }
  void Ally(int a, int b) { world.teams[a].allied[b] = world.teams[b].allied[a] = true; }
  // Orders given to the APC whose argument k (target 1, priority 2) is this.
  int Orders(const char* call, Handle apc, size_t k, const std::string& value) const {
    int count = 0;
    for (const qxs::Event* e : world.log.All(call, std::to_string(apc))) count += e->Arg(k) == value;
    return count;
  }
  int Stops(Handle apc, int how) const { return Orders("Stop", apc, 2, std::to_string(how)); }
  int GotoCount(Handle apc, Handle target) const { return Orders("Goto", apc, 1, std::to_string(target)); }
  // The APC's place in its team's list, -1 when it is not listed.
  int EntryOf(int team, Handle apc) {
    TeamList apcs = ApcList(*engine);
    for (int n = 0; n < apcs.Count(team); ++n) {
      if (apcs.Entry(team, n) == apc) return n;
    }
    return -1;
  }
  // Frames until the APC is full again, up to a limit.
  int FramesToRefill(Handle apc, int limit = 200) {
    // Returns the number of frames run, counting the one on which the APC became full, or -1 if it
    // is not full within the limit.
    for (int k = 1; k <= limit; ++k) {
      Frame();
      if (Soldiers(apc) == kSoldiers) return k;
    }
    return -1;
  }
};

}  // namespace

TEST_F(ApcReloadTest, AnEmptyApcDrivesToItsBarracksAndIsRefilledAfterItsReloadTime) {
  // Tick rate 10, reload time 5: the counter starts at 1 on arrival and the
  // APC is full on the frame it reaches 51. A player's APC that leaves the
  // barracks for a while pauses its counter; a computer's counts on.
  struct Case {
    bool player;
    int framesAway;
    int refillAfter;  // frames after the frame of arrival
  } cases[] = {{false, 0, 50}, {false, 15, 50}, {true, 0, 50}, {true, 15, 65}};
  for (const Case& c : cases) {
    world.log.Clear();
    Handle barracks = Barracks(2, 0);
    Handle apc = Apc(2, 300);
    if (c.player) world.SetPlayer(2, apc);
    Frame();
    Empty(apc);
    Frame();
    // A player's APC gets no Goto and must be driven to the barracks by hand.
    EXPECT_EQ(GotoCount(apc, barracks), c.player ? 0 : 1) << "only a computer APC is sent";
    EXPECT_EQ(world.Find(apc)->independence, 0);
    Frames(5);
    EXPECT_EQ(Soldiers(apc), 0.0f) << "no reload away from the barracks";
    // At 30 from the barracks at 0, the APC counts as arrived.
    MoveTo(apc, 30);
    Frame();  // arrival: the counter becomes 1
    const int n = EntryOf(2, apc);
    EXPECT_EQ(engine->Float(kApcReloadCounter, 2, n), 1.0f);
    Frames(10);
    MoveTo(apc, 300);
    Frames(c.framesAway);
    MoveTo(apc, 30);
    const int refill = FramesToRefill(apc);
    // Player, away 15: 10 + 15 + 40 = 65, so the counter paused while he was away. Computer, away
    // 15: 10 + 15 + 25 = 50, so its counter kept running.
    EXPECT_EQ(10 + c.framesAway + refill, c.refillAfter) << "player " << c.player << ", away " << c.framesAway;
    // Stop with 0 releases the APC once; Stop with 1 holds it while it reloads.
    EXPECT_EQ(Stops(apc, 0), 1) << "released once full";
    EXPECT_GT(Stops(apc, 1), 0) << "held while reloading";
    EXPECT_FALSE(engine->Bool(kApcReturning, 2, n));
    EXPECT_EQ(engine->Float(kApcReloadCounter, 2, n), 0.0f);
    Frames(3);
    EXPECT_EQ(world.log.Count("Goto", std::to_string(apc)), c.player ? 0 : 1) << "a full APC stays put";
    // Cases share one world, so the APC, the barracks and the player are removed before the next
    // case.
    world.Remove(apc);
    world.Remove(barracks);
    world.SetPlayer(2, 0);
  }
}

TEST_F(ApcReloadTest, TheApcTakesTheNearestBarracksOfItsOwnOrAnAlliedTeam) {
  struct Case {
    const char* what;
    bool allied;
    int nearTeam;
    bool takesNear;
  } cases[] = {
      {"allied team nearer", true, 4, true},
      {"team not allied", false, 4, false},
      {"own second barracks nearer", false, 3, true},
  };
  for (const Case& c : cases) {
    world.log.Clear();
    if (c.allied) Ally(3, 4);
    // The APC at 100 is 50 from the near barracks at 150 and 800 from the far one at 900.
    Handle far = Barracks(3, 900);
    Handle near = Barracks(c.nearTeam, 150);
    Handle apc = Apc(3, 100);
    Frame();
    Empty(apc);
    Frame();
    Handle expected = c.takesNear ? near : far;
    EXPECT_EQ(engine->Hnd(kApcTarget, 3, EntryOf(3, apc)), expected) << c.what;
    EXPECT_EQ(GotoCount(apc, expected), 1) << c.what;
    for (Handle h : {far, near, apc}) world.Remove(h);
    // The alliance is undone so that the next case starts with teams 3 and 4 apart.
    world.teams[3].allied[4] = world.teams[4].allied[3] = false;
  }
}

TEST_F(ApcReloadTest, APlayersApcSwitchesToABarracksItComesNearer) {
  Handle first = Barracks(2, 200);
  Handle second = Barracks(2, -400);
  Handle apc = Apc(2, 100);
  world.SetPlayer(2, apc);
  Frame();
  Empty(apc);
  Frame();
  const int n = EntryOf(2, apc);
  EXPECT_EQ(engine->Hnd(kApcTarget, 2, n), first);
  // At -380 the APC is 20 from the second barracks and 580 from the first, so it switches and
  // starts reloading at once.
  MoveTo(apc, -380);
  Frame();
  EXPECT_EQ(engine->Hnd(kApcTarget, 2, n), second);
  EXPECT_EQ(engine->Float(kApcReloadCounter, 2, n), 1.0f) << "reloading at the new one";
}

TEST_F(ApcReloadTest, AnEmptyApcAnnouncesItselfOncePerReloadToItsOwnPlayer) {
  struct Case {
    const char* odf;
    int team;
    int messages;
    const char* file;
  } cases[] = {{"avapc", 1, 1, "apcempty.wav"}, {"avapc", 2, 0, ""}, {"avapc2", 1, 1, ""}};
  for (const Case& c : cases) {
    world.log.Clear();
    Handle barracks = Barracks(c.team, 0);
    Handle apc = Apc(c.team, 500, c.odf);
    Frame();
    Empty(apc);
    // Five frames while empty still give one message, not one per frame.
    Frames(5);
    EXPECT_EQ(world.log.Count("AudioMessage"), c.messages) << c.odf << " team " << c.team;
    if (c.messages) {
      EXPECT_EQ(world.log.All("AudioMessage")[0]->Arg(0), c.file) << "a missing message is played empty";
    }
    world.Remove(apc);
    world.Remove(barracks);
  }
}

TEST_F(ApcReloadTest, AnApcWithoutRoomForSoldiersIsNeverSent) {
  Barracks(2, 0);
  Handle apc = Apc(2, 300);
  // With no room for soldiers, the skip flag is set; the last check shows it still set after room
  // comes back.
  world.Find(apc)->maxLocalAmmo[0] = 0.0f;
  world.Find(apc)->localAmmo[0] = 0.0f;
  Frames(3);
  world.Find(apc)->maxLocalAmmo[0] = kSoldiers;
  Frames(3);
  EXPECT_EQ(world.log.Count("Goto", std::to_string(apc)), 0);
  EXPECT_EQ(world.log.Count("AudioMessage"), 0);
  EXPECT_TRUE(engine->Bool(kApcSkip, 2, EntryOf(2, apc)));
}

TEST_F(ApcReloadTest, WithoutBarracksTheApcStopsAndWaitsUntilOneStands) {
  Handle apc = Apc(2, 300);
  Frame();
  Empty(apc);
  Frames(5);
  const int n = EntryOf(2, apc);
  // With no barracks, the APC gets one Stop with 2 and waits instead of being sent.
  EXPECT_EQ(Stops(apc, 2), 1);
  EXPECT_TRUE(engine->Bool(kApcNoBarracks, 2, n));
  EXPECT_EQ(world.log.Count("Goto", std::to_string(apc)), 0);
  Handle enemy = Barracks(5, 0);
  Frames(3);
  EXPECT_TRUE(engine->Bool(kApcNoBarracks, 2, n)) << "an enemy's barracks is no help";
  Handle barracks = Barracks(2, 0);
  Frame();
  // The flag clears on the frame a friendly barracks stands, but the Goto comes only on the next
  // frame.
  EXPECT_FALSE(engine->Bool(kApcNoBarracks, 2, n));
  EXPECT_EQ(GotoCount(apc, barracks), 0) << "the search waits for the next frame";
  Frame();
  EXPECT_EQ(GotoCount(apc, barracks), 1);
  EXPECT_EQ(GotoCount(apc, enemy), 0);
}

TEST_F(ApcReloadTest, AnApcWhosePilotLeftIsSetAsideUntilThePilotIsBack) {
  Handle barracks = Barracks(2, 0);
  Handle apc = Apc(2, 300);
  Frame();
  Empty(apc);
  Frame();
  const int n = EntryOf(2, apc);
  // The APC has already been sent once; losing its pilot sets it aside.
  world.SetPilotAboard(apc, false);
  Frames(3);
  EXPECT_TRUE(engine->Bool(kApcSkip, 2, n));
  EXPECT_TRUE(engine->Bool(kApcPilotLost, 2, n));
  world.SetPilotAboard(apc, true);
  Frame();
  EXPECT_FALSE(engine->Bool(kApcPilotLost, 2, n));
  EXPECT_FALSE(engine->Bool(kApcSkip, 2, n)) << "its team still has a barracks";
  EXPECT_FALSE(engine->Bool(kApcReturning, 2, n));
  // Still a single Stop with 2 in the log, and the APC is sent again on the next frame.
  EXPECT_EQ(Stops(apc, 2), 1);
  Frame();
  EXPECT_EQ(GotoCount(apc, barracks), 2) << "sent again";
  EXPECT_EQ(world.log.Count("AudioMessage"), 0) << "team 2 has no local player; and it was announced already";
}

TEST_F(ApcReloadTest, RemovingAnApcFromTheMiddleKeepsEachOthersReloadTime) {
  Barracks(2, 0);
  Handle a = Apc(2, 300, "avapc2");
  Handle b = Apc(2, 300, "avapc");
  Handle c = Apc(2, 300, "avapc4");
  Frame();
  // b is removed from the middle of the list, so c moves into b's place.
  world.Remove(b);
  Frame();
  EXPECT_EQ(Entries(ApcList(*engine), 2), (std::vector<Handle>{a, c}));
  EXPECT_EQ(engine->Float(kApcReloadTime, 2, 0), 2.0f);
  EXPECT_EQ(engine->Float(kApcReloadTime, 2, 1), 4.0f);
  // c's reload time moves with it, and the place it left is cleared.
  EXPECT_EQ(engine->Float(kApcReloadTime, 2, 2), 0.0f) << "the freed place is cleared";
  MoveTo(c, 30);
  Empty(c);
  Frame();  // sent, and already there: the counter starts
  // Reload time 4 at tick rate 10 gives 40 frames.
  EXPECT_EQ(FramesToRefill(c), 40);
}

TEST_F(ApcReloadTest, CapturedApcsAndBarracksMoveToTheirNewTeamsWithWhatTheyCarry) {
  Handle barracks = Barracks(2, 0);
  Handle tap = world.Find(barracks)->taps[0];
  Handle apc = Apc(2, 30);
  Frame();
  Empty(apc);
  // Eleven frames after emptying: sent, arrived, and the counter at 11.
  Frames(11);  // sent, arrived, counter at 11
  world.SetTeam(barracks, 4);
  world.SetTeam(apc, 3);
  Ally(3, 4);
  Frame();
  EXPECT_EQ(Entries(BarracksList(*engine), 4), (std::vector<Handle>{barracks}));
  EXPECT_TRUE(Entries(BarracksList(*engine), 2).empty());
  EXPECT_EQ(world.Find(tap)->team, 4) << "the barracks' tap goes with it";
  EXPECT_EQ(Entries(ApcList(*engine), 3), (std::vector<Handle>{apc}));
  // The counter carries over to team 3 and counts on during the capture frame: 11 becomes 12.
  EXPECT_EQ(engine->Float(kApcReloadCounter, 3, 0), 12.0f);
  EXPECT_EQ(engine->Float(kApcReloadTime, 3, 0), 5.0f);
  EXPECT_EQ(engine->Hnd(kApcTarget, 3, 0), barracks);
  EXPECT_TRUE(engine->Bool(kApcReturning, 3, 0));
  EXPECT_TRUE(engine->Bool(kApcEmptyAnnounced, 3, 0));
  EXPECT_EQ(engine->Float(kApcReloadCounter, 2, 0), 0.0f) << "the old place is cleared";
  // Full when the counter reaches 51: 51 - 12 = 39 more frames.
  EXPECT_EQ(FramesToRefill(apc), 39);
}
