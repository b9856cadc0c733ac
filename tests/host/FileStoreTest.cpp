/*
 * Checks the INI reader and the file store on text held in memory and on a temporary folder:
 * lookups ignore case, the first of duplicate keys wins, quotes and trailing comments are
 * stripped, malformed lines are skipped, ODF names match with or without their extension, and a
 * folder adds only regular files and links that resolve.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A folder's regular files, and links to them, are its files; its
// subfolders and links that lead nowhere are not.
TEST(FileStore, AFolderAddsItsRegularFilesAndLinksToThem) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "qx-filestore-folder";
  // Cleared first, so files left by an earlier run cannot change the count.
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "Plain.odf") << "[S]\nk = plain\n";
  std::ofstream(folder / "sub" / "inner.odf") << "[S]\nk = inner\n";
  fs::create_symlink(folder / "Plain.odf", folder / "linked.odf");
  fs::create_symlink(folder / "missing.odf", folder / "dangling.odf");
  FileStore files;
  // Two: Plain.odf and linked.odf; sub/inner.odf lies in a subfolder and dangling.odf leads to no
  // file.
  EXPECT_EQ(files.AddFolder(folder.string()), 2);
  // Names sort without case: linked before Plain, although byte order would put uppercase P first.
  EXPECT_EQ(files.Names(), (std::vector<std::string>{"linked.odf", "Plain.odf"}));
  EXPECT_EQ(*files.Ini("plain.odf")->Find("S", "k"), "plain");
  EXPECT_EQ(*files.Ini("linked.odf")->Find("S", "k"), "plain");
  EXPECT_EQ(files.AddFolder((folder / "absent").string()), 0);
  fs::remove_all(folder);
}
