/*
 * Checks the ODF lookups against an in-memory world. SetUp adds three ODF texts to world.Files()
 * and installs the world with qxs::Install; TearDown installs nullptr so no test leaves it in
 * place. A lookup reads the object's own ODF first, then the ODF its classLabel names, and goes no
 * further. Raw names lose an instance suffix and gain ".odf". Label and class comparisons ignore
 * case.
 */
#include <gtest/gtest.h>

#include <string>

#include "OdfLookup.h"
#include "World.h"

namespace {

class OdfLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Files().Add("avtank.odf",
                      "[GameObjectClass]\nclassLabel = wingman\npilotCost = 2\n[CraftClass]\nrange = 5\n");
    // wingman.odf is avtank's class-label ODF. Its own classLabel points on to base.odf, the only
    // file that holds UseQX1Pilots, so that key shows whether the chain stops after one level.
    world.Files().Add("wingman.odf",
                      "[GameObjectClass]\nclassLabel = base\npilotCost = 9\nScrapHold = x\n"
                      "[CraftClass]\nrange = 7\nreload = 3.5\n");
    world.Files().Add("base.odf", "[GameObjectClass]\nUseQX1Pilots = true\n");
    qxs::Install(&world);
  }
  void TearDown() override { qxs::Install(nullptr); }
  qxs::World world;
};

}  // namespace

TEST_F(OdfLookupTest, OwnOdfThenClassLabelOdfOneLevelOnly) {
  int cost = 0;
  // avtank's own pilotCost of 2 wins over the 9 in wingman.odf.
  EXPECT_TRUE(LookupInt("avtank.odf", "GameObjectClass", "pilotCost", cost, 0));
  EXPECT_EQ(cost, 2) << "the object's own ODF first";
  float reload = 0;
  EXPECT_TRUE(LookupFloat("avtank.odf", "CraftClass", "reload", reload, 1.0f));
  EXPECT_EQ(reload, 3.5f) << "any section of the class-label ODF";
  bool pilots = false;
  EXPECT_FALSE(LookupBool("avtank.odf", "GameObjectClass", "UseQX1Pilots", pilots, false))
      << "the class-label ODF's own class label is not followed";
  // nothing.odf was never added, so the lookup fails and the default "recyshold" is copied into
  // the buffer.
  char hold[64] = "";
  EXPECT_FALSE(LookupString("nothing.odf", "GameObjectClass", "ScrapHold", hold, sizeof hold, "recyshold"));
  EXPECT_STREQ(hold, "recyshold");
  EXPECT_EQ(world.openOdfs, 0) << "every ODF opened is closed again";
}

TEST_F(OdfLookupTest, RawNamesWithAnInstanceSuffixReadTheBaseOdf) {
  struct Case {
    const char* raw;
    const char* file;
  } cases[] = {{"avtank:1", "avtank.odf"},
               {"avtank", "avtank.odf"},
               {"unknown", "unknown.odf"},
               {"avtank.odf", "avtank.odf"},
               {"", ".odf"}};
  for (const Case& c : cases) {
    OdfFileName file;
    OdfFileOfRawName(c.raw, file);
    EXPECT_STREQ(file, c.file) << c.raw;
  }
  // 63 characters plus ".odf" make 67, and the whole name is expected back.
  std::string longName(63, 'n');
  OdfFileName file;
  OdfFileOfRawName(longName.c_str(), file);
  EXPECT_EQ(std::string(file), longName + ".odf") << "a 63-character name keeps its extension";
}

// LabelIs matches the first string's start against the whole second one, ignoring case: "RECYCLER"
// passes, while the shorter "rec" and the different "recx" fail. ClassIs needs the whole string to
// match, so "CLASS_RECYCLERVEHICLE" fails.
TEST(TextTests, CaseAndLength) {
  EXPECT_TRUE(LabelIs("RECYCLER", "recy"));
  EXPECT_FALSE(LabelIs("recx", "recy"));
  EXPECT_FALSE(LabelIs("rec", "recy"));
  EXPECT_FALSE(LabelIs(nullptr, "recy"));
  EXPECT_TRUE(ClassIs("class_recycler", "CLASS_RECYCLER"));
  EXPECT_FALSE(ClassIs("CLASS_RECYCLERVEHICLE", "CLASS_RECYCLER"));
  EXPECT_TRUE(RawNameBegins("QXRundep4", "qxrundep"));
}

// Names read past their race letter: short names are never read past their end.
TEST(TextTests, NamePastTheRaceLetter) {
  // The first character is skipped before the compare. "BVFIGH:2" passes ignoring case. "vfigh"
  // fails because "figh" is left. "avfig" fails as too short, and "", "a" and null also fail.
  struct Case {
    const char* name;
    bool begins;
  };
  // clang-format off
  const Case kCases[] = {{"avfigh", true}, {"BVFIGH:2", true}, {"svfighter", true}, {"vfigh", false},
                         {"avfig", false}, {"a", false}, {"", false}, {nullptr, false}};
  // clang-format on
  for (const Case& c : kCases) {
    EXPECT_EQ(RawNameBeginsPastRaceLetter(c.name, "vfigh"), c.begins) << (c.name ? c.name : "(null)");
  }
}
