/*
 * Implements the mission test helpers: finding plug-ins and sample data, building a map inside a
 * test, driving a qxs::Game frame by frame, reading back its event log and world, and the
 * save-and-load comparison. MissionRun owns one Game at a time, and SaveAndLoad and LoadSaved swap
 * in a freshly loaded one, so any world reference or handle a test holds goes stale after either
 * call. The comparison plays once while keeping Snapshots (a saved game plus a copy of the
 * scenario at that frame). It then restores each snapshot into the same MissionRun, plays it on,
 * and compares RunRecords built only from the traced calls.
 */
#include "MissionHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "FreshProcess.h"
#include "Random.h"
#include "SPMission.h"

namespace mission_harness {

namespace {

// The calls a player can see or hear, recorded with their first argument (no
// handles: those differ after a load).
const std::set<std::string> kTracedCalls = {"BuildObject",  "RemoveObject",        "AudioMessage", "StopAudioMessage",
                                            "AddObjective", "ClearObjectives",     "CameraReady",  "CameraPath",
                                            "CameraObject", "CameraFinish",        "SetTeamScrap", "WinMission",
                                            "LoseMission",  "PrintConsoleMessage", "GiveWeapon"};

// The mask keeps the text at eight hex digits even where unsigned long is 64 bits, so 0xFF00FF00
// prints as "0xFF00FF00" and matches the colour constants; sixteen chars hold "0x", eight digits
// and the terminator.
std::string Hex(unsigned long colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", colour & 0xFFFFFFFFul);
  return text;
}

}  // namespace

// The shipped plug-in wins whenever it can be opened. The test-only folder is used only when the
// shipped file is missing and the test-only one exists; when neither exists, the shipped path is
// returned so a load error names it.
std::string Deliverable(const std::string& name) {
  const std::string shipped = std::string(QX_PLUGIN_DIR) + "/" + name + ".so";
  const std::string testOnly = std::string(QX_TEST_PLUGIN_DIR) + "/" + name + ".so";
  return std::ifstream(shipped) || !std::ifstream(testOnly) ? shipped : testOnly;
}

std::string SampleMap(const std::string& folder) { return std::string(QX_DATA_DIR) + "/" + folder; }

std::vector<std::string> SampleScenarioFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // With the error_code overloads a missing folder sets ec and the loop yields no files instead of
  // throwing; an error while stepping also ends the loop.
  for (fs::directory_iterator it(SampleMap(folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".scn") files.push_back(it->path().filename().string());
  }
  // Sorting makes the result independent of the order the directory lists its entries.
  std::sort(files.begin(), files.end());
  return files;
}

std::string MainScenarioFile(const std::string& folder) {
  const std::vector<std::string> files = SampleScenarioFiles(folder);
  // An exact "win.scn" beats other win files; failing that, the first win-prefixed name in sorted
  // order is taken (for example "win-fast.scn" before "win2.scn").
  if (std::count(files.begin(), files.end(), "win.scn")) return "win.scn";
  const auto win = std::find_if(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("win"); });
  if (win != files.end()) return *win;
  return files.empty() ? "" : files.front();
}

std::string SampleScenario(const std::string& folder, const std::string& name) {
  std::ifstream in(SampleMap(folder) + "/" + name + ".scn");
  // EXPECT only records the failure: a missing file leaves the stream empty, so the caller gets ""
  // and the test goes on.
  EXPECT_TRUE(in) << "no scenario " << name << " in " << folder;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each search starts just past the previous match, so a repeated wanted call needs its own later
// occurrence: calls {A, B, A} give true for {A, A} and false for {B, B}. An empty wanted list is
// always true.
bool AppearInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
  auto from = calls.begin();
  for (const std::string& call : wanted) {
    from = std::find(from, calls.end(), call);
    if (from == calls.end()) return false;
    ++from;
  }
  return true;
}

std::string Describe(const qxs::Outcome& o) {
  // Any kind other than Won or Lost is reported as "running", with no time, frame or debriefing.
  const char* kind = o.kind == qxs::Outcome::Won ? "won" : o.kind == qxs::Outcome::Lost ? "lost" : "running";
  std::ostringstream text;
  text << kind;
  if (o.kind != qxs::Outcome::Running) {
    text << " at " << o.when << " in frame " << o.frame << " with \"" << o.debriefing << "\"";
  }
  return text.str();
}

// ------------------------------------------------------------ saved blocks

