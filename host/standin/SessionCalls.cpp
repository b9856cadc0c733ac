// Objectives, messages, audio, camera and the end of the game; environment,
// interface and session variables; files; the saved game; maths.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Calls.h"

using namespace qxs;
using namespace qxs::calls;

namespace {

// A file name as the readers take it: the name itself, else its ".odf".
const IniFile* Resolve(World& w, const char* file) {
  if (!file || !*file) return nullptr;
  const IniFile* ini = w.Files().Ini(file);
  if (!ini && !std::strchr(file, '.')) ini = w.Files().Ini(FileStore::OdfFileName(file));
  return ini;
}

const std::string* Value(char kind, const char* file, const char* section, const char* key) {
  World* w = W();
  if (w && w->odfLookups) w->odfLookups->push_back(OdfLookup{kind, S(file), S(section), S(key)});
  const IniFile* ini = w ? Resolve(*w, file) : nullptr;
  return ini && section && key ? ini->Find(section, key) : nullptr;
}

// A write is logged when it changes the variable: the rules engine writes
// the shell's display every frame, mostly with what it shows already.
template <typename T>
void SetInterfaceVariable(World& w, const char* call, std::map<std::string, T>& variables, const char* name, T value,
                          Arg logged) {
  auto [variable, added] = variables.try_emplace(name, value);
  if (!added && variable->second == value) return;
  variable->second = std::move(value);
  Note(w, call, {S(name), std::move(logged)});
}

bool ParseInt(const std::string& text, long& out) {
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 0);
  return end != text.c_str();
}

}  // namespace

// ---- objectives, messages, audio, camera, end of game -----------------------

void ClearObjectives() {
  World* w = W();
  if (!w) return;
  Note(*w, "ClearObjectives", {});
  w->objectives.clear();
}

void AddObjective(const char* file, unsigned long colour, float seconds) {
  World* w = W();
  if (!w) return;
  Note(*w, "AddObjective", {S(file), X(colour), F(seconds)});
  w->objectives.push_back(Objective{file ? file : "", colour & 0xFFFFFFFFul, seconds});
}

void SetObjectiveOn(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetObjectiveOn", {N(h)});
  if (!o) return;
  o->objectiveOn = true;
}

void SetObjectiveOff(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetObjectiveOff", {N(h)});
  if (!o) return;
  o->objectiveOn = false;
}

void SetObjectiveName(Handle h, const char* name) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetObjectiveName", {N(h), S(name)});
  if (!o) return;
  o->objectiveName = name ? name : "";
}

void SetUserTarget(Handle h) {
  World* w = W();
  if (!w) return;
  Note(*w, "SetUserTarget", {N(h)});
  w->userTarget = h;
}

bool IsInfo(const char* odf) {
  World* w = W();
  return w && odf && !w->infoOdf.empty() && Lower(w->infoOdf) == Lower(odf);
}

int AudioMessage(const char* file, bool purge) {
  World* w = W();
  if (!w) return 0;
  int id = w->StartAudio(file ? file : "");
  Note(*w, "AudioMessage", {file ? file : "", B(purge), N(id)});
  return id;
}

bool IsAudioMessageDone(int id) {
  World* w = W();
  return !w || w->AudioDone(id);
}

void StopAudioMessage(int id) {
  World* w = W();
  if (!w) return;
  Note(*w, "StopAudioMessage", {N(id)});
  w->FinishAudio(id);
}

void PrintConsoleMessage(const char* text) {
  World* w = W();
  if (!w) return;
  Note(*w, "PrintConsoleMessage", {S(text)});
  w->console.push_back(text ? text : "");
}

// The plain message box line shows in white.
void AddToMessagesBox(const char* text) {
  World* w = W();
  if (!w) return;
  Note(*w, "AddToMessagesBox", {S(text)});
  w->messageBox.emplace_back(text ? text : "", 0xFFFFFFFFul);
}

void AddToMessagesBox2(const char* text, unsigned long colour) {
  World* w = W();
  if (!w) return;
  Note(*w, "AddToMessagesBox2", {S(text), X(colour)});
  w->messageBox.emplace_back(text ? text : "", colour & 0xFFFFFFFFul);
}

