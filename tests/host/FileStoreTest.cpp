#include <gtest/gtest.h>

#include "FileStore.h"

using qxs::FileStore;
using qxs::IniFile;

TEST(IniFile, SectionsAndKeysMatchWithoutCase) {
  IniFile ini(
      "; a comment\n"
      "[GameObjectClass]\n"
      "classLabel = \"wingman\"   // trailing comment\n"
      "pilotCost = 2\n"
      "pilotCost = 9\n"
      "[World]\r\n"
      "WorldLetter = a\r\n");
  ASSERT_NE(ini.Find("gameobjectclass", "CLASSLABEL"), nullptr);
  EXPECT_EQ(*ini.Find("GameObjectClass", "classlabel"), "wingman");
  EXPECT_EQ(*ini.Find("GameObjectClass", "pilotCost"), "2") << "the first occurrence of a key wins";
  EXPECT_EQ(*ini.Find("world", "worldletter"), "a");
  EXPECT_EQ(ini.Find("World", "Missing"), nullptr);
  EXPECT_EQ(ini.Find("Nowhere", "classLabel"), nullptr);
}

TEST(IniFile, MalformedLinesAreSkipped) {
  IniFile ini("[Broken\nkey without value\n= no key\n[Ok]\nx=1\n");
  EXPECT_EQ(*ini.Find("Ok", "x"), "1");
  EXPECT_EQ(ini.Find("Broken", "key without value"), nullptr);
}

TEST(FileStore, NamesMatchWithoutCaseAndOdfNamesWithOrWithoutExtension) {
  FileStore files;
  files.Add("AvTank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  files.Add("misn01.trn", "[World]\nWorldLetter = b\n");
  EXPECT_TRUE(files.Exists("avtank.ODF"));
  EXPECT_TRUE(files.OdfExists("avtank"));
  EXPECT_TRUE(files.OdfExists("AVTANK.odf"));
  EXPECT_FALSE(files.OdfExists("avtank:1"));
  EXPECT_FALSE(files.OdfExists(""));
  EXPECT_EQ(files.Ini("MISN01.TRN")->Find("World", "WorldLetter")->front(), 'b');
  EXPECT_EQ(files.Ini("nothing.odf"), nullptr);
  files.Remove("avtank.odf");
  EXPECT_FALSE(files.OdfExists("avtank"));
}
