#include "Game.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Calls.h"
#include "PrivateFiles.h"

namespace qxs {

using namespace calls;

// ------------------------------------------------------------ host services

namespace {

void ServiceLoseMission(float when, const char* debriefing) {
  if (World* w = W()) w->End(Outcome::Lost, when, debriefing);
}

void ServiceWinMission(float when, const char* debriefing) {
  if (World* w = W()) w->End(Outcome::Won, when, debriefing);
}

// What this service does in the game is unknown: the stand-in counts and logs it.
void ServiceService3() {
  World* w = W();
  if (!w) return;
  Note(*w, "Service3", {});
  ++w->service3Calls;
}

void ServiceAddTeamScrap(int team, int amount) {
  World* w = W();
  if (!w || !TeamOk(team)) return;
  Note(*w, "AddTeamScrap", {N(team), N(amount)});
  Team& t = w->teams[team];
  t.scrap = static_cast<int>(std::clamp<long>(static_cast<long>(t.scrap) + amount, 0, w->ScrapCapacity(team)));
}

void ServiceSetTeamScrap(int team, int amount) {
  World* w = W();
  if (!w || !TeamOk(team)) return;
  Note(*w, "SetTeamScrap", {N(team), N(amount)});
  w->SetTeamScrap(team, amount);
}

int ServiceGetTeamScrap(int team) {
  World* w = W();
  return w && TeamOk(team) ? w->teams[team].scrap : 0;
}

int ServiceGetTeamScrapCapacity(int team) {
  World* w = W();
  return w && TeamOk(team) ? w->ScrapCapacity(team) : 0;
}

Handle ServiceGetCarrier(Handle h) {
  World* w = W();
  const Object* o = Obj(w, h);
  return o && w->Find(o->carrier) ? o->carrier : 0;
}

bool ServiceIsCarrying(Handle h) {
  World* w = W();
  if (!Obj(w, h)) return false;
  for (Handle other : w->Handles()) {
    if (w->Find(other)->carrier == h) return true;
  }
  return false;
}

// Larger than any distance the plug-ins test against.
constexpr float kNoDistance = 1.0e10f;

float ServiceGetObjectDistance(Handle& a, Handle& b) {
  World* w = W();
  const Object* oa = Obj(w, a);
  const Object* ob = Obj(w, b);
  return oa && ob ? Distance(oa->where.posit, ob->where.posit) : kNoDistance;
}

float ServiceGetPathPointDistance(Handle& h, const char* path, int point) {
  World* w = W();
  const Object* o = Obj(w, h);
  const Path* p = o && path ? w->FindPath(path) : nullptr;
  if (!p || point < 0 || point >= static_cast<int>(p->points.size())) return kNoDistance;
  const auto& at = p->points[static_cast<size_t>(point)];
  return FlatDistance(o->where.posit, at.first, at.second);
}

void ServiceReserved() {}

// The unit (a craft or a person) of any team nearest to point 0 of the path;
// buildings, nav cameras, mines and other objects are not looked at. Every
// caller passes 1 as the second argument, which chooses nothing here.
Handle ServiceFindNearestToPath(const char* path, int /*which*/) {
  World* w = W();
  const Path* p = w && path ? w->FindPath(path) : nullptr;
  if (!p || p->points.empty()) return 0;
  Handle best = 0;
  float bestDistance = kNoDistance;
  const float x = p->points[0].first, z = p->points[0].second;
  auto isUnit = [](const NearEntry& e) { return (e.kinds & (kCraftKind | kPersonKind)) != 0; };
  for (int team = 0; team < kTeams; ++team) {
    w->NearestOfTeam(
        team, Vector{x, 0.0f, z}, [&](const NearEntry& e) { return FlatDistance(e.at, x, z); }, isUnit, bestDistance,
        best);
  }
  return best;
}

Handle Nearest(Handle h, bool enemiesOnly) {
  World* w = W();
  const Object* from = Obj(w, h);
  if (!from) return 0;
  Handle best = 0;
  float bestDistance = kNoDistance;
  const Vector centre = from->where.posit;
  const Team& side = w->teams[from->team];
  for (int team = 0; team < kTeams; ++team) {
    if (enemiesOnly && (team == 0 || side.allied[team])) continue;
    w->NearestOfTeam(
        team, centre, [&](const NearEntry& e) { return Distance(centre, e.at); },
        [&](const NearEntry& e) {
          return e.handle != h && e.around && (!enemiesOnly || (e.alive && (e.kinds & kCameraPodKind) == 0));
        },
        bestDistance, best);
  }
  return best;
}

Handle ServiceFindNearestObject(Handle h) { return Nearest(h, false); }
Handle ServiceFindNearestEnemy(Handle h) { return Nearest(h, true); }

}  // namespace

HostServices MakeHostServices() {
  HostServices s{};
  s.gameTime = 0.0f;
  s.LoseMission = ServiceLoseMission;
  s.WinMission = ServiceWinMission;
  s.Service3 = ServiceService3;
  s.AddTeamScrap = ServiceAddTeamScrap;
  s.SetTeamScrap = ServiceSetTeamScrap;
  s.GetTeamScrap = ServiceGetTeamScrap;
  s.GetTeamScrapCapacity = ServiceGetTeamScrapCapacity;
  s.GetCarrier = ServiceGetCarrier;
  s.IsCarrying = ServiceIsCarrying;
  s.GetObjectDistance = ServiceGetObjectDistance;
  s.GetPathPointDistance = ServiceGetPathPointDistance;
  s.Reserved12 = ServiceReserved;
  s.Reserved13 = ServiceReserved;
  s.Reserved14 = ServiceReserved;
  s.FindNearestToPath = ServiceFindNearestToPath;
  s.FindNearestObject = ServiceFindNearestObject;
  s.FindNearestEnemy = ServiceFindNearestEnemy;
  return s;
}

// ------------------------------------------------------------------- module

Module::~Module() { Close(); }

void Module::Close() {
  if (library_) dlclose(library_);
  library_ = nullptr;
  entry_ = nullptr;
}

bool Module::Open(const std::string& path, bool privateCopy, std::string* error) {
  if (!privateCopy) return OpenImage(path, path, error);
  // The loader hands back the image it has for a name or a file it has
  // loaded, so a fresh copy of the module is loaded from a new file under a
  // new name. It is made in a folder of this process's own, which no other
  // user can reach or replace between the copy and the load, and which goes
  // as soon as the image is loaded (or refused): the loaded image stays mapped.
  static int copies = 0;
  PrivateFolder folder("qxhost-");
  if (!folder.Made()) {
    if (error) *error = "cannot copy " + path + ": " + folder.Error();
    return false;
  }
  const std::filesystem::path copy =
      folder.Path() / (std::to_string(++copies) + "-" + std::filesystem::path(path).filename().string());
  if (!CopyToNewFile(path, copy, error)) return false;
  return OpenImage(copy.string(), path, error);
}

bool Module::OpenImage(const std::string& file, const std::string& path, std::string* error) {
  library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    if (error) *error = dlerror();
    return false;
  }
  entry_ = reinterpret_cast<GetMisnAPIFunction>(dlsym(library_, "GetMisnAPI"));
  if (!entry_) {
    if (error) *error = path + " exports no GetMisnAPI";
    return false;
  }
  path_ = path;
  return true;
}

