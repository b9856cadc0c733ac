// What the event log holds: every call that changes the world or the
// interface, with its arguments, and no query.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "host/StandInFixture.h"

namespace {

// Shared world for the event-log tests: SetUp adds a person ODF and a two-point path, then builds
// tanks on teams 1 and 2, an avrecy and an abstor on team 1, whose handles the rows name as
// targets and arguments.
class EventLogTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // Gives aspilo a GameObjectClass with classLabel person, the class the SetPilotClass row hands
    // to other.
    world.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\n");
    // The path cam, from (0,0) to (10,10), is what the rows that take a path name (BuildObject,
    // Goto, Retreat, Mine, Patrol, CameraPath) point at.
    world.AddPath("cam", {{0.0f, 0.0f}, {10.0f, 10.0f}});
    h = world.Build("avtank", 1, At(10, 20));
    other = world.Build("avtank", 2, At(30, 20));
    recycler = world.Build("avrecy", 1, At(50, 20));
    // spare is there to be taken by the RemoveObject row, whose logged arguments are its handle
    // and its ODF name abstor, so that no row has to remove h or other.
    spare = world.Build("abstor", 1, At(70, 20));
  }
  // Writes a handle as decimal text, the form the log's arguments are compared in; handle 5
  // becomes "5".
  std::string H(Handle x) const { return std::to_string(x); }

  // Zero until SetUp builds the objects; the tests read them only after SetUp has run.
  Handle h = 0, other = 0, recycler = 0, spare = 0;
  // Host services table the rows call for the team-scrap and mission-end entries; the queries test
  // uses it for its searches too.
  HostServices services = qxs::MakeHostServices();
};

// One expectation: the name the first logged event must carry, the call that should log it, and
// its arguments as text, compared position by position.
struct Row {
  const char* call;
  std::function<void()> act;
  std::vector<std::string> args;  // "*": any value (a handle or id the call gives out)
};

// Each row's call logs its first event as the row says.
void ExpectLogged(const qxs::World& world, const std::vector<Row>& rows) {
  // Rows run in order on the same world, so a row sees whatever earlier rows changed; only the
  // first event a row's call adds is checked, and later ones it may add are ignored.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    // Index where the row's first event will land; taken before the call so events logged earlier
    // do not count.
    const size_t before = world.log.Events().size();
    row.act();
    // ASSERT returns from ExpectLogged, so a call that logs nothing also stops every row after it
    // from being checked.
    ASSERT_GT(world.log.Events().size(), before) << "not logged";
    const qxs::Event& e = world.log.Events()[before];
    EXPECT_EQ(e.call, row.call);
    // Argument counts must match exactly before the loop indexes e.args; on a mismatch the whole
    // event is printed.
    ASSERT_EQ(e.args.size(), row.args.size()) << qxs::EventLog::Format(e);
    for (size_t k = 0; k < row.args.size(); ++k) {
      // "*" skips a position whose value the call gives out itself, such as the handle of a new
      // object, but that position still counts toward the size check above.
      if (row.args[k] == "*") continue;
      EXPECT_EQ(e.args[k], row.args[k]) << "argument " << k;
    }
  }
}

}  // namespace