void SetColorFade(float ratio, float rate, unsigned long colour) {
  World* w = W();
  if (w) Note(*w, "SetColorFade", {F(ratio), F(rate), X(colour)});
}

void NoteGameoverWithCustomMessage(const char* text) {
  World* w = W();
  if (!w) return;
  Note(*w, "NoteGameoverWithCustomMessage", {S(text)});
  w->gameoverNote = text ? text : "";
}

void NoteGameoverByScore(Handle winner) {
  World* w = W();
  if (!w) return;
  Note(*w, "NoteGameoverByScore", {N(winner)});
  w->gameoverNote = std::string("score limit: ") + GetPlayerName(winner);
}

void NoteGameoverByKillLimit(Handle winner) {
  World* w = W();
  if (!w) return;
  Note(*w, "NoteGameoverByKillLimit", {N(winner)});
  w->gameoverNote = std::string("kill limit: ") + GetPlayerName(winner);
}

void NoteGameoverByTimelimit() {
  World* w = W();
  if (!w) return;
  Note(*w, "NoteGameoverByTimelimit", {});
  w->gameoverNote = "time limit";
}

void SetTimerBox(const char* text) {
  World* w = W();
  if (!w) return;
  Note(*w, "SetTimerBox", {S(text)});
  w->timerBox = text ? text : "";
}

void StartCockpitTimer(int seconds, int warn, int alert) {
  World* w = W();
  if (!w) return;
  Note(*w, "StartCockpitTimer", {N(seconds), N(warn), N(alert)});
  w->cockpitTimer = seconds;
  w->cockpitClock = CockpitTimer{true, true, false, w->Time(), seconds, warn, alert, 0.0f};
}

// A second call keeps the countdown the first one started.
void DoGameover(float seconds) {
  World* w = W();
  if (!w) return;
  Note(*w, "DoGameover", {F(seconds)});
  if (w->gameoverAt) return;
  w->doGameoverSeconds = seconds;
  w->gameoverAt = w->Time() + seconds;
}

void CameraReady() {
  World* w = W();
  if (!w) return;
  Note(*w, "CameraReady", {});
  w->camera = Camera{};
  w->camera.ready = true;
}

// A path move ends once it has run the world's camera-path frames, or when the
// player cancels; a path the map does not have ends at once.
bool CameraPath(const char* path, int height, int speed, Handle target) {
  World* w = W();
  if (!w) return true;
  Camera& c = w->camera;
  std::string name = path ? path : "";
  // Logged when the shot changes: a new path, or a height, speed or subject
  // of its own (a camera that sinks or climbs along its path).
  if (c.path != name || c.height != height || c.speed != speed || c.target != target) {
    Note(*w, "CameraPath", {name, N(height), N(speed), N(target)});
  }
  if (c.path != name) {
    c.path = name;
    c.framesRun = 0;
  }
  c.height = height;
  c.speed = speed;
  c.target = target;
  // At speed 0 the camera holds on the path: the move never runs out.
  const bool ranOut = speed != 0 && c.framesRun >= w->cameraPathFrames;
  return c.cancelled || !w->FindPath(name) || ranOut;
}

// An object camera ends when the player cancels or the object is gone.
bool CameraObject(Handle object, float x, float y, float z, Handle target) {
  World* w = W();
  if (!w) return true;
  Camera& c = w->camera;
  const Vector offset{x, y, z};
  const bool moved = offset.x != c.offset.x || offset.y != c.offset.y || offset.z != c.offset.z;
  if (c.object != object || c.target != target || moved) {
    Note(*w, "CameraObject", {N(object), N(target), Where(offset)});
  }
  c.object = object;
  c.offset = offset;
  c.target = target;
  return c.cancelled || !w->Find(object);
}

bool CameraCancelled() {
  World* w = W();
  return w && w->camera.cancelled;
}

void CameraFinish() {
  World* w = W();
  if (!w) return;
  Note(*w, "CameraFinish", {});
  w->camera = Camera{};
}

void StartCockpitTimerUp(int seconds, int warn, int alert) {
  World* w = W();
  if (!w) return;
  Note(*w, "StartCockpitTimerUp", {N(seconds), N(warn), N(alert)});
  w->cockpitClock = CockpitTimer{true, true, true, w->Time(), seconds, warn, alert, 0.0f};
}