// --------------------------------------------------------------------- game

Game::Game() : Game(World()) {}

Game::Game(World world) : world_(std::make_unique<World>(std::move(world))), services_(MakeHostServices()) {
  world_->Attach(this);
  Install();
}

// The module goes first, while this world is still installed: what its
// mission objects do as they are destroyed reaches this world, not another.
Game::~Game() {
  World* previous = Current();
  Install();
  exports_ = nullptr;
  module_.Close();
  qxs::Install(previous == world_.get() ? nullptr : previous);
}

void Game::Install() { qxs::Install(world_.get()); }

bool Game::Load(const std::string& modulePath, bool privateCopy, std::string* error) {
  if (!module_.Open(modulePath, privateCopy, error)) return false;
  return Bind(module_.Entry(), error);
}

bool Game::Bind(GetMisnAPIFunction entry, std::string* error) {
  Install();
  services_.gameTime = world_->Time();
  MissionExports* exports = entry ? entry(&services_) : nullptr;
  if (!exports || exports->signature1 != kInterfaceSignature1 || exports->signature2 != kInterfaceSignature2 ||
      !exports->services) {
    if (error) *error = "the plug-in's interface signature does not match";
    return false;
  }
  exports_ = exports;
  world_->SetTimeWord(&exports_->services->gameTime);
  world_->WriteTimeWord();
  return true;
}

void Game::StartNew(bool freshLoad) {
  Install();
  if (!exports_) return;
  exports_->Start();
  if (freshLoad) exports_->LoadState(true);
  for (Handle h : world_->mapObjects_) {
    if (world_->Find(h)) exports_->ObjectAdded(h);
  }
}