// Each world-changing call, from building objects to the host services, must log one event named
// after the call with its arguments as text; SetVelocity(h, {4,5,6}) logs the handle and "4 5 6",
// a float 2.5 is written "2.5", while WinMission's time is written "5.000000".
TEST_F(EventLogTest, EveryCallThatChangesTheWorldIsLoggedWithItsArguments) {
  // Logged as "1 2 3": At(1, 3) supplies x 1 and z 3 and the next line sets y to 2; its facing is
  // logged as front "0 0 1" by SetPosition and as "heading 0" by BuildObject.
  Matrix moved = At(1, 3);
  moved.posit.y = 2.0f;
  // ConvertHandles gets a two-entry array, and the log keeps only its count "2", not the handles.
  Handle saved[2] = {h, 0};
  // Passed as 0 to EnableHighTPS, yet the row expects "10", so the logged argument is not the
  // value the caller passed in.
  int rate = 0;
  // clang-format off
  const std::vector<Row> rows = {
      // objects
      {"BuildObject", [] { BuildObject("avtank", 1, "cam"); }, {"avtank", "1", "path cam", "*"}},
      {"BuildObject", [] { BuildObject("avtank", 1, Vector{1, 2, 3}); }, {"avtank", "1", "1 2 3", "*"}},
      {"BuildObject", [&] { BuildObject("avtank", 1, moved); }, {"avtank", "1", "1 2 3", "*", "heading 0"}},
      {"BuildEmptyCraftNear", [&] { BuildEmptyCraftNear(h, "avtank", 1, 5, 10); }, {H(h), "avtank", "1", "*"}},
      {"RemoveObject", [&] { RemoveObject(spare); }, {H(spare), "abstor"}},
      {"SetLifespan", [&] { SetLifespan(h, 30); }, {H(h), "30"}},
      {"SetNoScrapFlagByHandle", [&] { SetNoScrapFlagByHandle(h); }, {H(h)}},
      {"PreloadODF", [] { PreloadODF("avtank"); }, {"avtank"}},
      {"SetTeamNum", [&] { SetTeamNum(other, 3); }, {H(other), "3"}},
      {"MakeInert", [&] { MakeInert(other); }, {H(other)}},
      {"SetRandomHeadingAngle", [&] { SetRandomHeadingAngle(h); }, {H(h)}},
      {"SetPosition", [&] { SetPosition(h, moved); }, {H(h), "1 2 3", "0 0 1"}},
      {"SetVelocity", [&] { SetVelocity(h, Vector{4, 5, 6}); }, {H(h), "4 5 6"}},
      // health, ammunition, weapons
      {"SetCurHealth", [&] { SetCurHealth(h, 500); }, {H(h), "500"}},
      {"SetMaxHealth", [&] { SetMaxHealth(h, 1500); }, {H(h), "1500"}},
      {"AddHealth", [&] { AddHealth(h, 20); }, {H(h), "20"}},
      {"Damage", [&] { Damage(h, 10); }, {H(h), "10"}},
      {"DamageF", [&] { DamageF(h, 2.5f); }, {H(h), "2.5"}},
      {"SelfDamage", [&] { SelfDamage(h, 1.5f); }, {H(h), "1.5"}},
      {"SetCurAmmo", [&] { SetCurAmmo(h, 100); }, {H(h), "100"}},
      {"AddAmmo", [&] { AddAmmo(h, 50); }, {H(h), "50"}},
      {"SetCurLocalAmmo", [&] { SetCurLocalAmmo(h, 3.5f, 2); }, {H(h), "3.5", "2"}},
      {"AddLocalAmmo", [&] { AddLocalAmmo(h, 2.5f, 1); }, {H(h), "2.5", "1"}},
      {"GiveWeapon", [&] { GiveWeapon(h, "gcann"); }, {H(h), "gcann"}},
      // pilots, players
      {"SetAsUser", [&] { SetAsUser(h, 1); }, {H(h), "1"}},
      {"RemovePilotAI", [&] { RemovePilotAI(other); }, {H(other)}},
      {"KillPilot", [&] { KillPilot(other); }, {H(other)}},
      {"SetPilotClass", [&] { SetPilotClass(other, "aspilo"); }, {H(other), "aspilo"}},
      {"AddPilotByHandle", [&] { AddPilotByHandle(other); }, {H(other)}},
      {"AddKills", [&] { AddKills(h, 2); }, {H(h), "2"}},
      {"AddDeaths", [&] { AddDeaths(h, 3); }, {H(h), "3"}},
      {"AddScore", [&] { AddScore(h, 4); }, {H(h), "4"}},
      // teams, groups, AI
      {"Ally", [] { Ally(1, 2); }, {"1", "2"}},
      {"UnAlly", [] { UnAlly(1, 2); }, {"1", "2"}},
      {"SetMPTeamRace", [] { SetMPTeamRace(0, 'a'); }, {"0", "a"}},
      {"ResetTeamSlot", [&] { ResetTeamSlot(recycler); }, {H(recycler), "1"}},
      {"SetBestGroup", [&] { SetBestGroup(h); }, {H(h)}},
      {"SetSkill", [&] { SetSkill(h, 3); }, {H(h), "3"}},
      {"SetIndependence", [&] { SetIndependence(h, 0); }, {H(h), "0"}},
      {"SetPlan", [] { SetPlan("plan.aip", 2); }, {"plan.aip", "2"}},
      // orders: the object, its target (a path or an object), the priority, then the rest
      {"SetCommand", [&] { SetCommand(h, CommandRecycle, 1, other, nullptr, 7); }, {H(h), H(other), "1", "19", "7"}},
      {"SetCommand", [&] { SetCommand(h, CommandNone, 0, 0, "cam", 0); }, {H(h), "cam", "0", "0", "0"}},
      {"Goto", [&] { Goto(h, other, 1); }, {H(h), H(other), "1"}},
      {"Goto", [&] { Goto(h, "cam", 0); }, {H(h), "cam", "0"}},
      {"Follow", [&] { Follow(h, other, 1); }, {H(h), H(other), "1"}},
      {"Attack", [&] { Attack(h, other, 2); }, {H(h), H(other), "2"}},
      {"Defend", [&] { Defend(h, 1); }, {H(h), "0", "1"}},
      {"Defend2", [&] { Defend2(h, other, 1); }, {H(h), H(other), "1"}},
      {"Stop", [&] { Stop(h, 2); }, {H(h), "0", "2"}},
      {"Retreat", [&] { Retreat(h, other, 1); }, {H(h), H(other), "1"}},
      {"Retreat", [&] { Retreat(h, "cam", 1); }, {H(h), "cam", "1"}},
      {"Mine", [&] { Mine(h, "cam", 1); }, {H(h), "cam", "1"}},
      {"Patrol", [&] { Patrol(h, "cam", 1); }, {H(h), "cam", "1"}},
      {"FireAt", [&] { FireAt(h, other, true); }, {H(h), H(other), "0", "true"}},
      {"Deploy", [&] { Deploy(h); }, {H(h)}},
      // animation, taps, scavengers
      {"SetAnimation", [&] { SetAnimation(h, "deploy", 1); }, {H(h), "deploy", "1"}},
      {"StartAnimation", [&] { StartAnimation(h); }, {H(h)}},
      {"SetTap", [&] { SetTap(h, 0, other); }, {H(h), "0", H(other)}},
      {"SetScavengerCurScrap", [&] { SetScavengerCurScrap(h, 4); }, {H(h), "4"}},
      // objectives, messages, audio, camera, end of game
      {"ClearObjectives", [] { ClearObjectives(); }, {}},
      {"AddObjective", [] { AddObjective("o.otf", 0xFF00FF00ul, 8); }, {"o.otf", "0xFF00FF00", "8"}},
      {"SetObjectiveOn", [&] { SetObjectiveOn(h); }, {H(h)}},
      {"SetObjectiveOff", [&] { SetObjectiveOff(h); }, {H(h)}},
      {"SetObjectiveName", [&] { SetObjectiveName(h, "Home"); }, {H(h), "Home"}},
      {"SetUserTarget", [&] { SetUserTarget(other); }, {H(other)}},
      {"AudioMessage", [] { AudioMessage("a.wav", true); }, {"a.wav", "true", "*"}},
      {"StopAudioMessage", [] { StopAudioMessage(1); }, {"1"}},
      {"PrintConsoleMessage", [] { PrintConsoleMessage("hello"); }, {"hello"}},
      {"AddToMessagesBox", [] { AddToMessagesBox("line"); }, {"line"}},
      {"AddToMessagesBox2", [] { AddToMessagesBox2("line", 0xFFFFFF00ul); }, {"line", "0xFFFFFF00"}},
      {"SetColorFade", [] { SetColorFade(1, 0.5f, 0); }, {"1", "0.5", "0x00000000"}},
      {"NoteGameoverWithCustomMessage", [] { NoteGameoverWithCustomMessage("done"); }, {"done"}},
      {"NoteGameoverByScore", [&] { NoteGameoverByScore(h); }, {H(h)}},
      {"NoteGameoverByKillLimit", [&] { NoteGameoverByKillLimit(h); }, {H(h)}},
      {"NoteGameoverByTimelimit", [] { NoteGameoverByTimelimit(); }, {}},
      {"SetTimerBox", [] { SetTimerBox("0:30"); }, {"0:30"}},
      {"StartCockpitTimer", [] { StartCockpitTimer(60, 30, 10); }, {"60", "30", "10"}},
      {"StartCockpitTimerUp", [] { StartCockpitTimerUp(5, 30, 10); }, {"5", "30", "10"}},
      {"StopCockpitTimer", [] { StopCockpitTimer(); }, {}},
      {"HideCockpitTimer", [] { HideCockpitTimer(); }, {}},
      {"DoGameover", [] { DoGameover(10); }, {"10"}},
      {"WantBotKillMessages", [] { WantBotKillMessages(); }, {}},
      {"CameraReady", [] { CameraReady(); }, {}},
      {"CameraPath", [&] { CameraPath("cam", 10, 20, h); }, {"cam", "10", "20", H(h)}},
      {"CameraObject", [&] { CameraObject(h, 1, 2, 3, other); }, {H(h), H(other), "1 2 3"}},
      {"CameraFinish", [] { CameraFinish(); }, {}},
      // environment, interface, session
      {"SetGravity", [] { SetGravity(9.5f); }, {"9.5"}},
      {"StartEarthQuake", [] { StartEarthQuake(2.0f); }, {"2"}},
      {"UpdateEarthQuake", [] { UpdateEarthQuake(7.5f); }, {"7.5"}},
      {"IFace_ConsoleCmd", [] { IFace_ConsoleCmd("sky.fog", true); }, {"sky.fog", "true"}},
      {"IFace_SetFloat", [] { IFace_SetFloat("shell.health", 0.5f); }, {"shell.health", "0.5"}},
      {"IFace_SetInteger", [] { IFace_SetInteger("shell.pilots", 3); }, {"shell.pilots", "3"}},
      {"IFace_SetString", [] { IFace_SetString("shell.name", "Pilot"); }, {"shell.name", "Pilot"}},
      {"EnableHighTPS", [&] { EnableHighTPS(rate); }, {"10"}},
      {"AllowRandomTracks", [] { AllowRandomTracks(false); }, {"false"}},
      {"SetAutoGroupUnits", [] { SetAutoGroupUnits(true); }, {"true"}},
      {"ConvertHandles", [&] { ConvertHandles(saved, 2); }, {"2"}},
      // the host's services
      {"AddTeamScrap", [&] { services.AddTeamScrap(1, 7); }, {"1", "7"}},
      {"SetTeamScrap", [&] { services.SetTeamScrap(1, 3); }, {"1", "3"}},
      {"Service3", [&] { services.Service3(); }, {}},
      {"WinMission", [&] { services.WinMission(5, "w.des"); }, {"5.000000", "w.des"}},
      {"LoseMission", [&] { services.LoseMission(6, nullptr); }, {"6.000000", ""}},
  };
  // clang-format on
  ExpectLogged(world, rows);
}