SavedBlocks::SavedBlocks(const std::vector<qxs::SaveStream::Record>& records, std::vector<std::uint8_t> bytes,
                         const SavedRecord* trailing)
    : bytes_(std::move(bytes)), parts_(SavedGameParts::OfMission(records, bytes_, trailing)) {
  // parts_ is built from bytes_ after the move, which relies on bytes_ being declared before
  // parts_. A layout that does not split as expected is reported without throwing, so later reads
  // may find no blocks.
  if (!parts_.Whole()) {
    ADD_FAILURE() << "the saved game is not the engine's record, the mission's blocks and the trailing record";
  }
}

std::vector<std::string> SavedBlocks::MissionBlocks() const {
  std::vector<std::string> found;
  // With no mission block list the result is empty; a block whose name Part cannot find is left
  // out rather than reported with a count.
  if (!parts_.Blocks()) return found;
  for (const SavedPart& block : parts_.Blocks()->parts) {
    if (const StreamPart* p = Part(block.name)) found.push_back(block.name + " " + std::to_string(p->count));
  }
  return found;
}

// ------------------------------------------------------------- a test's map

MapBuilder& MapBuilder::Line(const std::string& mapLine) {
  lines_.push_back(mapLine);
  return *this;
}

MapBuilder& MapBuilder::Path(const std::string& name, const std::vector<std::pair<float, float>>& points) {
  std::string line = "path " + name;
  // std::to_string writes six decimals, so the point (1, 2) becomes "path p 1.000000 2.000000".
  for (const auto& [x, z] : points) line += " " + std::to_string(x) + " " + std::to_string(z);
  return Line(line);
}

MapBuilder& MapBuilder::Object(const std::string& odf, int team, float x, float z, const std::string& label) {
  std::string line =
      "object " + odf + " " + std::to_string(team) + " at " + std::to_string(x) + " " + std::to_string(z);
  // The label clause is written only for a non-empty label.
  if (!label.empty()) line += " label " + label;
  return Line(line);
}

MapBuilder& MapBuilder::File(const std::string& name, const std::string& text) {
  files_.emplace_back(name, text);
  return *this;
}

void MapBuilder::ApplyTo(qxs::World& world) const {
  // Files are added before any map line, so a line naming one of these files already finds it in
  // the world.
  for (const auto& [name, text] : files_) world.Files().Add(name, text);
  for (const std::string& line : lines_) {
    std::string error;
    EXPECT_TRUE(world.AddMapLine(line, &error)) << line << ": " << error;
  }
}

// ------------------------------------------------------------------- a run

MissionRun::MissionRun(const MissionSetup& setup) : setup_(setup), game_(std::make_unique<qxs::Game>()) {
  // The process state is reset before anything is loaded. Each later step that fails sets error_
  // and returns with ready_ still false. prepare runs after the map folder is read but before the
  // module is loaded and the game started.
  StartAsAFreshProcess(CalendarClock::AsTheTestFixedIt);
  if (!world().LoadSharedData(SampleMap("common"))) {
    error_ = "no shared product data";
    return;
  }
  if (!setup.map.empty() && !world().LoadMapFolder(setup.map)) {
    error_ = "cannot read the map folder " + setup.map;
    // The world's console lines are appended so the failure says why the folder was refused.
    for (const std::string& line : world().console) error_ += "\n  " + line;
    return;
  }
  if (setup.prepare) setup.prepare(world());
  // Load fills error_ itself on failure.
  if (!game_->Load(setup.module, true, &error_)) return;
  game_->StartNew();
  ready_ = true;
}

void MissionRun::Frame() { game_->Frame(); }

void MissionRun::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// done is tested before each frame and once more after the last, so at most maxFrames frames run;
// with maxFrames 0 it only tests once.
bool MissionRun::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool MissionRun::RunUntilDecided(int maxFrames) { return game_->RunUntilDecided(maxFrames); }

bool MissionRun::RunToEnd(int maxFrames) { return game_->RunToEnd(maxFrames); }

bool MissionRun::RunUntilCalled(const std::string& call, const std::string& arg0, int maxFrames) {
  // Counting first means only a call made from now on satisfies the wait, not one already in the
  // log.
  const int before = log().Count(call, arg0);
  return RunUntil([&] { return log().Count(call, arg0) > before; }, maxFrames);
}

