// Every step that counts game time in frames, played at a tick rate of 0 and
// of -5 (a host that reports no rate, a damaged saved game): none acts every
// frame. Each acts as its rule reads at that rate or, where that reading has
// no sense, as no frames are counted at all: a span is over at once, a period
// never comes round, an amount per second moves nothing per frame. Each row
// is played at a positive rate as well, which shows what it watches acting.
// The engine, the deathmatch and the camera moves run in this process over a
// stand-in world; the missions are played as modules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CameraMoves.h"
#include "Deathmatch.h"
#include "Game.h"
#include "HostLink.h"
#include "KOR08Slots.h"
#include "MissionHarness.h"
#include "RulesEngine.h"
#include "TeamPlans.h"
#include "World.h"
#include "deathmatch/DeathmatchFixture.h"
#include "engine/EngineFixture.h"

using namespace mission_harness;

namespace {

// The frames of the world in which a step acted.
using Acts = std::vector<int>;

Acts Every(int first, int step, int last) {
  Acts out;
  for (int f = first; f <= last; f += step) out.push_back(f);
  return out;
}

std::string DataDir(const std::string& folder) { return std::string(QX_DATA_DIR) + "/" + folder; }

// A stand-in world installed for the scripting functions, with the product's
// files, at the given tick rate (one of 0 or below reaches the plug-in as it
// is, while the world's clock runs at 10 frames a second).
class Stage {
 public:
  explicit Stage(int tickRate) {
    const HostServices services = qxs::MakeHostServices();
    BindHostServices(&services);
    world.SetTimeWord(&Host().gameTime);
    qxs::Install(&world);
    EXPECT_TRUE(world.LoadSharedData(DataDir("common")));
    world.tickRate = tickRate;
  }
  virtual ~Stage() {
    world.SetTimeWord(nullptr);
    qxs::Install(nullptr);
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  void Odf(const std::string& name, const std::string& text) { world.Files().Add(name + ".odf", text); }
  Handle Build(const std::string& odf, int team, float x = 0.0f, float z = 0.0f, float y = 0.0f) {
    Matrix m;
    m.posit = Vector{x, y, z};
    return world.Build(odf, team, m);
  }
  int Built(const std::string& odf) const { return world.log.Count("BuildObject", odf); }
  bool Standing(const std::string& odf) const {
    for (Handle h : world.Handles()) {
      if (world.Find(h)->odf == odf) return true;
    }
    return false;
  }
  void Frame() {
    world.AdvanceClock();
    Update();
    world.AfterFrame();
  }
  // Plays `frames` frames, `before` ahead of each; a frame after which
  // `count` has risen is one the step acted in.
  Acts Play(int frames, const std::function<int()>& count, const std::function<void()>& before = {}) {
    Acts acts;
    int last = count();
    for (int k = 0; k < frames; ++k) {
      if (before) before();
      Frame();
      const int now = count();
      if (now > last) acts.push_back(world.Frame());
      last = now;
    }
    return acts;
  }

  qxs::World world;

 private:
  virtual void Update() {}
};

// A rules engine hearing of the world's objects as through a mission.
class EngineStage : public Stage {
 public:
  explicit EngineStage(int tickRate) : Stage(tickRate) {
    engine->tickRate = tickRate;
    plugin_.engine = engine.get();
    world.Attach(&plugin_);
  }
  std::unique_ptr<RulesEngine> engine = std::make_unique<RulesEngine>();

 private:
  void Update() override { engine->Update(); }
  EnginePlugin plugin_;
};

// A deathmatch on a sample map, made on the host's fresh-load path by Make.
class DeathmatchStage : public Stage, public DeathmatchEvents {
 public:
  explicit DeathmatchStage(int tickRate, const std::string& map = "deathmatch") : Stage(tickRate), tickRate_(tickRate) {
    world.Attach(this);
    EXPECT_TRUE(world.LoadMapFolder(DataDir(map)));
    world.tickRate = tickRate;
  }