// A call that would change an object, made on handle 0 or on an object that
// is gone, changes nothing; it is logged all the same, marked, so that a check
// can see a plug-in order a dead unit.
TEST_F(EventLogTest, CallsOnNoObjectAreLoggedMarkedAndChangeNothing) {
  // Built and removed at once, so gone is a handle that no longer names an object.
  const Handle gone = world.Build("avtank", 2, At(90, 20));
  world.Remove(gone);
  // Counted after gone is removed, so the check at the end shows that no row, RemoveObject(gone)
  // included, built or removed anything.
  const int objects = world.ObjectCount();
  // The marker each call on no object appends as one extra, last argument after its usual ones;
  // Deploy(0) logs "0" and then the marker.
  constexpr const char* kNone = "(no object)";
  // clang-format off
  const std::vector<Row> rows = {
      {"Goto", [&] { Goto(gone, "cam", 1); }, {H(gone), "cam", "1", kNone}},
      {"Attack", [&] { Attack(0, h, 1); }, {"0", H(h), "1", kNone}},
      {"SetPosition", [] { SetPosition(0, Matrix{}); }, {"0", "*", "*", kNone}},
      {"SetSkill", [] { SetSkill(987, 2); }, {"987", "2", kNone}},
      {"SetCurHealth", [&] { SetCurHealth(gone, 5); }, {H(gone), "5", kNone}},
      {"AddLocalAmmo", [] { AddLocalAmmo(0, 1, 0); }, {"0", "1", "0", kNone}},
      {"StartAnimation", [] { StartAnimation(987); }, {"987", kNone}},
      {"Deploy", [] { Deploy(0); }, {"0", kNone}},
      {"GiveWeapon", [&] { GiveWeapon(gone, "gchain"); }, {H(gone), "gchain", kNone}},
      {"SetObjectiveOn", [&] { SetObjectiveOn(gone); }, {H(gone), kNone}},
      {"RemoveObject", [&] { RemoveObject(gone); }, {H(gone), kNone}},
  };
  // clang-format on
  ExpectLogged(world, rows);
  EXPECT_EQ(world.ObjectCount(), objects);
  // h is named only as the target of Attack(0, h, 1); its command field staying 0 shows that being
  // named did not hand it the order.
  EXPECT_EQ(world.Find(h)->command, 0) << "an order to nobody reaches nobody";
}