bool MissionRun::PlayTo(const std::string& scenario, int frame) {
  qxs::Scenario steps;
  if (!steps.Parse(scenario, &error_)) return false;
  bool applied = true;
  while (world().Frame() < frame) {
    // ApplyDue is called before the && so it runs every frame even after a failure; one failed
    // step makes the result false but play still reaches the frame. A world already at or past
    // frame runs nothing and gives true.
    applied = steps.ApplyDue(*game_) && applied;
    Frame();
  }
  return applied;
}

bool MissionRun::SaveAndLoad() {
  qxs::SavedGame saved = game_->Save();
  // LoadSaved runs even when the save reported failure; the result is true only when both
  // succeeded.
  return LoadSaved(saved) && saved.saveResult;
}

bool MissionRun::LoadSaved(const qxs::SavedGame& saved) {
  // The new game starts from an empty World, so everything the run needs must come back through
  // Restore.
  auto loaded = std::make_unique<qxs::Game>(qxs::World());
  if (!loaded->Load(setup_.module, true, &error_)) return false;
  const bool restored = loaded->Restore(saved);
  // When Load fails the old game stays in place; when Restore fails the new game is kept anyway,
  // and the result reports it.
  game_ = std::move(loaded);  // the old game and its module copy go now
  return restored;
}

SavedBlocks MissionRun::Peek(const SavedRecord* trailing) {
  qxs::SavedGame saved = game_->Save();
  EXPECT_TRUE(saved.saveResult);
  // The stream's records are read after Save, so they describe the bytes this save wrote.
  return SavedBlocks(world().stream.Records(), saved.bytes, trailing);
}

bool MissionRun::Apply(const std::string& scenarioLine) {
  qxs::Scenario once;
  // The "at 0" prefix makes the single line due at once; a line that fails to parse leaves its
  // reason in error_.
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
  // ASSERT in a void method returns early, so a missing object is never passed to the world.
  ASSERT_NE(Obj(h), nullptr) << "nothing to kill: " << h;
  world().Kill(h, by);
}

void MissionRun::Damage(Handle h, float amount, Handle by) {
  ASSERT_NE(Obj(h), nullptr) << "nothing to damage: " << h;
  world().Damage(h, amount, by);
}

void MissionRun::FinishAudio() { world().FinishAllAudio(); }

void MissionRun::FinishAudio(const std::string& file) { world().FinishAudioFile(file); }

void MissionRun::CancelCamera() { world().camera.cancelled = true; }

Handle MissionRun::HopOut() { return world().HopOut(world().localTeam); }

void MissionRun::EnterCraft(Handle craft) { world().EnterCraft(craft); }

Handle MissionRun::Newest(const std::string& odf) {
  Handle newest = 0;
  for (Handle h : world().Handles()) {
    // The ODF comparison ignores case, and the last match in the order Handles() gives is kept; 0
    // stays when nothing matches.
    if (qxs::Lower(world().Find(h)->odf) == qxs::Lower(odf)) newest = h;
  }
  return newest;
}

int MissionRun::CountAround(const std::string& odf) {
  int count = 0;
  // The bool comparison adds 1 for each match.
  for (Handle h : world().Handles()) count += qxs::Lower(world().Find(h)->odf) == qxs::Lower(odf);
  return count;
}

bool MissionRun::Started(const std::string& audioFile) { return log().Count("AudioMessage", audioFile) > 0; }

bool MissionRun::Playing(const std::string& audioFile) {
  const auto& audio = world().AudioLog();
  // Walking the audio log from its end means only the latest message of that file decides; a file
  // never started gives false.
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
  // frame is inclusive: an event in that very frame counts.
  for (const qxs::Event* e : log().All(call, arg0)) count += e->frame >= frame;
  return count;
}

int MissionRun::FrameOfFirst(const std::string& call, const std::string& arg0) {
  const qxs::Event* e = log().First(call, arg0);
  return e ? e->frame : -1;
}

std::vector<int> MissionRun::FramesOf(const std::string& call, const std::string& arg0, size_t argIndex,
                                      const std::string& value) {
  std::vector<int> frames;
  for (const qxs::Event* e : log().All(call, arg0)) {
    if (e->Arg(argIndex) == value) frames.push_back(e->frame);
  }
  return frames;
}

std::vector<std::string> MissionRun::CallsInFrame(int frame, const std::vector<std::string>& calls) {
  std::vector<std::string> made;
  for (const qxs::Event& e : log().Events()) {
    // Events are filtered by frame and by the named calls but kept in log order.
    if (e.frame != frame || std::find(calls.begin(), calls.end(), e.call) == calls.end()) continue;
    made.push_back(e.call + " " + e.Arg(0));
  }
  return made;
}