// A stopped timer keeps showing the time it stopped at.
void StopCockpitTimer() {
  World* w = W();
  if (!w) return;
  Note(*w, "StopCockpitTimer", {});
  if (!w->cockpitClock.running) return;
  w->cockpitClock.running = false;
  w->cockpitClock.stoppedAt = w->Time();
}

void HideCockpitTimer() {
  World* w = W();
  if (!w) return;
  Note(*w, "HideCockpitTimer", {});
  w->cockpitClock.shown = false;
}

// A countdown shows the seconds left rounded up, so that it reads 0 only once
// its time is up; a count-up timer shows the whole seconds it has counted.
int GetCockpitTimer() {
  World* w = W();
  if (!w) return 0;
  const float shown = w->cockpitClock.Seconds(w->Time());
  return static_cast<int>(w->cockpitClock.countsUp ? std::floor(shown) : std::ceil(shown));
}

// ---- environment, interface and session variables ---------------------------

void StartEarthQuake(float magnitude) {
  World* w = W();
  if (!w) return;
  Note(*w, "StartEarthQuake", {F(magnitude)});
  w->earthQuake = magnitude;
}

void UpdateEarthQuake(float magnitude) {
  World* w = W();
  if (!w) return;
  Note(*w, "UpdateEarthQuake", {F(magnitude)});
  w->earthQuake = magnitude;
}

bool IsNetworkOn() {
  World* w = W();
  return w && w->networkOn;
}

int GetCurWorld() {
  World* w = W();
  return w ? w->currentWorld : 0;
}

bool ImServer() {
  World* w = W();
  return !w || !w->networkOn || w->server;
}

int GetVarItemInt(const char* name) {
  World* w = W();
  if (!w || !name) return 0;
  auto it = w->sessionInts.find(name);
  return it == w->sessionInts.end() ? 0 : it->second;
}

int IFace_GetInteger(const char* name) {
  World* w = W();
  if (!w || !name) return 0;
  auto it = w->ifaceInts.find(name);
  return it == w->ifaceInts.end() ? 0 : it->second;
}

void IFace_SetFloat(const char* name, float value) {
  World* w = W();
  if (w && name) SetInterfaceVariable(*w, "IFace_SetFloat", w->ifaceFloats, name, value, F(value));
}

void IFace_SetInteger(const char* name, int value) {
  World* w = W();
  if (w && name) SetInterfaceVariable(*w, "IFace_SetInteger", w->ifaceInts, name, value, N(value));
}

void IFace_SetString(const char* name, const char* value) {
  World* w = W();
  if (w && name)
    SetInterfaceVariable(*w, "IFace_SetString", w->ifaceStrings, name, std::string(value ? value : ""), S(value));
}

// Logged with the rate written: the world's, whatever it is (the clock runs
// at 10 frames a second when it is not positive).
void EnableHighTPS(int& rate) {
  World* w = W();
  if (w && w->misreportedTickRate) rate = *w->misreportedTickRate;
  else rate = w ? w->tickRate : 10;
  if (w) Note(*w, "EnableHighTPS", {N(rate)});
}

void AllowRandomTracks(bool allow) {
  World* w = W();
  if (!w) return;
  Note(*w, "AllowRandomTracks", {B(allow)});
  w->randomTracks = allow;
}

void SetAutoGroupUnits(bool autoGroup) {
  World* w = W();
  if (!w) return;
  Note(*w, "SetAutoGroupUnits", {B(autoGroup)});
  w->autoGroup = autoGroup;
}

// ---- files ------------------------------------------------------------------

const char* GetMapTRNFilename() {
  World* w = W();
  return w ? w->trnName.c_str() : "";
}

bool OpenODF(const char* file) {
  World* w = W();
  if (!w) return false;
  ++w->openOdfs;
  return Resolve(*w, file) != nullptr;
}

void CloseODF(const char*) {
  if (World* w = W()) --w->openOdfs;
}

bool GetODFString(const char* file, const char* section, const char* key, int size, char* out, const char* fallback) {
  const std::string* v = Value('s', file, section, key);
  const char* text = v ? v->c_str() : fallback;
  if (text && out && size > 0) {
    size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memmove(out, text, n);
    out[n] = '\0';
  }
  return v != nullptr;
}

