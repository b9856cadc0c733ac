// The stand-in's answers to the calls the later campaign missions lean on:
// pilots who bail out and board empty craft, the player taking another
// team's craft, console settings, a camera held on a path and the information
// display.
#include "host/StandInFixture.h"

namespace {

constexpr const char* kPerson = "[GameObjectClass]\nclassLabel = person\nmaxHealth = 100\n";

int Persons(const qxs::World& world) {
  int count = 0;
  for (Handle h : world.Handles()) count += world.Find(h)->classSig == "CLASS_PERSON";
  return count;
}

}  // namespace

TEST_F(StandInTest, PilotsBailOutOfCraftAndBoardEmptyOnes) {
  world.Files().Add("aspilo.odf", kPerson);
  world.Files().Add("sspilo.odf", kPerson);
  const Handle craft = BuildObject("avtank", 2, At(10, 0));
  EjectPilot(craft);
  EXPECT_FALSE(IsAliveAndPilot2(craft));
  ASSERT_EQ(Persons(world), 1);
  const qxs::Object& pilot = *world.Find(world.Handles().back());
  EXPECT_EQ(pilot.odf, "aspilo");
  EXPECT_EQ(pilot.team, 2);
  EXPECT_FLOAT_EQ(pilot.where.posit.x, 10.0f);
  EjectPilot(craft);
  EXPECT_EQ(Persons(world), 1) << "an empty craft has no one to eject";
  EXPECT_EQ(world.log.Count("EjectPilot"), 2);

  // A pilot of another team boards at once and takes the craft to his team.
  const Handle crew = BuildObject("sspilo", 1, At(80, 0));
  GetIn(crew, craft, 1);
  EXPECT_FALSE(IsAround(crew));
  EXPECT_TRUE(IsAliveAndPilot2(craft));
  EXPECT_EQ(GetTeamNum(craft), 1);
  EXPECT_EQ(world.Find(craft)->pilotClass, "sspilo");
  // A flown craft takes no one more; nor is a craft a pilot.
  const Handle late = BuildObject("sspilo", 2, At(0, 0));
  GetIn(late, craft, 1);
  EXPECT_TRUE(IsAround(late));
  const Handle empty = BuildObject("avtank", 2, At(30, 0));
  RemovePilotAI(empty);
  GetIn(craft, empty, 1);
  EXPECT_FALSE(IsAliveAndPilot2(empty));
  EXPECT_EQ(world.log.Count("GetIn"), 3);

  // The player's own craft: he climbs out and walks on as the player.
  world.SetPlayer(1, craft);
  EjectPilot(craft);
  EXPECT_TRUE(IsPerson(GetPlayerHandle()));
  EXPECT_FALSE(IsAliveAndPilot2(craft));
}

TEST_F(StandInTest, ThePlayerTakingAnotherTeamsEmptyCraftFliesItForHisTeam) {
  const Handle craft = BuildObject("avtank", 2, At(0, 0));
  RemovePilotAI(craft);
  world.EnterCraft(craft);
  EXPECT_TRUE(IsPlayer(craft));
  EXPECT_EQ(GetTeamNum(craft), 1);
  EXPECT_TRUE(IsNotDeadAndPilot2(craft));
}

TEST_F(StandInTest, ConsoleSettingsCameraHoldsAndInformation) {
  // A console command "<name> <whole number>" sets an interface integer the
  // world holds; other commands are only logged.
  world.ifaceInts["options.graphics.rain"] = 1;
  IFace_ConsoleCmd("options.graphics.rain 0", true);
  IFace_ConsoleCmd("sun.angle 18", true);
  IFace_ConsoleCmd("options.graphics.rain 1 2", true);
  IFace_ConsoleCmd(nullptr, true);
  EXPECT_EQ(world.ifaceInts["options.graphics.rain"], 0);
  EXPECT_EQ(world.ifaceInts.count("sun.angle"), 0u);
  EXPECT_EQ(world.log.Count("IFace_ConsoleCmd"), 4);

  // At speed 0 a path camera holds where it is: it never runs out.
  world.AddPath("hold", {{0.0f, 0.0f}});
  world.cameraPathFrames = 2;
  CameraReady();
  for (int k = 0; k < 5; ++k) {
    EXPECT_FALSE(CameraPath("hold", 100, 0, 0)) << k;
    world.AfterFrame();
  }
  EXPECT_TRUE(CameraPath("hold", 100, 10, 0)) << "a moving camera runs out";
  world.camera.cancelled = true;
  EXPECT_TRUE(CameraPath("hold", 100, 0, 0)) << "a cancel ends it all the same";
}

TEST_F(StandInTest, PositionMasksAndPerceivedTeamsAreKeptAndLogged) {
  Matrix turned = At(0, 0);
  turned.front = Vector{1.0f, 0.0f, 0.0f};
  turned.right = Vector{0.0f, 0.0f, -1.0f};
  const Handle h = BuildObject("avtank", 2, turned);
  SetVectorPosition(h, Vector{5.0f, 1.0f, 7.0f});
  const qxs::Object& o = *world.Find(h);
  EXPECT_FLOAT_EQ(o.where.posit.z, 7.0f);
  EXPECT_FLOAT_EQ(o.where.front.x, 1.0f) << "the orientation stays";
  SetWeaponMask(h, 4);
  SetPerceivedTeam(h, 1);
  EXPECT_EQ(o.weaponMask, 4);
  EXPECT_EQ(o.perceivedTeam, 1);
  EXPECT_EQ(GetTeamNum(h), 2);
  for (const char* call : {"SetVectorPosition", "SetWeaponMask", "SetPerceivedTeam"}) {
    EXPECT_EQ(world.log.Count(call, std::to_string(h)), 1) << call;
  }
  SetWeaponMask(0, 1);
  SetPerceivedTeam(0, 1);
  SetVectorPosition(0, Vector{});
  for (const char* call : {"SetVectorPosition", "SetWeaponMask", "SetPerceivedTeam"}) {
    EXPECT_EQ(world.log.Last(call)->args.back(), "(no object)") << call << " on no object is logged as such";
  }
  EXPECT_EQ(o.weaponMask, 4);
}