void Game::Frame() {
  Install();
  world_->NoteEnd();  // an ending due before this frame (called from a scenario's change)
  const bool over = world_->Ended();
  world_->AdvanceClock();
  if (over) return;
  if (exports_) exports_->Update();
  world_->AfterFrame();
  world_->NoteEnd();
}

void Game::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool Game::RunUntilDecided(int maxFrames) {
  for (int i = 0; i < maxFrames && world_->Result().kind == Outcome::Running; ++i) Frame();
  return world_->Result().kind != Outcome::Running;
}

bool Game::RunToEnd(int maxFrames) {
  for (int i = 0; i < maxFrames && !world_->Ended(); ++i) Frame();
  return world_->Ended();
}

SavedGame Game::Save() {
  Install();
  world_->stream.BeginWrite();
  SavedGame saved;
  saved.saveResult = SaveState(false);
  saved.bytes = world_->stream.Bytes();
  saved.world = std::make_shared<const World>(world_->RestoredCopy());
  return saved;
}

bool Game::Restore(const SavedGame& saved, std::string* error) {
  PluginEvents* keep = this;
  float* timeWord = exports_ ? &exports_->services->gameTime : nullptr;
  *world_ = *saved.world;
  world_->Attach(keep);
  world_->SetTimeWord(timeWord);
  world_->WriteTimeWord();
  world_->stream.SetBytes(saved.bytes);
  if (world_->Clock()) world_->SetClock(*world_->Clock());  // the saved game's clock, for this process
  world_->log.Add(world_->Frame(), world_->Time(), "~Loaded", {std::to_string(saved.bytes.size())});
  auto failed = [&](const std::string& why) {
    world_->log.Add(world_->Frame(), world_->Time(), "~LoadFailed", {why});
    if (error) *error = why;
    return false;
  };
  // The game goes no further with a saved game its plug-in could not read.
  if (!LoadState(false)) return failed("LoadState(false) reported failure; the saved game is not restored");
  if (LeftBytesUnread()) return failed("LoadState(false) left saved bytes unread; the saved game is not restored");
  if (!AfterLoad(false)) return failed("AfterLoad(false) reported failure");
  return true;
}

// A plug-in that reads less than it wrote has read its stream out of step:
// what it took in is not the game that was saved.
bool Game::LeftBytesUnread() {
  const size_t size = world_->stream.Bytes().size();
  const size_t read = world_->stream.ReadPosition();
  if (read >= size) return false;
  const std::string unread = std::to_string(size - read);
  world_->log.Add(world_->Frame(), world_->Time(), "~UnreadBytes", {unread});
  world_->console.push_back("load: the plug-in left " + unread + " of the " + std::to_string(size) +
                            " saved bytes unread");
  return true;
}

void Game::Finish() {
  Install();
  if (exports_) exports_->Finish();
}

void Game::SwitchWorld(int world) {
  Install();
  if (exports_) exports_->WorldSwitched(world);
}

bool Game::SaveState(bool skip) {
  Install();
  return exports_ && exports_->SaveState(skip);
}

bool Game::LoadState(bool fresh) {
  Install();
  world_->stream.BeginRead();
  return exports_ && exports_->LoadState(fresh);
}

bool Game::AfterLoad(bool fresh) {
  Install();
  return exports_ && exports_->AfterLoad(fresh);
}

bool Game::PlayerJoined(int id, int team, bool flag) {
  Install();
  return exports_ && exports_->PlayerJoined(id, team, flag);
}

int Game::OwnLoss(Handle h) {
  Install();
  return exports_ ? exports_->OwnLoss(h) : 0;
}

int Game::KillNotice(Handle victim, Handle killer) {
  Install();
  return exports_ ? exports_->KillNotice(victim, killer) : 0;
}

int Game::PersonKillNotice(Handle victim, Handle killer) {
  Install();
  return exports_ ? exports_->PersonKillNotice(victim, killer) : 0;
}

std::string Game::RespawnOdf(int team) {
  Install();
  const char* odf = exports_ ? exports_->RespawnOdf(team) : nullptr;
  return odf ? odf : "";
}

void Game::ObjectAdded(Handle h) {
  if (exports_) exports_->ObjectAdded(h);
}

void Game::ObjectRemoved(Handle h) {
  if (exports_) exports_->ObjectRemoved(h);
}

}  // namespace qxs
