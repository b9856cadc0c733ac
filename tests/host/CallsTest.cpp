#include "host/StandInFixture.h"

TEST_F(StandInTest, ObjectInfoIsCutToSixtyThreeCharacters) {
  std::string longName(70, 'x');
  world.Files().Add(longName + ".odf", "[GameObjectClass]\nclassLabel = wingman\n");
  Handle h = BuildObject(longName.c_str(), 1, At(0, 0));
  char text[kInfoTextSize];
  ASSERT_TRUE(GetObjInfo(h, InfoOdfName, text));
  EXPECT_EQ(std::string(text), std::string(63, 'x'));
  ASSERT_TRUE(GetObjInfo(h, InfoClass, text));
  EXPECT_STREQ(text, "CLASS_WINGMAN");
}

TEST_F(StandInTest, ObjectInfoSelectors) {
  world.Files().Add("avtank:1.odf", "");  // no such file in the game; only "avtank" is real
  world.Files().Remove("avtank:1.odf");
  Handle h = world.PlaceMapObject("avtank:1", 1, At(0, 0), "tank_1");
  char text[kInfoTextSize];
  struct Row {
    ObjectInfoType type;
    const char* expected;
  } rows[] = {{InfoOdfName, "avtank:1"},
              {InfoOdfFile, "avtank.odf"},
              {InfoClass, "CLASS_WINGMAN"},
              {ObjectInfoType(InfoWeapon0), "gchain"},
              {ObjectInfoType(InfoWeaponFile0), "gchain.odf"},
              {ObjectInfoType(InfoItemClass0), "CLASS_MACHINEGUN"},
              {ObjectInfoType(InfoWeapon0 + 1), ""}};
  for (const Row& r : rows) {
    GetObjInfo(h, r.type, text);
    EXPECT_STREQ(text, r.expected) << "selector " << r.type;
  }
  EXPECT_STREQ(GetLabel(h), "tank_1");
  EXPECT_EQ(GetHandle("TANK_1"), h);
}

TEST_F(StandInTest, OdfReadersReportWhetherTheKeyWasFound) {
  world.Files().Add("keys.odf", "[S]\nnumber = 12\nbad = twelve\nreal = 2.5\nflag = true\ncolour = 0xFFFF4000\n"
                                "name = hello\n");
  int i = 0;
  EXPECT_TRUE(GetODFInt("keys.odf", "S", "number", &i, 5));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(GetODFInt("keys.odf", "S", "bad", &i, 5)) << "a value of the wrong type gives the default";
  EXPECT_EQ(i, 5);
  EXPECT_FALSE(GetODFInt("missing.odf", "S", "number", &i, 6));
  EXPECT_EQ(i, 6);
  float f = 0;
  EXPECT_TRUE(GetODFFloat("keys.odf", "S", "real", &f, 1.0f));
  EXPECT_EQ(f, 2.5f);
  bool b = false;
  EXPECT_TRUE(GetODFBool("keys.odf", "S", "flag", &b, false));
  EXPECT_TRUE(b);
  unsigned long c = 0;
  EXPECT_TRUE(GetODFColor("keys.odf", "S", "colour", &c, 1));
  EXPECT_EQ(c, 0xFFFF4000ul);
  char text[8] = "keep";
  EXPECT_FALSE(GetODFString("keys.odf", "S", "absent", sizeof text, text, nullptr));
  EXPECT_STREQ(text, "keep") << "no default: the buffer is left alone";
  EXPECT_TRUE(GetODFString("keys", "s", "NAME", 4, text, "x"));
  EXPECT_STREQ(text, "hel") << "bounded by the size given";
  EXPECT_FALSE(GetODFString("keys.odf", "S", "absent", sizeof text, text, "dflt"));
  EXPECT_STREQ(text, "dflt");
  EXPECT_TRUE(DoesODFExist("KEYS"));
  EXPECT_TRUE(DoesODFExist("keys.odf"));
  EXPECT_FALSE(DoesFileExist("/etc/passwd")) << "names resolve only inside the file store";
}

TEST_F(StandInTest, TickRateIsWrittenDuringTheCall) {
  world.tickRate = 20;
  int rate = 0;
  EnableHighTPS(rate);
  EXPECT_EQ(rate, 20);
}

TEST_F(StandInTest, GiveWeaponFillsSuccessiveHardpointsOfItsType) {
  Handle h = BuildObject("avtank", 1, At(0, 0));
  char text[kInfoTextSize];
  GiveWeapon(h, "gcann");
  GetObjInfo(h, ObjectInfoType(InfoWeapon0 + 2), text);
  EXPECT_STREQ(text, "gcann");
  GiveWeapon(h, "gchain");
  GiveWeapon(h, "gchain");
  GetObjInfo(h, ObjectInfoType(InfoWeapon0 + 0), text);
  EXPECT_STREQ(text, "gchain");
  GetObjInfo(h, ObjectInfoType(InfoWeapon0 + 1), text);
  EXPECT_STREQ(text, "gchain");
  GiveWeapon(h, "");  // ignored
}