// A building put up with a matrix shows the way it faces; a camera shot shows
// its height and its offsets, and again whenever they change.
TEST_F(EventLogTest, BuildingsShowTheirHeadingCamerasTheirHeightAndOffsets) {
  // Each front vector and the heading BuildObject must log for it: the angle from +z turning
  // toward +x, in degrees within 0 to 359; front (-0.5, 0, 0.866) lies 30 degrees toward -x and is
  // logged as 330, not -30.
  struct Facing {
    Vector front;
    const char* heading;
  } facings[] = {{{0, 0, 1}, "heading 0"},
                 {{1, 0, 0}, "heading 90"},
                 {{0, 0, -1}, "heading 180"},
                 {{-0.5f, 0, 0.8660254f}, "heading 330"}};
  // Each building is new, so Last("BuildObject") is the one just made; Arg(4) is the fifth
  // argument, after the ODF, team, position and handle.
  for (const Facing& f : facings) {
    Matrix m = At(5, 5);
    m.front = f.front;
    BuildObject("abstor", 1, m);
    EXPECT_EQ(world.log.Last("BuildObject")->Arg(4), f.heading);
  }
  CameraReady();
  CameraPath("cam", 1000, 200, h);
  // A repeat with the same height and offsets adds no event; the height change on the next call is
  // logged again, with Arg(1) holding the height.
  CameraPath("cam", 1000, 200, h);
  CameraPath("cam", 800, 200, h);
  ASSERT_EQ(world.log.Count("CameraPath"), 2) << "once, then again when it sinks";
  EXPECT_EQ(world.log.Last("CameraPath")->Arg(1), "800");
  CameraObject(h, 1, 2, 3, other);
  // The same for CameraObject: the identical repeat is dropped, the middle offset going from 2 to
  // 5 is logged, and Arg(2) holds all three offsets as "1 5 3".
  CameraObject(h, 1, 2, 3, other);
  CameraObject(h, 1, 5, 3, other);
  ASSERT_EQ(world.log.Count("CameraObject"), 2) << "once, then again when it rises";
  EXPECT_EQ(world.log.Last("CameraObject")->Arg(2), "1 5 3");
}

