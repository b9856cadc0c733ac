/*
 * Tests how building an object reads its AttachedObject slots, builds each named child on the
 * parent's team and files the parent and its children in the attached-parent list. It also covers
 * how the same build files ReplaceOnDeath settings and adds objects to the delete-on-load, air and
 * damageable lists. Each test writes ODFs through the fixture, builds an object, then checks
 * engine memory through the list views and the world's event log. BuiltObjects counts every
 * matching event since the last log clear, so a test that reuses ODF names clears the log before
 * each build.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;
using Handles = std::vector<Handle>;

class AttachedAtEntryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Every test can name "child" in an AttachedObject key.
    Odf("child", "[GameObjectClass]\nclassLabel = turret\n");
  }
  // Reads a child handle straight from the engine's handle array: each team spans 1024 handles,
  // each of its eight slots 128, and n picks the parent's entry within the slot. For example, team
  // 1, slot 2, entry 0 reads kAttachedChild.first + 1024 + 256.
  Handle Child(int team, int slot, int n) {
    return engine->handles[kAttachedChild.first + 1024 * team + 128 * slot + n];
  }
  // The eight children of a parent's entry.
  Handles Row(int team, int n) {
    Handles out;
    for (int s = 0; s < 8; ++s) out.push_back(Child(team, s, n));
    return out;
  }
  // The objects the engine built of this ODF, in the order it built them.
  Handles BuiltObjects(const char* odf) {
    Handles out;
    // Every BuildObject event for the ODF carries the new handle as its fourth argument, which is
    // parsed here.
    for (const qxs::Event* e : world.log.All("BuildObject", odf)) out.push_back(std::stoi(e->Arg(3)));
    return out;
  }
};

}  // namespace

TEST_F(AttachedAtEntryTest, SlotsAreReadInOrderAndAClassLabelODFEndsThemAtItsFirstGap) {
  // base names no AttachedObject key, and fullbase fills only AttachedObject1 and AttachedObject2.
  Odf("base", "[GameObjectClass]\nclassLabel = turret\nAttachedIndependent3 = false\n");
  Odf("fullbase", "[GameObjectClass]\nclassLabel = turret\nAttachedObject1 = child\nAttachedObject2 = child\n");
  // The expectations show that with a class label ODF in play, the first slot that has no
  // AttachedObject key ends the scan: case two stops at slot 1, and case three stops at slot 2, so
  // AttachedObject4 is never read. Without a class label a gap is skipped, as cases one and four
  // show.
  struct Case {
    const char* keys;
    std::vector<int> slots;  // slots that hold a child
  } cases[] = {
      {"AttachedObject1 = child\nAttachedObject3 = child\n", {0, 2}},                  // no class label
      {"classLabel = base\nAttachedObject1 = child\nAttachedObject3 = child\n", {0}},  // base lacks slot 2
      {"classLabel = fullbase\nAttachedObject4 = child\n", {0, 1}},                    // slot 3 ends the scan
      {"AttachedObject8 = child\n", {7}},
      {"classLabel = turret\n", {}},
  };
  // Each listed parent gets a team of its own, so it is entry 0 of that team and Row(team, 0)
  // holds its children. The team advances only after a case that listed a parent.
  int team = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Odf("parent", std::string("[GameObjectClass]\n") + c.keys);
    // Clearing the log leaves BuiltObjects with only this case's children.
    world.log.Clear();
    Handle parent = Build("parent", team);
    Handles built = BuiltObjects("child");
    // One build for each filled slot and none for the slots left out.
    ASSERT_EQ(built.size(), c.slots.size());
    if (c.slots.empty()) {
      EXPECT_EQ(AttachedParentList(*engine).Count(team), 0) << "a parent without children is not listed";
      continue;
    }
    EXPECT_EQ(Entries(AttachedParentList(*engine), team), (Handles{parent}));
    Handles row(8, 0);
    // Builds the expected row of eight by placing the i-th child built at the i-th listed slot,
    // since slots are read in order. For example, slots {0, 2} put the two handles at 0 and 2 and
    // leave 0 everywhere else.
    for (size_t i = 0; i < built.size(); ++i) row[static_cast<size_t>(c.slots[i])] = built[i];
    EXPECT_EQ(Row(team, 0), row);
    // Children take the parent's team.
    for (Handle child : built) EXPECT_EQ(world.Find(child)->team, team);
    ++team;
  }
}

TEST_F(AttachedAtEntryTest, ChildrenStandOnTheRaisedParentAndMayBeDependent) {
  Odf("parent",
      "[GameObjectClass]\nHeightOffset = 2\nAttachedObject1 = child\nAttachedObject2 = child\n"
      "AttachedIndependent2 = false\nAttachedIndependent1 = true\n");
  // Built at height 10 with HeightOffset 2, so the children should stand at 10 + 2 = 12.
  Handle parent = Build("parent", 4, At(30.0f, 40.0f, 10.0f));
  // Slots 0 and 1 of entry 0, since this is the only parent on team 4.
  Handle first = Child(4, 0, 0), second = Child(4, 1, 0);
  ASSERT_TRUE(Around(first));
  EXPECT_EQ(world.Find(first)->where.posit.y, 12.0f) << "the parent's position after its height offset";
  EXPECT_EQ(world.Find(first)->where.posit.x, 30.0f);
  // AttachedIndependent1 = true gives 1 and AttachedIndependent2 = false gives 0, even though the
  // ODF lists the two keys in reverse order.
  EXPECT_EQ(world.Find(first)->independence, 1);
  EXPECT_EQ(world.Find(second)->independence, 0);
  (void)parent;
}

TEST_F(AttachedAtEntryTest, AMissingAttachedODFIsReportedWholeAndTheScanGoesOn) {
  // Names of 61, 62 and 63 characters check that the console message carries both the missing name
  // and the parent's ODF name in full at each length.
  for (int length : {61, 62, 63}) {
    SCOPED_TRACE(length);
    const std::string missing(static_cast<size_t>(length), 'm');
    const std::string parentOdf(static_cast<size_t>(length), 'p');
    Odf(parentOdf,
        "[GameObjectClass]\nAttachedObject1 = child\nAttachedObject2 = " + missing + "\nAttachedObject3 = child\n");
    world.log.Clear();
    // Teams 6, 7 and 8 for the three lengths, so each parent is entry 0 of an empty team.
    const int team = length - 55;
    Build(parentOdf, team);
    // One message for the one missing slot.
    ASSERT_EQ(world.log.Count("PrintConsoleMessage"), 1);
    EXPECT_EQ(world.log.First("PrintConsoleMessage")->Arg(0),
              "ERROR: ODF '" + missing + "' Doesn't Exist! Fix ODF: " + parentOdf + ".odf!");
    EXPECT_EQ(OdfOf(Child(team, 0, 0)), "child");
    // The missing slot stays empty, and slot 2 after it is still built.
    EXPECT_EQ(Child(team, 1, 0), 0);
    EXPECT_EQ(OdfOf(Child(team, 2, 0)), "child");
  }
}

// A child that has children of its own is classified while its parent is
// still being built; each keeps its own entry and its own children.
TEST_F(AttachedAtEntryTest, ANestedAttachmentKeepsEachParentsRowItsOwn) {
  // middle has children of its own, so building outer's slot 0 files a second parent on team 3
  // before outer's slot 1 is read.
  Odf("outer", "[GameObjectClass]\nAttachedObject1 = middle\nAttachedObject2 = child\n");
  Odf("middle", "[GameObjectClass]\nAttachedObject1 = child\nAttachedObject2 = child\n");
  Handle outer = Build("outer", 3);
  Handles middles = BuiltObjects("middle");
  ASSERT_EQ(middles.size(), 1u);
  Handle middle = middles[0];
  Handles leaves = BuiltObjects("child");
  ASSERT_EQ(leaves.size(), 3u);  // the middle's two, then the outer's second

  ASSERT_EQ(AttachedParentList(*engine).Count(3), 2);
  // The test does not fix which of the two entries belongs to outer, so it finds outer's row by
  // comparing handles.
  const int outerRow = AttachedParentList(*engine).Entry(3, 0) == outer ? 0 : 1;
  const int middleRow = 1 - outerRow;
  EXPECT_EQ(AttachedParentList(*engine).Entry(3, middleRow), middle);
  // Outer's row holds middle in slot 0 and its own child in slot 1, never middle's children.
  EXPECT_EQ(Row(3, outerRow), (Handles{middle, leaves[2], 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Row(3, middleRow), (Handles{leaves[0], leaves[1], 0, 0, 0, 0, 0, 0}));
}

TEST_F(AttachedAtEntryTest, AnODFThatAttachesItselfStopsWhenTheListIsFull) {
  // chain names itself in slot 0, so each build builds another chain until team 9 has no entry
  // left.
  Odf("chain", "[GameObjectClass]\nAttachedObject1 = chain\n");
  Build("chain", 9);
  // The list ends full and BuildObject was logged once per entry, the first build included, so the
  // last chain built no child.
  EXPECT_EQ(AttachedParentList(*engine).Count(9), kListEntries);
  EXPECT_EQ(world.log.Count("BuildObject", "chain"), kListEntries);
  // Nothing spills into team 10's entries.
  EXPECT_EQ(AttachedParentList(*engine).Count(10), 0);
}

TEST_F(AttachedAtEntryTest, AFullParentListBuildsNoChildren) {
  Odf("parent", "[GameObjectClass]\nAttachedObject1 = child\nAttachedObject2 = nothing\n");
  // Marks team 5's list full before the build.
  engine->Int(kAttachedParentList.count, 5) = kListEntries;
  Build("parent", 5);
  EXPECT_EQ(world.log.Count("BuildObject", "child"), 0);
  // There is no console message even for the undefined "nothing" ODF, so a full list means the
  // slots are not read at all.
  EXPECT_EQ(world.log.Count("PrintConsoleMessage"), 0);
  EXPECT_EQ(engine->Int(kAttachedParentList.count, 5), kListEntries);
  EXPECT_EQ(Row(6, 0), Handles(8, 0)) << "nothing written into the next team's rows";
}

// ------------------------------------------------------ replacement on death

TEST_F(AttachedAtEntryTest, ReplacementOnDeathFilesTheSuccessorsSettings) {
  // A 63-character successor name, expected to be filed whole.
  const std::string longName(63, 'w');
  struct Case {
    std::string keys;
    const char* successor;  // null: not filed
    int team;
    float height;
    bool explode;
  } cases[] = {
      {"ReplaceOnDeath = avwreck\nReplaceTeam = 20\nReplaceHeight = 2.5\nReplaceExplode = true\n", "avwreck", 2, 2.5f,
       true},
      {"ReplaceOnDeath = avwreck\n", "avwreck", 2, 0.0f, false},
      {"ReplaceOnDeath = avwreck\nReplaceTeam = 4\n", "avwreck", 4, 0.0f, false},
      {"ReplaceOnDeath = avwreck\nReplaceTeam = -2\n", "avwreck", -2, 0.0f, false},
      {"ReplaceOnDeath = " + longName + "\n", longName.c_str(), 2, 0.0f, false},
      {"ReplaceTeam = 4\n", nullptr, 0, 0.0f, false},
  };
  // ReplaceTeam 20 files the object's own team 2, while 4 and -2 are filed as written. With no
  // ReplaceTeam the entry gets team 2, height 0 and no explosion, and without ReplaceOnDeath
  // nothing is filed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Odf("doomed", "[GameObjectClass]\nclassLabel = wingman\n" + c.keys);
    // The count before the build is where the new entry lands, since each case appends to team 2's
    // list.
    const int n = ReplaceOnDeathList(*engine).Count(2);
    Handle h = Build("doomed", 2);
    if (!c.successor) {
      EXPECT_FALSE(ReplaceOnDeathList(*engine).Contains(2, h));
      continue;
    }
    ASSERT_EQ(ReplaceOnDeathList(*engine).Entry(2, n), h);
    // replaceOnDeathOdf is indexed by team and then by entry, in step with the other per-entry
    // fields.
    EXPECT_STREQ(engine->replaceOnDeathOdf[2][n], c.successor);
    EXPECT_EQ(engine->Int(kReplaceTeam, 2, n), c.team);
    EXPECT_EQ(engine->Float(kReplaceHeight, 2, n), c.height);
    EXPECT_EQ(engine->Bool(kReplaceExplode, 2, n), c.explode);
  }
}

TEST_F(AttachedAtEntryTest, AFullReplacementListTouchesNoOtherEntry) {
  Odf("doomed", "[GameObjectClass]\nReplaceOnDeath = avwreck\nReplaceTeam = 3\nReplaceHeight = 1\n");
  // Fills team 7's replacement list, so the build must leave every field as it is.
  engine->Int(kReplaceOnDeathList.count, 7) = kListEntries;
  Build("doomed", 7);
  EXPECT_EQ(engine->Int(kReplaceOnDeathList.count, 7), kListEntries);
  // The last place of team 7 and the first place of team 8 must stay empty, since a write past a
  // full list would land there.
  EXPECT_STREQ(engine->replaceOnDeathOdf[7][127], "");
  EXPECT_STREQ(engine->replaceOnDeathOdf[8][0], "");
  EXPECT_EQ(engine->Int(kReplaceTeam, 8, 0), 0);
  EXPECT_EQ(engine->Float(kReplaceHeight, 7, 127), 0.0f);
}

// ------------------------------------------------------------ global lists

TEST_F(AttachedAtEntryTest, DeleteOnLoadAirAndDamageableLists) {
  // DeleteOnLoad = true puts marker on that list, while kept says false and stays off it.
  Odf("marker", "[GameObjectClass]\nclassLabel = i76building\nDeleteOnLoad = true\n");
  Odf("kept", "[GameObjectClass]\nclassLabel = i76building\nDeleteOnLoad = false\n");
  Odf("avfly", "[GameObjectClass]\nclassLabel = air\n");
  Odf("flag", "[GameObjectClass]\nclassLabel = flag\nmaxHealth = 500\n");
  Odf("nav", "[GameObjectClass]\nclassLabel = NavBeacon\n");
  Odf("shell", "[GameObjectClass]\nclassLabel = i76building\nmaxHealth = 0\n");

  // Built on different teams: the delete-on-load and damageable lists are global and keep build
  // order across teams, while the air list is per team.
  Handle marker = Build("marker", 3), kept = Build("kept", 4), fly = Build("avfly", 5);
  Build("flag", 6);
  Build("nav", 6);
  Build("shell", 6);
  GlobalList deleteOnLoad = DeleteOnLoadList(*engine), damageable = DamageableList(*engine);
  ASSERT_EQ(deleteOnLoad.Count(), 1);
  EXPECT_EQ(deleteOnLoad.Entry(0), marker);
  EXPECT_EQ(Entries(AirList(*engine), 5), (Handles{fly}));
  ASSERT_EQ(damageable.Count(), 3) << "no flag, navigation beacon or object without health";
  EXPECT_EQ(damageable.Entry(0), marker);
  EXPECT_EQ(damageable.Entry(1), kept);
  EXPECT_EQ(damageable.Entry(2), fly);

  // Sets both counts to the values the test treats as full. The GlobalList views read the engine
  // live, so the views made above see the new counts.
  engine->Int(kDeleteOnLoadListCount) = 128;
  engine->Int(kDamageableListCount) = 2048;
  Build("marker", 3);
  EXPECT_EQ(deleteOnLoad.Count(), 128);
  EXPECT_EQ(damageable.Count(), 2048);
  EXPECT_EQ(engine->Hnd(kDamageableListEntries, 0), marker) << "a full list is left as it is";
}