bool GetODFInt(const char* file, const char* section, const char* key, int* out, int fallback) {
  const std::string* v = Value('i', file, section, key);
  long parsed = 0;
  bool ok = v && ParseInt(*v, parsed);
  if (out) *out = ok ? static_cast<int>(std::clamp<long>(parsed, INT32_MIN, INT32_MAX)) : fallback;
  return ok;
}

bool GetODFFloat(const char* file, const char* section, const char* key, float* out, float fallback) {
  const std::string* v = Value('f', file, section, key);
  char* end = nullptr;
  float parsed = v ? std::strtof(v->c_str(), &end) : 0.0f;
  bool ok = v && end != v->c_str() && std::isfinite(parsed);
  if (out) *out = ok ? parsed : fallback;
  return ok;
}

bool GetODFBool(const char* file, const char* section, const char* key, bool* out, bool fallback) {
  const std::string* v = Value('b', file, section, key);
  std::string text = v ? Lower(*v) : std::string();
  bool ok = true, value = fallback;
  if (text == "true" || text == "1" || text == "yes" || text == "on") value = true;
  else if (text == "false" || text == "0" || text == "no" || text == "off") value = false;
  else ok = false;
  if (out) *out = ok ? value : fallback;
  return ok;
}

bool GetODFColor(const char* file, const char* section, const char* key, unsigned long* out, unsigned long fallback) {
  const std::string* v = Value('c', file, section, key);
  char* end = nullptr;
  unsigned long parsed = v ? std::strtoul(v->c_str(), &end, 0) : 0;
  bool ok = v && end != v->c_str();
  if (out) *out = ok ? (parsed & 0xFFFFFFFFul) : fallback;
  return ok;
}

bool DoesODFExist(const char* odf) {
  World* w = W();
  return w && odf && w->Files().OdfExists(odf);
}

bool DoesFileExist(const char* file) {
  World* w = W();
  return w && file && w->Files().Exists(file);
}

// ---- saved game -------------------------------------------------------------

bool Write(const bool* values, int count) {
  World* w = W();
  return w && w->stream.Write('b', values, count, sizeof(bool));
}
bool Write(const float* values, int count) {
  World* w = W();
  return w && w->stream.Write('f', values, count, sizeof(float));
}
bool Write(const int* values, int count) {
  World* w = W();
  return w && w->stream.Write('i', values, count, sizeof(int));
}
bool Write(const void* bytes, int size) {
  World* w = W();
  return w && w->stream.Write('r', bytes, size, 1);
}

// A bool comes back as 0 or 1 whatever byte the stream holds, as a bool must.
// The saved bytes come back as they are, as a byte stream's would: a damaged
// saved game may hand the plug-in a bool byte that is neither 0 nor 1.
bool Read(bool* values, int count) {
  World* w = W();
  return w && w->stream.Read('b', values, count, 1);
}
bool Read(float* values, int count) {
  World* w = W();
  return w && w->stream.Read('f', values, count, sizeof(float));
}
bool Read(int* values, int count) {
  World* w = W();
  return w && w->stream.Read('i', values, count, sizeof(int));
}
bool Read(void* bytes, int size) {
  World* w = W();
  return w && w->stream.Read('r', bytes, size, 1);
}

bool ConvertHandles(Handle* handles, int count) {
  World* w = W();
  if (!w || count < 0 || (count > 0 && !handles)) return false;
  Note(*w, "ConvertHandles", {N(count)});
  // Most slots of a saved record are empty; they stay 0 without a lookup.
  for (int i = 0; i < count; ++i) {
    if (handles[i] != 0) handles[i] = w->ConvertHandle(handles[i]);
  }
  return true;
}

// ---- maths and random numbers -----------------------------------------------

float portable_sin(float radians) { return std::sin(radians); }
float portable_cos(float radians) { return std::cos(radians); }
float portable_acos(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)); }
float portable_atan2(float y, float x) { return std::atan2(y, x); }

float GetRandomFloat(float range) {
  World* w = W();
  return w ? w->Random(range) : 0.0f;
}