std::string MissionRun::OrderOf(Handle unit) {
  const qxs::Object* o = Obj(unit);
  if (!o) return "gone";
  // A command with a path names the path, otherwise the target handle, e.g. "3 scrapfield" or "3
  // 57".
  return std::to_string(o->command) + " " + (o->commandPath.empty() ? std::to_string(o->who) : o->commandPath);
}

std::vector<std::string> MissionRun::ConsoleLines(const std::string& beginning) {
  std::vector<std::string> lines;
  for (const std::string& line : world().console) {
    // compare(0, size) tests only the start of each line; an empty beginning matches every console
    // line.
    if (line.compare(0, beginning.size(), beginning) == 0) lines.push_back(line);
  }
  return lines;
}

// ------------------------------------------------- the save-and-load check

int RunRecord::FrameOf(const std::string& text) const {
  const std::vector<int> all = FramesOf(text);
  return all.empty() ? -1 : all.front();
}

std::vector<int> RunRecord::FramesOf(const std::string& text) const {
  std::vector<int> found;
  for (const std::string& line : trace) {
    // Each trace line is "<frame> <call> [args]". The text matches the whole rest of the line, or
    // a prefix of it followed by a space: "120 AudioMessage a.wav" matches "AudioMessage" and
    // "AudioMessage a.wav" but not "Audio".
    size_t space = line.find(' ');
    if (line.compare(space + 1, std::string::npos, text) == 0 ||
        line.compare(space + 1, text.size() + 1, text + " ") == 0) {
      found.push_back(std::stoi(line.substr(0, space)));
    }
  }
  return found;
}

namespace {

// A saved game kept during a run, with where the scenario stood.
struct Snapshot {
  // The scenario is copied with the save, so a resumed run applies the remaining steps from that
  // very point.
  int frame;
  qxs::SavedGame saved;
  qxs::Scenario scenario;
};

// Plays on from the run's frame until the game ends (the ending's delay
// played through) or the play's frames are used up. At each frame of `keepAt` (before its world changes)
// a saved game is kept; at `saveLoadAt` the game is saved and loaded.
void PlayOn(MissionRun& run, qxs::Scenario& scenario, const Play& play, int saveLoadAt,
            const std::vector<int>& keepAt = {}, std::vector<Snapshot>* kept = nullptr) {
  // Within each frame the order is: keep a snapshot, save and load, apply the due scenario steps,
  // the everyFrame rule, then run the frame. Snapshots are thus taken before that frame's changes,
  // which the resumed run applies itself.
  while (run.world().Frame() < play.maxFrames && !run.world().Ended()) {
    const int frame = run.world().Frame();
    if (kept && std::find(keepAt.begin(), keepAt.end(), frame) != keepAt.end()) {
      kept->push_back(Snapshot{frame, run.game().Save(), scenario});
    }
    if (frame == saveLoadAt) {
      EXPECT_TRUE(run.SaveAndLoad()) << "at frame " << saveLoadAt;
    }
    EXPECT_TRUE(scenario.ApplyDue(run.game())) << "scenario steps due by frame " << frame;
    if (play.everyFrame) play.everyFrame(run);
    run.Frame();
  }
}

RunRecord RecordOf(MissionRun& run) {
  RunRecord record;
  record.outcome = run.Outcome();
  record.frames = run.world().Frame();
  record.ended = run.world().Ended();
  for (const qxs::Event& e : run.log().Events()) {
    // Only the calls in kTracedCalls enter the trace, because the others carry handles that differ
    // after a load.
    if (!kTracedCalls.count(e.call)) continue;
    std::string line = std::to_string(e.frame) + " " + e.call;
    // RemoveObject names its object by handle first, then by ODF, GiveWeapon
    // its object first, then the weapon; CameraObject names only handles.
    const bool objectFirst = e.call == "RemoveObject" || e.call == "GiveWeapon";
    // A RemoveObject with (handle, "avtank") in frame 120 gives "120 RemoveObject avtank";
    // CameraObject keeps only its frame and call name.
    if (!e.args.empty() && e.call != "CameraObject") line += " " + e.Arg(objectFirst ? 1 : 0);
    // AddObjective also records its second argument.
    if (e.call == "AddObjective") line += " " + e.Arg(1);
    record.trace.push_back(line);
  }
  return record;
}

bool ParseScenario(const Play& play, qxs::Scenario& scenario) {
  std::string error;
  EXPECT_TRUE(scenario.Parse(play.scenario, &error)) << error;
  // Success is judged by error staying empty, not by Parse's return value.
  return error.empty();
}

void ExpectAlike(const RunRecord& whole, const RunRecord& resumed) {
  EXPECT_EQ(Describe(resumed.outcome), Describe(whole.outcome));
  EXPECT_EQ(resumed.frames, whole.frames);
  EXPECT_EQ(resumed.ended, whole.ended);
  // The first difference is the telling one; the rest follows from it.
  auto differ = std::mismatch(whole.trace.begin(), whole.trace.end(), resumed.trace.begin(), resumed.trace.end());
  if (differ.first != whole.trace.end() || differ.second != resumed.trace.end()) {
    ADD_FAILURE() << "the runs part at: uninterrupted \""
                  << (differ.first != whole.trace.end() ? *differ.first : "(end)") << "\", resumed \""
                  << (differ.second != resumed.trace.end() ? *differ.second : "(end)") << "\"";
  }
}

}  // namespace

