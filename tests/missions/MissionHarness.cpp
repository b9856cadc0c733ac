#include "MissionHarness.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace mission_harness {

namespace {

// The calls a player can see or hear, recorded with their first argument (no
// handles: those differ after a load).
const std::set<std::string> kTracedCalls = {"BuildObject",  "RemoveObject",       "AudioMessage", "StopAudioMessage",
                                            "AddObjective", "ClearObjectives",    "CameraReady",  "CameraPath",
                                            "CameraObject", "CameraFinish",       "SetTeamScrap", "WinMission",
                                            "LoseMission",  "PrintConsoleMessage"};

std::string Hex(unsigned long colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", colour & 0xFFFFFFFFul);
  return text;
}

}  // namespace

std::string Deliverable(const std::string& name) { return std::string(QX_PLUGIN_DIR) + "/" + name + ".so"; }

std::string SampleMap(const std::string& folder) { return std::string(QX_DATA_DIR) + "/" + folder; }

std::string SampleScenario(const std::string& folder, const std::string& name) {
  std::ifstream in(SampleMap(folder) + "/" + name + ".scn");
  EXPECT_TRUE(in) << "no scenario " << name << " in " << folder;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Describe(const qxs::Outcome& o) {
  const char* kind = o.kind == qxs::Outcome::Won ? "won" : o.kind == qxs::Outcome::Lost ? "lost" : "running";
  std::ostringstream text;
  text << kind;
  if (o.kind != qxs::Outcome::Running) {
    text << " at " << o.when << " in frame " << o.frame << " with \"" << o.debriefing << "\"";
  }
  return text.str();
}

// ------------------------------------------------------------ saved blocks

SavedBlocks::SavedBlocks(std::vector<qxs::SaveStream::Record> records, std::vector<std::uint8_t> bytes,
                         size_t trailingRecords)
    : records_(std::move(records)), bytes_(std::move(bytes)), trailing_(trailingRecords) {
  size_t at = 0;
  for (const auto& r : records_) {
    offsets_.push_back(at);
    at += r.bytes;
  }
  EXPECT_EQ(at, bytes_.size()) << "every byte belongs to a record";
}

std::vector<qxs::SaveStream::Record> SavedBlocks::Trailing() const {
  const size_t first = records_.size() >= trailing_ ? records_.size() - trailing_ : 0;
  return std::vector<qxs::SaveStream::Record>(records_.begin() + static_cast<std::ptrdiff_t>(first), records_.end());
}

const std::uint8_t* SavedBlocks::TrailingData(size_t k) const {
  const size_t record = records_.size() - trailing_ + k;
  return record < records_.size() ? bytes_.data() + offsets_[record] : nullptr;
}

// ------------------------------------------------------------------- a run

MissionRun::MissionRun(const MissionSetup& setup) : setup_(setup), game_(std::make_unique<qxs::Game>()) {
  if (!world().LoadSharedData(SampleMap("common"))) {
    error_ = "no shared product data";
    return;
  }
  if (!world().LoadMapFolder(setup.map)) {
    error_ = "cannot read the map folder " + setup.map;
    for (const std::string& line : world().console) error_ += "\n  " + line;
    return;
  }
  if (setup.prepare) setup.prepare(world());
  if (!game_->Load(setup.module, true, &error_)) return;
  game_->StartNew();
  started_ = true;
}

void MissionRun::Frame() { game_->Frame(); }

void MissionRun::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool MissionRun::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool MissionRun::RunUntilDecided(int maxFrames) { return game_->RunUntilDecided(maxFrames); }

bool MissionRun::RunUntilCalled(const std::string& call, const std::string& arg0, int maxFrames) {
  const int before = log().Count(call, arg0);
  return RunUntil([&] { return log().Count(call, arg0) > before; }, maxFrames);
}

bool MissionRun::SaveAndLoad() {
  qxs::SavedGame saved = game_->Save();
  return LoadSaved(saved) && saved.saveResult;
}

bool MissionRun::LoadSaved(const qxs::SavedGame& saved) {
  auto loaded = std::make_unique<qxs::Game>(qxs::World());
  if (!loaded->Load(setup_.module, true, &error_)) return false;
  const bool restored = loaded->Restore(saved);
  game_ = std::move(loaded);  // the old game and its module copy go now
  return restored;
}

SavedBlocks MissionRun::Peek(size_t trailingRecords) {
  qxs::SavedGame saved = game_->Save();
  EXPECT_TRUE(saved.saveResult);
  return SavedBlocks(world().stream.Records(), saved.bytes, trailingRecords);
}

bool MissionRun::Apply(const std::string& scenarioLine) {
  qxs::Scenario once;
  if (!once.Parse("at 0 " + scenarioLine, &error_)) return false;
  return once.ApplyDue(*game_);
}

void MissionRun::MoveToPath(Handle h, const std::string& path, int point) {
  EXPECT_TRUE(Apply("move handle " + std::to_string(h) + " path " + path + " " + std::to_string(point)))
      << "moving " << h << " to " << path;
}

void MissionRun::MoveNear(Handle h, Handle other, float distance) {
  EXPECT_TRUE(Apply("move handle " + std::to_string(h) + " near handle " + std::to_string(other) + " " +
                    std::to_string(distance)));
}

void MissionRun::Kill(Handle h, Handle by) {
  ASSERT_NE(Obj(h), nullptr) << "nothing to kill: " << h;
  world().Kill(h, by);
}

void MissionRun::Damage(Handle h, float amount, Handle by) {
  ASSERT_NE(Obj(h), nullptr) << "nothing to damage: " << h;
  world().Damage(h, amount, by);
}

void MissionRun::FinishAudio() { world().FinishAllAudio(); }

void MissionRun::FinishAudio(const std::string& file) {
  for (const qxs::Audio& a : world().AudioLog()) {
    if (qxs::Lower(a.file) == qxs::Lower(file)) world().FinishAudio(a.id);
  }
}

void MissionRun::CancelCamera() { world().camera.cancelled = true; }

Handle MissionRun::HopOut() { return world().HopOut(world().localTeam); }

void MissionRun::EnterCraft(Handle craft) { world().EnterCraft(craft); }

Handle MissionRun::Newest(const std::string& odf) {
  Handle newest = 0;
  for (Handle h : world().Handles()) {
    if (qxs::Lower(world().Find(h)->odf) == qxs::Lower(odf)) newest = h;
  }
  return newest;
}

int MissionRun::CountAround(const std::string& odf) {
  int count = 0;
  for (Handle h : world().Handles()) count += qxs::Lower(world().Find(h)->odf) == qxs::Lower(odf);
  return count;
}

bool MissionRun::Started(const std::string& audioFile) { return log().Count("AudioMessage", audioFile) > 0; }

bool MissionRun::Playing(const std::string& audioFile) {
  const auto& audio = world().AudioLog();
  for (auto a = audio.rbegin(); a != audio.rend(); ++a) {
    if (qxs::Lower(a->file) == qxs::Lower(audioFile)) return !world().AudioDone(a->id);
  }
  return false;
}

std::vector<std::string> MissionRun::Objectives() {
  std::vector<std::string> shown;
  for (const qxs::Objective& o : world().objectives) shown.push_back(o.file + " " + Hex(o.colour));
  return shown;
}

int MissionRun::CountSince(int frame, const std::string& call, const std::string& arg0) {
  int count = 0;
  for (const qxs::Event* e : log().All(call, arg0)) count += e->frame >= frame;
  return count;
}

// ------------------------------------------------- the save-and-load check

int RunRecord::FrameOf(const std::string& text) const {
  for (const std::string& line : trace) {
    size_t space = line.find(' ');
    if (line.compare(space + 1, std::string::npos, text) == 0 ||
        line.compare(space + 1, text.size() + 1, text + " ") == 0) {
      return std::stoi(line.substr(0, space));
    }
  }
  return -1;
}

RunRecord PlayThrough(const MissionSetup& setup, const Play& play, int saveLoadAt) {
  RunRecord record;
  MissionRun run(setup);
  EXPECT_TRUE(run.Started()) << run.Error();
  if (!run.Started()) return record;
  qxs::Scenario scenario;
  std::string error;
  EXPECT_TRUE(scenario.Parse(play.scenario, &error)) << error;
  for (int f = 0; f < play.maxFrames && run.Outcome().kind == qxs::Outcome::Running; ++f) {
    if (run.world().Frame() == saveLoadAt) {
      EXPECT_TRUE(run.SaveAndLoad()) << "at frame " << saveLoadAt;
    }
    EXPECT_TRUE(scenario.ApplyDue(run.game())) << "scenario steps due by frame " << run.world().Frame();
    if (play.everyFrame) play.everyFrame(run);
    run.Frame();
  }
  record.outcome = run.Outcome();
  record.frames = run.world().Frame();
  for (const qxs::Event& e : run.log().Events()) {
    if (!kTracedCalls.count(e.call)) continue;
    std::string line = std::to_string(e.frame) + " " + e.call;
    // RemoveObject names its object by handle first, then by ODF; CameraObject
    // names only handles.
    if (!e.args.empty() && e.call != "CameraObject") line += " " + e.Arg(e.call == "RemoveObject" ? 1 : 0);
    if (e.call == "AddObjective") line += " " + e.Arg(1);
    record.trace.push_back(line);
  }
  return record;
}

RunRecord ExpectSameOutcomeWhenSavedAt(const MissionSetup& setup, const Play& play, const std::vector<int>& frames) {
  RunRecord whole = PlayThrough(setup, play);
  for (int f : frames) {
    SCOPED_TRACE("saved and loaded at frame " + std::to_string(f));
    EXPECT_LT(f, whole.frames) << "the run ends before this frame";
    RunRecord resumed = PlayThrough(setup, play, f);
    EXPECT_EQ(Describe(resumed.outcome), Describe(whole.outcome));
    EXPECT_EQ(resumed.frames, whole.frames);
    // The first difference is the telling one; the rest follows from it.
    auto differ = std::mismatch(whole.trace.begin(), whole.trace.end(), resumed.trace.begin(), resumed.trace.end());
    if (differ.first != whole.trace.end() || differ.second != resumed.trace.end()) {
      ADD_FAILURE() << "the runs part at: uninterrupted \""
                    << (differ.first != whole.trace.end() ? *differ.first : "(end)") << "\", resumed \""
                    << (differ.second != resumed.trace.end() ? *differ.second : "(end)") << "\"";
    }
  }
  return whole;
}

}  // namespace mission_harness