// The log is text: a character argument that is not printable (a team
// without a race letter gives 0) is written as an escape; a printable one as
// it is, a backslash included.
TEST_F(EventLogTest, ACharacterThatIsNotPrintableIsWrittenAsAnEscape) {
  // Expected text for each race character: NUL as \0, other unprintable bytes as \x and two
  // lowercase hex digits of the byte, so 0xE9 gives \xe9 whatever the sign of char; printable
  // ones, space and backslash included, as themselves.
  struct Case {
    char race;
    const char* written;
  } cases[] = {{'a', "a"},        {'\0', "\\0"},     {'\x07', "\\x07"}, {'\n', "\\x0a"},
               {'\x7f', "\\x7f"}, {'\xe9', "\\xe9"}, {'\\', "\\"},      {' ', " "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // Each character is checked twice, printed straight away and printed after Arg has been read,
    // so the text the log keeps after a read must match the text it prints unread.
    for (bool readFirst : {false, true}) {
      // Cleared each round so the SetMPTeamRace event is index 0 and the printed log holds only
      // it.
      world.log.Clear();
      SetMPTeamRace(0, c.race);
      if (readFirst) {
        ASSERT_EQ(world.log.Events().size(), 1u);
        EXPECT_EQ(world.log.Events()[0].Arg(1), c.written);
      }
      std::ostringstream printed;
      world.log.Print(printed);
      // Print puts the frame and time before the call, so the comparison starts at the call's
      // name; the race is its second argument.
      EXPECT_EQ(printed.str().substr(printed.str().find("SetMPTeamRace")),
                "SetMPTeamRace(0, " + std::string(c.written) + ")\n")
          << (readFirst ? "read before printing" : "printed unread");
    }
  }
}

// Every query, and every write that would leave the world or interface as it is, must add nothing;
// the log starts empty, so SetUp's world.Build calls, Files().Add and the direct field writes here
// are not logged either. AddLocalAmmo on a slot the object lacks is dropped unlogged, unlike calls
// on no object, which are logged with a marker.
TEST_F(EventLogTest, QueriesAndCallsThatChangeNothingAreNotLogged) {
  // Makes h carried by other so GetCarrier and IsCarrying have a carrier to report.
  world.Find(h)->carrier = other;
  // Copies handed to IsAlive and the distance service, so those calls work on variables other than
  // h and other.
  Handle a = h, b = other;
  char text[kInfoTextSize];
  Matrix m;
  Vector v;
  int count = 0, i = 0;
  // points holds two path points as x, z pairs; the first GetPathPoints call passes nullptr, the
  // second passes count 2 with these four floats.
  float f = 0, points[4] = {};
  bool flag = false;
  unsigned long colour = 0;
  const char* const* names = nullptr;
  // Preset so the IFace_SetFloat and IFace_SetString writes at the end of the table write the
  // values already held and so must log nothing.
  world.ifaceFloats["shell.health"] = 0.5f;
  world.ifaceStrings["shell.name"] = "Pilot";
  // clang-format off
  const std::vector<std::function<void()>> queries = {
      [&] { IsAround(h); }, [&] { IsAlive(a); }, [&] { GetObjInfo(h, InfoClass, text); },
      [&] { GetLabel(h); }, [&] { GetHandle("x"); }, [&] { GetTeamNum(h); }, [&] { GetRace(h); },
      [&] { GetRaceOfTeam(1); }, [&] { IsFlying(h); }, [&] { GetPosition(h, m); }, [&] { GetPosition(h, v); },
      [&] { GetVelocity(h); }, [&] { TerrainFindFloor(1, 2); }, [&] { GetPositionNear(v, 1, 5); },
      [&] { GetNearestPowerup(h, false, 100); }, [&] { GetNearestPerson(h, false, 100); },
      [&] { CountUnitsNearObject(h, 100, 2, ""); }, [&] { GetPathPoints("cam", count, nullptr); },
      [&] { count = 2; GetPathPoints("cam", count, points); }, [&] { GetAiPaths(count, names); },
      [&] { GetSpawnpoint(1); }, [&] { GetSpawnpointHandle(1); }, [&] { GetSafestSpawnpoint(); },
      [&] { GetRandomSpawnpoint(); }, [&] { GetHealth(h); }, [&] { GetCurHealth(h); }, [&] { GetMaxHealth(h); },
      [&] { GetCurAmmo(h); }, [&] { GetMaxAmmo(h); }, [&] { GetCurLocalAmmo(h, 0); }, [&] { GetMaxLocalAmmo(h, 0); },
      [&] { IsPlayer(h); }, [&] { GetPlayerHandle(); }, [&] { GetPlayerHandle(2); },
      [&] { GetLocalPlayerTeamNumber(); }, [&] { IsAliveAndPilot2(h); }, [&] { IsNotDeadAndPilot2(h); },
      [&] { IsPerson(h); }, [&] { IsAliveAndPilot(h); }, [&] { GetPlayerName(h); }, [&] { GetPlayerODF(1, 0); },
      [&] { CountPlayers(); }, [&] { GetKills(h); }, [&] { GetDeaths(h); }, [&] { GetScore(h); },
      [&] { IsTeamAllied(1, 2); }, [&] { IsAlly(h, other); }, [&] { GetCommanderTeam(1); }, [&] { IsTeamplayOn(); },
      [&] { WhichTeamGroup(1); }, [&] { GetFirstAlliedTeam(1); }, [&] { GetLastAlliedTeam(1); },
      [&] { GetObjectByTeamSlot(1, 1); }, [&] { GetFirstEmptyGroup(1); }, [&] { GetCurrentCommand(h); },
      [&] { GetCurrentWho(h); }, [&] { GetTarget(h); }, [&] { GetUserTarget(); }, [&] { GetWhoShotMe(h); }, [&] { GetLastEnemyShot(h); },
      [&] { IsDeployed(h); }, [&] { GetAnimationFrame(h, "deploy"); }, [&] { GetTap(h, 0); }, [&] { GetPower(1); },
      [&] { GetMaxPower(1); }, [&] { GetScavengerCurScrap(h); }, [&] { IsAudioMessageDone(1); },
      [&] { CameraCancelled(); }, [&] { IsNetworkOn(); }, [&] { ImServer(); }, [&] { GetCurWorld(); },
      [&] { GetVarItemInt("x"); }, [&] { GetVarItemStr("x"); }, [&] { GetCVarItemInt(1, 0); },
      [&] { IFace_GetInteger("options.play.taunts"); }, [&] { GetMapTRNFilename(); },
      [&] { OpenODF("avtank"); CloseODF("avtank"); }, [&] { GetODFString("avtank", "GameObjectClass", "classLabel", 64, text); },
      [&] { GetODFInt("avtank", "GameObjectClass", "maxHealth", &i); },
      [&] { GetODFFloat("avtank", "GameObjectClass", "maxHealth", &f); },
      [&] { GetODFBool("avtank", "GameObjectClass", "x", &flag); },
      [&] { GetODFColor("avtank", "GameObjectClass", "x", &colour); }, [&] { DoesODFExist("avtank"); },
      [&] { DoesFileExist("avtank.odf"); }, [&] { portable_sin(1); }, [&] { portable_cos(1); },
      [&] { portable_acos(1); }, [&] { portable_atan2(1, 1); }, [&] { GetRandomFloat(1); },
      [&] { services.GetTeamScrap(1); }, [&] { services.GetTeamScrapCapacity(1); }, [&] { services.GetCarrier(h); },
      [&] { services.IsCarrying(other); }, [&] { services.GetObjectDistance(a, b); },
      [&] { services.GetPathPointDistance(a, "cam", 1); }, [&] { services.FindNearestToPath("cam", 1); },
      [&] { services.FindNearestObject(h); }, [&] { services.FindNearestEnemy(h); },
      // a slot an object does not have
      [&] { AddLocalAmmo(h, 1, 7); },
      // interface writes of what it shows already
      [] { IFace_SetInteger("options.play.taunts", 1); }, [&] { IFace_SetFloat("shell.health", 0.5f); },
      [&] { IFace_SetString("shell.name", "Pilot"); },
  };
  // clang-format on
  for (size_t k = 0; k < queries.size(); ++k) {
    // ASSERT stops at the first query that logs, naming its index in the table and the event it
    // added.
    queries[k]();
    ASSERT_EQ(world.log.Events().size(), 0u)
        << "query " << k << " logged " << qxs::EventLog::Format(world.log.Events().back());
  }
}

namespace {

// The log writes its numbers as printf does, whether it prints arguments
// nobody has read yet or their text, kept once they were read.
TEST(EventLogText, NumbersAreWrittenAsPrintfWritesThemReadOrNot) {
  // A value built through one of Arg's makers, and the text snprintf gives for the same value.
  struct Case {
    qxs::Arg arg;
    std::string printf;
  };
  // Runs snprintf with the given format into 96 bytes, enough for every value in the table, %g of
  // 3.4e38 included.
  auto printed = [](const char* format, auto... values) {
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return std::string(text);
  };
  // Floats promoted to double for %g, as a float passed to snprintf's variable arguments is: -0.0
  // prints as -0, 1e-5 in exponent form, 123456.7 as 123457 with %g's six significant digits.
  const float point[3] = {-0.0f, 1.0e-5f, 123456.7f};
  // Hex writes 0x and at least eight uppercase digits as %08lX does; 0x1234abcdef is expected as
  // 0x34ABCDEF, only its low 32 bits.
  const std::vector<Case> cases = {
      {qxs::Arg::Int(0), "0"},
      {qxs::Arg::Int(-2147483648L), "-2147483648"},
      {qxs::Arg::Float(0.1), printed("%g", 0.1)},
      {qxs::Arg::Float(-1.0 / 3.0), printed("%g", -1.0 / 3.0)},
      {qxs::Arg::Float(1e6), printed("%g", 1e6)},
      {qxs::Arg::Float(123456789.0), printed("%g", 123456789.0)},
      {qxs::Arg::Float(1e-5), printed("%g", 1e-5)},
      {qxs::Arg::Float(0.0001), printed("%g", 0.0001)},
      {qxs::Arg::Float(100000.0), printed("%g", 100000.0)},
      {qxs::Arg::Float(-0.0), printed("%g", -0.0)},
      {qxs::Arg::Float(3.4e38), printed("%g", 3.4e38)},
      {qxs::Arg::Hex(0xff), printed("0x%08lX", 0xfful)},
      {qxs::Arg::Hex(0x1234abcdef), printed("0x%08lX", 0x34abcdeful)},
      {qxs::Arg::Point(point[0], point[1], point[2]),
       printed("%g %g %g", static_cast<double>(point[0]), static_cast<double>(point[1]),
               static_cast<double>(point[2]))},
      {qxs::Arg("text, as given"), "text, as given"},
  };
  // Frame and time pairs cycled over the cases; 1234567 is wider than %6d and 1.0e7 wider than
  // %9.2f, so the columns must widen as printf widens them rather than lose digits.
  const std::vector<std::pair<int, float>> moments = {{0, 0.0f}, {7, 0.1f}, {123456, 99999.99f}, {1234567, 1.0e7f}};
  for (bool readFirst : {false, true}) {
    qxs::EventLog log;
    std::string expected;
    for (size_t k = 0; k < cases.size(); ++k) {
      const auto [frame, time] = moments[k % moments.size()];
      // Every event carries two arguments, the case's value and its index k as an Int; case 2 logs
      // Call(0.1, 2).
      log.Add(frame, time, "Call", {cases[k].arg, qxs::Arg::Int(static_cast<long>(k))});
      // Line expected for each event: frame padded to six places, a space, time with two decimals
      // padded to nine, two spaces, then the call; frame 7 and time 0.1 give five spaces, 7, five
      // spaces, 0.10, two spaces, Call(.
      expected += printed("%6d %9.2f  ", frame, static_cast<double>(time)) + "Call(" + cases[k].printf + ", " +
                  std::to_string(k) + ")\n";
    }
    // One argument set after its call was logged, before or after it was read.
    if (readFirst) {
      // Reading Events() here takes the read path before SetArg; the other pass leaves every
      // argument unread until Print.
      ASSERT_EQ(log.Events().size(), cases.size());
    }
    // Replaces event 0's second argument, its index 0, after it was logged; the expected text
    // swaps the 10 characters "Call(0, 0)" for "Call(0, 2.5)".
    log.SetArg(0, 1, qxs::Arg::Float(2.5));
    expected.replace(expected.find("Call(0, 0)"), 10, "Call(0, 2.5)");
    std::ostringstream out;
    log.Print(out);
    EXPECT_EQ(out.str(), expected) << (readFirst ? "read before printing" : "printed unread");
    // An argument compares equal to its printed text: case 3 is Float(-1/3), which reads as
    // printf's "-0.333333".
    EXPECT_EQ(log.Events()[3].args[0], cases[3].printf);
  }
}

}  // namespace