RunRecord PlayThrough(const MissionSetup& setup, const Play& play, int saveLoadAt) {
  MissionRun run(setup);
  EXPECT_TRUE(run.Ready()) << run.Error();
  qxs::Scenario scenario;
  // Without a ready run or a parsed scenario the record is empty, with frames 0 and ended false.
  if (!run.Ready() || !ParseScenario(play, scenario)) return RunRecord{};
  PlayOn(run, scenario, play, saveLoadAt);
  return RecordOf(run);
}

RunRecord ExpectSameOutcomeWhenSavedAt(const MissionSetup& setup, const Play& play, const std::vector<int>& frames) {
  MissionRun run(setup);
  EXPECT_TRUE(run.Ready()) << run.Error();
  qxs::Scenario scenario;
  if (!run.Ready() || !ParseScenario(play, scenario)) return RunRecord{};
  std::vector<Snapshot> kept;
  // A saveLoadAt of -1 means the first play never saves and loads.
  PlayOn(run, scenario, play, -1, frames, &kept);
  const RunRecord whole = RecordOf(run);
  for (int f : frames) {
    // Each requested frame the play never reached is reported, since it has no snapshot to resume.
    if (std::none_of(kept.begin(), kept.end(), [f](const Snapshot& k) { return k.frame == f; })) {
      ADD_FAILURE() << "the run ends before frame " << f;
    }
  }
  for (Snapshot& k : kept) {
    SCOPED_TRACE("saved and loaded at frame " + std::to_string(k.frame));
    EXPECT_TRUE(k.saved.saveResult);
    // LoadSaved replaces the run's game, so each snapshot resumes in a fresh copy of the module,
    // one after another on the same MissionRun.
    EXPECT_TRUE(run.LoadSaved(k.saved)) << run.Error();
    // PlayOn consumes the snapshot's own scenario copy, so each snapshot can be resumed only once.
    PlayOn(run, k.scenario, play, -1);
    ExpectAlike(whole, RecordOf(run));
  }
  return whole;
}

void ExpectBlockCounts(MissionRun& run, int bools, int floats, int handles, int ints, const SavedRecord* trailing) {
  const SavedBlocks saved = run.Peek(trailing);
  std::vector<std::string> expected;
  const std::pair<const char*, int> blocks[] = {
      {"bools", bools}, {"floats", floats}, {"handles", handles}, {"ints", ints}};
  for (const auto& [name, count] : blocks) {
    // Blocks with a zero count are expected to be absent; the rest must appear in exactly the
    // order bools, floats, handles, ints.
    if (count > 0) expected.push_back(std::string(name) + " " + std::to_string(count));
  }
  EXPECT_EQ(saved.MissionBlocks(), expected) << "the mission's blocks follow the engine's record";
}

void ExpectPinned(const SlotPins& pins) {
  // Every pin must hold the same value in the mission's header as in its saved position, in both
  // lists.
  for (const SlotPin& pin : pins.readElsewhere) EXPECT_EQ(pin.value, pin.saved) << pin.name << ", read elsewhere";
  for (const SlotPin& pin : pins.unseenByTheSavedBytes) {
    EXPECT_EQ(pin.value, pin.saved) << pin.name << ", unseen by the saved bytes";
  }
}

// The variable is overwritten for the life of this object; the destructor unsets it.
FixedClock::FixedClock(long long seconds) { setenv(kFixedClockVariable, std::to_string(seconds).c_str(), 1); }

FixedClock::~FixedClock() { unsetenv(kFixedClockVariable); }

}  // namespace mission_harness
