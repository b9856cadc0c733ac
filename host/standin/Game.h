// Loads a plug-in into the stand-in host and drives it the way the game does:
// start or load, frames, object events, world switches, save, finish.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PluginInterface.h"
#include "World.h"

namespace qxs {

// A plug-in module opened from disk. A private copy gives a module with its
// own process-wide state, as a fresh start of the game would.
class Module {
 public:
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module();

  bool Open(const std::string& path, bool privateCopy, std::string* error);
  void Close();
  GetMisnAPIFunction Entry() const { return entry_; }
  const std::string& Path() const { return path_; }

 private:
  // Loads `file` as the module at `path`.
  bool OpenImage(const std::string& file, const std::string& path, std::string* error);

  void* library_ = nullptr;
  GetMisnAPIFunction entry_ = nullptr;
  std::string path_;
};

// The host's own table of services, as the game hands it to GetMisnAPI.
HostServices MakeHostServices();

struct SavedGame {
  std::shared_ptr<const World> world;  // the world as it stood when saved
  std::vector<std::uint8_t> bytes;     // what the plug-in wrote
  bool saveResult = false;
};

class Game : public PluginEvents {
 public:
  Game();
  explicit Game(World world);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game() override;

  World& world() { return *world_; }

  // Opens the module and binds it: GetMisnAPI, then the signature check.
  bool Load(const std::string& modulePath, bool privateCopy = false, std::string* error = nullptr);
  // Binds a table that is already in this process (a plug-in linked into a test).
  bool Bind(GetMisnAPIFunction entry, std::string* error = nullptr);
  MissionExports* exports() const { return exports_; }

  // A new game: Start, then LoadState(true) on the fresh-load path, then the
  // map's own objects, each through ObjectAdded.
  void StartNew(bool freshLoad = true);
  // One frame: the clock advances, the plug-in updates, the world moves on.
  // Once the game has ended (World::Ended) only the clock moves: the plug-in
  // hears nothing more and nothing in the world changes.
  void Frame();
  void Frames(int count);
  // Runs until an ending is called or maxFrames have run; true if one was.
  bool RunUntilDecided(int maxFrames);
  // Runs until the game has ended (through the delay of its ending) or
  // maxFrames have run; true if it ended.
  bool RunToEnd(int maxFrames);

  SavedGame Save();
  // A saved game into this (fresh) game: the world restored under new handles,
  // then LoadState(false) and, when that succeeded, AfterLoad(false). False
  // (with the reason in `error` and the log) when either reported failure,
  // or when the plug-in left bytes of the stream unread (noted on the console
  // and in the log): it read the stream out of step, and AfterLoad is not called.
  bool Restore(const SavedGame& saved, std::string* error = nullptr);

  void Finish();
  void SwitchWorld(int world);

  // Callbacks that tests drive directly; each answers what the plug-in does.
  bool SaveState(bool skip);
  bool LoadState(bool fresh);
  bool AfterLoad(bool fresh);
  bool PlayerJoined(int id, int team, bool flag);
  int OwnLoss(Handle h) override;
  int KillNotice(Handle victim, Handle killer) override;
  int PersonKillNotice(Handle victim, Handle killer) override;
  std::string RespawnOdf(int team);

  void ObjectAdded(Handle h) override;
  void ObjectRemoved(Handle h) override;

 private:
  void Install();
  bool LeftBytesUnread();

  std::unique_ptr<World> world_;
  Module module_;
  HostServices services_{};
  MissionExports* exports_ = nullptr;
};

}  // namespace qxs