  void Ivar(int k, int value) { world.sessionInts["network.session.ivar" + std::to_string(k)] = value; }
  void Svar(int k, const std::string& value) {
    world.sessionStrings["network.session.svar" + std::to_string(k)] = value;
  }
  Deathmatch& Make() {
    dm = std::make_unique<Deathmatch>();
    dm->LoadState(true);
    EXPECT_EQ(dm->TickRate(), tickRate_);
    return *dm;
  }
  void Join(int team, const std::string& name) {
    world.JoinPlayer(team, team, name);
    dm->PlayerJoined(team, team, true);
  }
  int MessagesWith(const std::string& text) const {
    int n = 0;
    for (const auto& line : world.messageBox) n += line.first.find(text) != std::string::npos;
    return n;
  }

 private:
  void Update() override { dm->Update(); }
  int tickRate_;
};

// A deathmatch set up by `session`, played `frames` frames: the frames in
// which it made `call` (with `arg` as its first argument, when one is given).
Acts DeathmatchCalls(int rate, const std::function<void(DeathmatchStage&)>& session, int frames,
                     const std::string& call, const std::string& arg = {}) {
  DeathmatchStage s(rate);
  session(s);
  s.Make();
  return s.Play(frames, [&] { return s.world.log.Count(call, arg); });
}

const char* const kCraft = "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 1000\n";

// ---- the engine ----

// Every fury unit rolls once a minute; each roll here turns its unit, and a
// new unit stands ready for the next.
Acts FuryRolls(int rate) {
  EngineStage s(rate);
  s.Odf("hvfury", "[GameObjectClass]\nclassLabel = wingman\nQXRClasslabel = fury\n");
  for (int k = 0; k < 4; ++k) s.world.QueueRandom(0.05f);
  return s.Play(
      130, [&] { return s.Built("hvsav"); },
      [&] {
        if (!s.Standing("hvfury")) s.Build("hvfury", 2);
      });
}

// An AI plan's pilots come every `pilotDelay` seconds.
Acts PilotTrickle(int rate) {
  EngineStage s(rate);
  s.Frame();
  s.engine->Int(layout::kPilotAmount, 4) = 1;
  s.engine->Int(layout::kPilotDelay, 4) = 15;
  return s.Play(50, [&] { return s.engine->currentPilots(4); });
}

// A portal shows its unit name for two seconds and its channel for one.
Acts PortalNameAndChannel(int rate) {
  EngineStage s(rate);
  s.Odf("abport",
        "[GameObjectClass]\nclassLabel = teleportal\nQXRClasslabel = portal\nmaxAmmo = 100\nunitName = Gate\n"
        "[TeleportalClass]\nTeleporterChannel = 7\n");
  s.Build("abport", 1);
  return s.Play(12, [&] { return s.world.log.Count("SetObjectiveName"); });
}

// An enemy drives into a command post's sensor range every other frame; the
// post warns of a rise at most once in its pause.
Acts CommandPostWarnings(int rate) {
  EngineStage s(rate);
  s.Odf("abhqcp",
        "[GameObjectClass]\nQXRClasslabel = hqcp\ntapOdf1 = abhqtap\ntapOdf2 = QXRcommandtap\n"
        "[HQCPClass]\nWarningSound = alarm.wav\n");
  s.Odf("abhqtap", "[GameObjectClass]\nclassLabel = tap\n");
  s.Odf("QXRcommandtap", "[GameObjectClass]\nclassLabel = motionsensor\n");
  s.Odf("motionsensor", "[MotionSensorClass]\nrangeScan = 100\n");
  s.Odf("avtank", kCraft);
  s.world.Files().Add("alarm.wav", "RIFF");
  s.Frame();
  s.Build("abhqcp", 1);
  const Handle tank = s.Build("avtank", 2, 1000.0f);
  return s.Play(
      40, [&] { return s.world.log.Count("AudioMessage", "alarm.wav"); },
      [&] { s.world.Find(tank)->where.posit.x = s.world.Frame() % 2 ? 50.0f : 1000.0f; });
}

// A roaming unit that reached its goal waits until the update count is a
// multiple of its wait (300 seconds); it is kept from taking another goal, so
// that only the wait is watched.
Acts RoamerWaitEnds(int rate) {
  using namespace layout;
  EngineStage s(rate);
  s.Odf("svturr", "[GameObjectClass]\nclassLabel = turrettank\n");
  s.Frame();
  const Handle unit = s.Build("svturr", 1);
  AddRoamer(*s.engine, unit, 15.0f);
  RulesEngine& e = *s.engine;
  e.Bool(kRoamerMoving, 1, 0) = true;
  e.Hnd(kRoamerGoal, 1, 0) = s.Build("QXRDummytap", 0, 3.0f);
  e.Float(kRoamerGoalRadius, 1, 0) = 10.0f;
  s.Frame();
  EXPECT_TRUE(e.Bool(kRoamerWaiting, 1, 0)) << "arrived";
  e.Bool(kRoamerRoams, 1, 0) = false;
  int ends = 0;
  bool waiting = true;
  return s.Play(320, [&] {
    const bool now = e.Bool(kRoamerWaiting, 1, 0);
    ends += waiting && !now;
    waiting = now;
    return ends;
  });
}

// An APC emptied at its barracks is held there for its reload time (5 s).
Acts ApcReloads(int rate) {
  EngineStage s(rate);
  s.Odf("avapc", "[GameObjectClass]\nclassLabel = apc\nQXRClasslabel = apc\n[APCClass]\nreloadTime = 5\n");
  s.Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\n");
  s.Frame();
  s.Build("abbarr", 2);
  const Handle apc = s.Build("avapc", 2, 30.0f);
  s.world.Find(apc)->maxLocalAmmo[0] = s.world.Find(apc)->localAmmo[0] = 6.0f;
  s.Frame();
  s.world.Find(apc)->localAmmo[0] = 0.0f;  // its soldiers are out
  return s.Play(20, [&] { return s.world.log.Count("AddLocalAmmo"); });
}

// A launch pad with a minute between transports, for a team short of pilots
// (its clock runs) or one with all its pilots (its clock stays at 0).
Acts LaunchPadTransports(int rate, int pilots) {
  EngineStage s(rate);
  s.Odf("abpad",
        "[GameObjectClass]\nQXRClasslabel = lpad\ntapOdf1 = abpadtap\n"
        "[LaunchPadClass]\nTransportInterval = 60\nPilotAmount = 4\n");
  s.Odf("abpadtap", "[GameObjectClass]\nclassLabel = tap\n");
  s.Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\nscrapCapacity = 100\n");
  s.Odf("avtrans_lnto", "[GameObjectClass]\nmaxHealth = 1000\n");
  s.Frame();
  s.engine->maxPilots(2) = 10;
  s.engine->currentPilots(2) = pilots;
  s.Build("abbarr", 2);
  s.Build("abpad", 2, 100.0f, 200.0f);
  return s.Play(130, [&] { return s.Built("avtrans_lnto"); });
}
Acts PadForATeamShortOfPilots(int rate) { return LaunchPadTransports(rate, 3); }
Acts PadForATeamWithItsPilots(int rate) { return LaunchPadTransports(rate, 10); }

// A tank switched by one exact hit of a switch ordnance goes home after its
// switch time (10 s).
Acts SwitchedTankGoesHome(int rate) {
  EngineStage s(rate);
  s.Odf("avtank", kCraft);
  s.Odf("svswit", std::string(kCraft) + "weaponName1 = gswitch\n");
  s.Odf("gswitch", "[WeaponClass]\nordName = switchshell\n");
  s.Odf("switchshell", "[OrdnanceClass]\nQXRClasslabel = SwitchBolt\ndamageValue(N) = 50\n");
  s.Frame();
  const Handle tank = s.Build("avtank", 2);
  const Handle shooter = s.Build("svswit", 1);
  s.Frame();
  s.world.Damage(tank, 50, shooter);
  int homecomings = 0;
  int team = 2;
  return s.Play(20, [&] {
    const int now = s.world.Find(tank)->team;
    homecomings += team != 2 && now == 2;
    team = now;
    return homecomings;
  });
}

// Lava hurts by the second, in equal parts of each frame.
Acts LavaDamage(int rate) {
  using namespace layout;
  EngineStage s(rate);
  s.Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 100000\n");
  s.Frame();
  s.engine->lavaOutlines[0] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  s.engine->Int(kLavaFieldCount) = 1;
  s.engine->Int(kLavaDamage) = 250;
  s.engine->Int(kLavaHeight) = 15;
  s.Build("avtank", 2, 5.0f, 5.0f, 1.0f);
  return s.Play(10, [&] { return s.world.log.Count("DamageF"); });
}

// A recycler asked to pack up becomes its vehicle once its undeploy time
// (8 s) has run.
Acts Undeploy(int rate) {
  EngineStage s(rate);
  s.Odf("abrecy", "[GameObjectClass]\nclassLabel = recycler\nQXRClasslabel = recycler\n");
  s.Odf("avrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\n[DeployableClass]\ntimeUndeploy = 8\n");
  s.Odf("QXRundep1", "[GameObjectClass]\n");
  s.Frame();
  s.Build("abrecy", 2);
  s.Build("QXRundep1", 2);
  return s.Play(15, [&] { return s.Built("avrecy"); });
}

// ---- the deathmatch ----

// A loot game's pad gets a lander after a minute without one.
Acts LootLanders(int rate) {
  auto loot = [](DeathmatchStage& s) {
    s.Ivar(7, Deathmatch::kTypeLoot);
    s.Ivar(64, 1);
  };
  return DeathmatchCalls(rate, loot, 130, "BuildObject", "avtrans_lnto");
}

// A player killed within 5 s of his spawn is a spawn kill; here he is killed
// every third frame, each time soon after his respawn.
Acts SpawnKills(int rate) {
  DeathmatchStage s(rate);
  s.Ivar(13, 5);
  s.Make();
  s.Frame();
  s.Join(2, "Rival");
  return s.Play(
      12, [&] { return s.MessagesWith("Spawn kill by"); },
      [&] {
        if (s.world.Frame() % 3 == 2) s.world.Kill(s.world.Player(2), s.world.Player(1));
      });
}

// The hill moves at the start and every period (1 minute).
Acts HillMoves(int rate) {
  DeathmatchStage s(rate);
  s.Ivar(7, Deathmatch::kTypeKingOfTheHill);
  s.Ivar(54, 1);
  s.Make();
  return s.Play(130, [&] {
    return s.dm->Hnd(Deathmatch::kHill) ? s.world.log.Count("SetPosition", std::to_string(s.dm->Hnd(Deathmatch::kHill)))
                                        : 0;
  });
}

// A time limit of a minute ends the game.
Acts TimeLimit(int rate) {
  return DeathmatchCalls(
      rate, [](DeathmatchStage& s) { s.Ivar(1, 1); }, 130, "NoteGameoverByTimelimit");
}

// Without a time limit the timer box shows the mission time once a second.
Acts MissionTimeShown(int rate) {
  return DeathmatchCalls(
      rate, [](DeathmatchStage& s) { s.Ivar(1, 0); }, 24, "SetTimerBox");
}

// The race's next checkpoint is shown afresh after a spawn and once a second.
Acts RaceCheckpointsShown(int rate) {
  DeathmatchStage s(rate, "race");
  s.Make();
  return s.Play(20, [&] { return s.world.log.Count("SetObjectiveOff"); });
}

// Another player's rabbit scores every 5 s and is shown every second.
Acts RabbitStep(int rate, const std::function<int(DeathmatchStage&)>& count) {
  DeathmatchStage s(rate);
  s.Ivar(23, 1);
  s.Make();
  s.Frame();
  s.Join(3, "Hare");
  s.dm->MakeRabbit(s.world.Player(3));
  return s.Play(30, [&] { return count(s); });
}
Acts RabbitScores(int rate) {
  return RabbitStep(rate, [](DeathmatchStage& s) { return s.world.log.Count("AddScore"); });
}
Acts RabbitShown(int rate) {
  return RabbitStep(rate, [](DeathmatchStage& s) { return s.world.log.Count("SetObjectiveName"); });
}

// A computer player's taunt after each kill, every fourth frame, shows at
// most once in 20 s.
Acts TauntsShown(int rate) {
  DeathmatchStage s(rate);
  s.Make();
  s.Frame();
  return s.Play(
      60, [&] { return s.MessagesWith(" : "); },
      [&] {
        if (s.world.Frame() % 4 == 3) Taunt(3, 11);
      });
}

// Two roaming units come, one every 4 s.
Acts RoamingUnitsBuilt(int rate) {
  auto roamers = [](DeathmatchStage& s) {
    s.Ivar(27, 2);
    s.Svar(12, "svtank");
  };
  return DeathmatchCalls(rate, roamers, 50, "BuildObject", "svtank");
}

// With lives in use and none left to anyone, the game ends, but not in its
// first 5 s.
Acts EveryoneOutOfLives(int rate) {
  DeathmatchStage s(rate);
  s.Ivar(60, 1);
  s.Make();
  s.Frame();
  s.dm->Int(Deathmatch::kLivesLeft + 1) = 0;
  return s.Play(60, [&] { return s.world.log.Count("NoteGameoverWithCustomMessage"); });
}

// ---- the camera moves of the missions' cut-scenes ----

// A height that moves 150 a second, one step a frame.
Acts CameraRamp(int rate) {
  Acts acts;
  int height = 800;
  for (int f = 1; f <= 5; ++f) {
    const int before = height;
    RampPerSecond(height, 150, rate);
    if (height != before) acts.push_back(f);
  }
  return acts;
}

// A glide or an orbit, one step a frame: a frame whose step moved the camera
// shows it at a new offset.
Acts CameraSteps(int rate, const std::function<void(Handle)>& step) {
  Stage s(rate);
  s.Odf("avtank", kCraft);
  const Handle object = s.Build("avtank", 1);
  EXPECT_NE(object, 0);
  CameraMoves() = CameraStepState{};
  CameraMoves().rate = rate;  // as the host writes it for a glide
  CameraReady();
  step(object);  // the first steps show the start and the move's first place
  step(object);
  return s.Play(
      5, [&] { return s.world.log.Count("CameraObject"); }, [&] { step(object); });
}
Acts GlideSteps(int rate) {
  return CameraSteps(rate, [](Handle object) {
    GlideCameraStep(Vector{0, 10, -30}, object, object, Vector{0, 10, -10}, 100.0f);
  });
}
Acts OrbitSteps(int rate) {
  return CameraSteps(rate, [](Handle object) { OrbitCameraStep(object, 0, 0, 100, object, 10, 0, 0); });
}

// ---- the missions ----

// MissionSetup's preparation for a map whose tickrate line gives this rate.
std::function<void(qxs::World&)> AtTickRate(int rate) {
  return [rate](qxs::World& w) { w.tickRate = rate; };
}

// KOR08: once the defector is gone, a listed tank may go over to the enemy
// once a minute (every draw here says it does).
Acts Kor08Conversions(int rate) {
  MissionRun run(MissionSetup{Deliverable("KOR08Editor"), SampleMap("kor08"), AtTickRate(rate)});
  EXPECT_TRUE(run.Ready()) << run.Error();
  if (!run.Ready()) return {};
  run.Frames(2);
  for (const char* line : {"deploy odf bvmuf", "deploy odf bvrecy8", "build savtnk 1 at 0 -300"}) {
    EXPECT_TRUE(run.Apply(line)) << line;
  }
  run.Frame();
  for (const char* line : {"kill odf abtowe", "kill odf abtowe", "scrap 2 0"}) EXPECT_TRUE(run.Apply(line)) << line;
  EXPECT_TRUE(run.RunUntilCalled("BuildObject", "svtank", 700)) << "the flight phase";
  run.Kill(run.Peek().HandleAt(kor08::kDefector));
  EXPECT_TRUE(run.Apply("random 0 0 0 0 0 0 0 0"));
  Acts acts;
  for (int k = 0; k < 610; ++k) {
    const int before = run.log().Count("BuildObject", "hvsav");
    run.Frame();
    if (run.log().Count("BuildObject", "hvsav") > before) acts.push_back(run.world().Frame());
  }
  return acts;
}

// ORLA16: once the last tower falls, the minefield goes off a mine at a
// time, every tenth of the tick rate in frames (a mine a frame below 10).
Acts Orla16Mines(int rate) {
  MissionRun run(MissionSetup{Deliverable("ORLA16"), SampleMap("orla16"), AtTickRate(rate)});
  EXPECT_TRUE(run.Ready()) << run.Error();
  if (!run.Ready()) return {};
  run.Frames(5);
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(run.Apply("kill odf hbgpow by player"));
  auto mines = [&run] {
    int n = 0;
    for (const qxs::Event* e : run.log().All("Damage")) n += e->Arg(1) == "10000";
    return n;
  };
  Acts acts;
  for (int k = 0; k < 160; ++k) {
    const int before = mines();
    run.Frame();
    if (mines() > before) acts.push_back(run.world().Frame());
  }
  return acts;
}

struct Row {
  const char* kind;
  std::function<Acts(int)> play;
  int positiveRate;
  Acts atPositiveRate;
  Acts withoutARate;  // at 0 and at -5 alike
};

}  // namespace

TEST(TickRateTest, EveryTimedStepAtATickRateOfZeroOrBelow) {
  const Row rows[] = {
      // the engine
      {"fury roll", FuryRolls, 1, {60, 120}, {}},
      {"pilot trickle", PilotTrickle, 1, {15, 30, 45}, {}},
      {"portal's name and channel", PortalNameAndChannel, 1, {1, 3, 4, 6, 7, 9, 10, 12}, {}},
      // A pause of no frames is over at once: every rise of the count warns.
      {"command post's warning pause", CommandPostWarnings, 1, {2, 12, 22, 32}, Every(2, 2, 40)},
      // A wait that never comes round: the unit stays where it waits.
      {"roamer's wait", RoamerWaitEnds, 1, {300}, {}},
      // A reload of no frames: the APC is full in the frame after its counter starts.
      {"APC reload", ApcReloads, 1, {8}, {4}},
      {"launch pad, team short of pilots", PadForATeamShortOfPilots, 1, {61}, {}},
      // An interval of no frames: a transport in the one frame whose clock is still 0.
      {"launch pad, team with its pilots", PadForATeamWithItsPilots, 1, {}, {2}},
      {"team switcher's time away", SwitchedTankGoesHome, 1, {13}, {4}},
      {"lava damage", LavaDamage, 1, Every(2, 1, 11), {}},
      {"undeploy time", Undeploy, 1, {10}, {2}},
      // the deathmatch
      {"loot lander's clock", LootLanders, 1, {60}, {}},
      {"spawn-kill window", SpawnKills, 1, {3, 6, 9, 12}, {}},
      {"hill move period", HillMoves, 1, {1, 61, 121}, {1}},
      {"time limit", TimeLimit, 1, {60}, {}},
      {"mission time shown", MissionTimeShown, 2, Every(2, 2, 24), {}},
      // Shown afresh only when the set-up's spawn asks for it.
      {"race checkpoints shown", RaceCheckpointsShown, 5, {1, 6, 11, 16}, {1}},
      {"rabbit's score", RabbitScores, 2, {11, 21, 31}, {}},
      {"rabbit shown", RabbitShown, 2, Every(3, 2, 31), {}},
      // A throttle of no frames lets every kill's taunt through.
      {"taunt throttle", TauntsShown, 1, {24, 44}, Every(4, 4, 60)},
      {"roaming units", RoamingUnitsBuilt, 1, {4, 8}, {}},
      // No first 5 s to wait for: the game ends at the first check.
      {"everyone out of lives", EveryoneOutOfLives, 1, {7}, {2}},
      // the camera moves
      {"camera ramp", CameraRamp, 10, Every(1, 1, 5), {}},
      {"glide", GlideSteps, 10, Every(1, 1, 5), {}},
      {"orbit", OrbitSteps, 10, Every(1, 1, 5), {}},
      // the missions
      {"KOR08's once a minute", Kor08Conversions, 1, {120}, {}},
      // Below 10 frames a second the period would be 0: a mine a frame, the 64 of them.
      {"ORLA16's detonation period", Orla16Mines, 20, Every(6, 2, 132), Every(6, 1, 69)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(row.play(row.positiveRate), row.atPositiveRate) << "at tick rate " << row.positiveRate;
    for (int rate : {0, -5}) EXPECT_EQ(row.play(rate), row.withoutARate) << "at tick rate " << rate;
  }
}
