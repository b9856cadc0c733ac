#include "HostCallTrace.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "HostFunctions.h"

namespace qxbench {

namespace {

// The trace that kept calls go to, null when none records; set by Record and cleared only by that
// trace's Stop.
HostCallTrace* gRecording = nullptr;
// How many forwarded calls are under way, nested: a host function that calls another forwarded
// function raises it above 1, and only calls made at depth 0 are kept or timed.
int gDepth = 0;
// Set between HostShare::Start and Stop; while set, InsideHost adds each outermost call's ticks to
// gInsideTicks, which only grows, so HostShare works with differences of it.
bool gProfiling = false;
std::uint64_t gInsideTicks = 0;

// The unit is never converted: these values are only subtracted from one another here.
std::uint64_t Ticks() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

// The stand-in's function of the same name and type as this program's own
// `self` (this program exports its functions, so the loader can name them).
template <typename Fn>
Fn RealOf(Fn self) {
  // dladdr names the symbol at `self`'s address, and dlsym with RTLD_NEXT finds the next
  // definition of that name after this object in the loader's search order.
  Dl_info info{};
  void* real = nullptr;
  if (dladdr(reinterpret_cast<void*>(self), &info) && info.dli_sname) real = dlsym(RTLD_NEXT, info.dli_sname);
  // A wrapper whose real function cannot be found stops the program at its first call, before
  // anything is forwarded.
  if (!real) {
    std::fprintf(stderr, "qxbench: the stand-in has no %s\n", info.dli_sname ? info.dli_sname : "(unnamed function)");
    std::abort();
  }
  return reinterpret_cast<Fn>(real);
}

constexpr size_t kWord = sizeof(std::uint64_t);
// Rounds a byte count up to whole 64-bit words, as records are laid out in them: 13 bytes take 2
// words, 16 take 2, 0 take none.
size_t WordsFor(size_t bytes) { return (bytes + kWord - 1) / kWord; }

// A record's texts and scratch places follow its fixed part; they are found
// by their offset from the start of the payload.
class Tail {
 public:
  // Offsets start after the record's fixed part, so for a record of 40 bytes the first reserved
  // text lands at offset 40 from the payload start.
  explicit Tail(size_t fixedBytes) : used_(fixedBytes) {}
  // Hands out the next free offset and moves past `bytes`; the same sequence of Reserve calls
  // always yields the same offsets, which lets a sizing pass and a filling pass agree.
  size_t Reserve(size_t bytes) {
    const size_t at = used_;
    used_ += bytes;
    return at;
  }
  size_t Bytes() const { return used_; }

 private:
  size_t used_;
};

// How an argument is kept in a record, and handed back to the replay. Each
// keeps only plain values, so a record may be moved as bytes.
template <typename T, typename = void>
struct Kept {  // numbers, enums, handles
  // The value itself is copied in and handed back unchanged on every replay.
  T value;
  static size_t TailBytes(T) { return 0; }
  void Keep(T v, Tail&, unsigned char*) { value = v; }
  T Get(unsigned char*) { return value; }
};
template <>
struct Kept<const char*> {
  // The offset counts from the payload start, so the text moves with its record when the vector
  // grows; a null text is kept as the flag alone and reserves no bytes.
  std::uint32_t offset;
  bool null;
  static size_t TailBytes(const char* t) { return t ? std::strlen(t) + 1 : 0; }
  // With `base` null (the sizing pass) only the space is reserved and nothing is written, so the
  // offsets come out as in the filling pass.
  void Keep(const char* t, Tail& tail, unsigned char* base) {
    null = !t;
    offset = 0;
    if (null) return;
    const size_t bytes = std::strlen(t) + 1;
    offset = static_cast<std::uint32_t>(tail.Reserve(bytes));
    if (base) std::memcpy(base + offset, t, bytes);
  }
  const char* Get(unsigned char* base) { return null ? nullptr : reinterpret_cast<const char*>(base + offset); }
};
template <typename T>
struct Kept<const T&> {  // positions and matrices given
  // A value given by const reference is copied into the record, and a replay passes a reference to
  // that copy.
  T value;
  static size_t TailBytes(const T&) { return 0; }
  void Keep(const T& v, Tail&, unsigned char*) { value = v; }
  const T& Get(unsigned char*) { return value; }
};
template <typename T>
struct Kept<T&, std::enable_if_t<!std::is_const_v<T> && !std::is_array_v<T>>> {  // places written (or read and written)
  T value;
  static size_t TailBytes(const T&) { return 0; }
  void Keep(const T& v, Tail&, unsigned char*) { value = v; }
  T& Get(unsigned char*) { return value; }
};
template <size_t N>
struct Kept<char (&)[N]> {
  char value[N];
  static size_t TailBytes(const char (&)[N]) { return 0; }
  // The caller's text is not copied: only the first character is emptied, so a replay gives the
  // host an empty array of N characters inside the record to write into.
  void Keep(const char (&)[N], Tail&, unsigned char*) { value[0] = '\0'; }
  char (&Get(unsigned char*))[N] { return value; }
};
template <typename T>
struct Kept<T*, std::enable_if_t<std::is_arithmetic_v<T>>> {  // one value written through a pointer
  T value;
  bool null;
  static size_t TailBytes(const T*) { return 0; }
  // Only whether the pointer was null is kept; the value starts at zero and a replay gives the
  // host its address inside the record, where what it writes stays.
  void Keep(T* p, Tail&, unsigned char*) {
    value = T{};
    null = !p;
  }
  T* Get(unsigned char*) { return null ? nullptr : &value; }
};

// The kept arguments of one call, in order, as plain members.
template <typename... K>
struct Pack {};
template <typename K, typename... Rest>
struct Pack<K, Rest...> {
  // The kept arguments lie in argument order, head first, then the rest nested.
  K head;
  Pack<Rest...> tail;
};

template <typename... A>
void KeepAll(Pack<>&, Tail&, unsigned char*) {}
template <typename A, typename... Rest, typename K, typename... KRest>
void KeepAll(Pack<K, KRest...>& pack, Tail& tail, unsigned char* base, A&& arg, Rest&&... rest) {
  pack.head.Keep(std::forward<A>(arg), tail, base);
  KeepAll(pack.tail, tail, base, std::forward<Rest>(rest)...);
}

template <typename Fn, typename... Done>
void CallWith(Fn fn, Pack<>&, unsigned char*, Done&&... done) {
  fn(std::forward<Done>(done)...);
}
template <typename Fn, typename K, typename... KRest, typename... Done>
void CallWith(Fn fn, Pack<K, KRest...>& pack, unsigned char* base, Done&&... done) {
  CallWith(fn, pack.tail, base, std::forward<Done>(done)..., pack.head.Get(base));
}

// One call: the function a replay calls again (this program's own, so that
// it pays for the forwarding as the recorded code did) and its arguments.
template <typename R, typename... A>
struct CallRecord {
  // The wrapper in this file, not the real function, so a replay runs through Forward again; while
  // no trace records, Keeping() is false and the replayed call is not kept a second time.
  R (*fn)(A...);
  Pack<Kept<A>...> args;

  static void Replay(std::uint64_t* payload) {
    // launder because the record was built by placement new in the vector's words and is reached
    // through a word pointer.
    auto* record = std::launder(reinterpret_cast<CallRecord*>(payload));
    CallWith(record->fn, record->args, reinterpret_cast<unsigned char*>(payload));
  }
  // What a replay does but the call: the record read, nothing called.
  static void Dispatch(const std::uint64_t* payload) {
    const auto* record = std::launder(reinterpret_cast<const CallRecord*>(payload));
    // The empty asm takes fn and the args' address in registers, so the record's loads cannot be
    // dropped, and its memory clobber keeps memory work from moving across it; nothing is called.
    asm volatile("" : : "r"(record->fn), "r"(&record->args) : "memory");
  }
};
// Records live in a vector of words, which copies them as bytes when it grows, so every record
// form must be trivially copyable; this checks one with a text and an array reference.
static_assert(std::is_trivially_copyable_v<CallRecord<bool, int, const char*, char (&)[64]>>);

template <typename R, typename... A>
void KeepCall(R (*self)(A...), bool odf, A... args) {
  using Record = CallRecord<R, A...>;
  // Sizing pass: keeping every argument against a null base reserves their tail bytes without
  // writing, giving the record's full length.
  Tail sizing(sizeof(Record));
  // Scratch for the sizing pass to write its fields into; it is discarded.
  Record probe;
  KeepAll(probe.args, sizing, nullptr, args...);
  // The payload pointer is valid only until the next Add, which may grow and move the vector; the
  // record is finished before this function returns.
  std::uint64_t* payload = gRecording->Add(&Record::Replay, &Record::Dispatch, WordsFor(sizing.Bytes()), odf);
  auto* record = new (payload) Record;
  record->fn = self;
  // Filling pass with the same order of Reserve calls, so each text lands at the offset the sizing
  // pass counted.
  Tail tail(sizeof(Record));
  KeepAll(record->args, tail, reinterpret_cast<unsigned char*>(payload), args...);
}

// A call that reads or writes `count` elements through a pointer (a saved
// game's Read and Write, ConvertHandles): as many bytes follow the record.
template <typename R, typename T>
struct BufferRecord {
  R (*fn)(T*, int);
  // Kept as given, even when no bytes follow (a null pointer or a count of zero or less).
  int count;
  bool null;

  // Buffers of void count bytes, so Write(bytes, 10) keeps 10 bytes.
  static constexpr size_t ElementSize() {
    if constexpr (std::is_void_v<T>) {
      return 1;
    } else {
      return sizeof(T);
    }
  }
  static void Replay(std::uint64_t* payload) {
    auto* record = std::launder(reinterpret_cast<BufferRecord*>(payload));
    // A replayed Write sends the kept bytes again; a replayed Read or ConvertHandles works on this
    // copy inside the record, never on the caller's memory.
    T* data =
        record->null ? nullptr : reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(payload) + sizeof(BufferRecord));
    record->fn(data, record->count);
  }
  static void Dispatch(const std::uint64_t* payload) {
    const auto* record = std::launder(reinterpret_cast<const BufferRecord*>(payload));
    asm volatile("" : : "r"(record->fn), "r"(record->count) : "memory");
  }
};

template <typename R, typename T>
void KeepBufferCall(R (*self)(T*, int), T* data, int count) {
  using Record = BufferRecord<R, T>;
  // Example: Read(float*, 4) keeps 16 bytes; on a 64-bit build the fixed part is 16 bytes, so the
  // payload is 32 bytes, 4 words, and 7 words with the header.
  const size_t bytes = data && count > 0 ? static_cast<size_t>(count) * Record::ElementSize() : 0;
  // Buffer calls are never counted as ODF calls.
  std::uint64_t* payload = gRecording->Add(&Record::Replay, &Record::Dispatch, WordsFor(sizeof(Record) + bytes), false);
  new (payload) Record{self, count, !data};
  if (bytes) std::memcpy(reinterpret_cast<unsigned char*>(payload) + sizeof(Record), data, bytes);
}

// GetODFString writes up to `size` characters: its scratch place follows.
struct OdfStringRecord {
  bool (*fn)(const char*, const char*, const char*, int, char*, const char*);
  // File, section, key and fallback, in that order: the fallback is the pack's fourth text
  // although it is the call's last argument.
  Pack<Kept<const char*>, Kept<const char*>, Kept<const char*>, Kept<const char*>> texts;
  int size;
  bool null;
  // Offset of the scratch place of `size` bytes; `null` marks a null output pointer.
  std::uint32_t out;

  static void Replay(std::uint64_t* payload) {
    auto* r = std::launder(reinterpret_cast<OdfStringRecord*>(payload));
    auto* base = reinterpret_cast<unsigned char*>(payload);
    // The host writes into the scratch inside the record, never into the buffer the recorded
    // caller gave.
    char* out = r->null ? nullptr : reinterpret_cast<char*>(base + r->out);
    r->fn(r->texts.head.Get(base), r->texts.tail.head.Get(base), r->texts.tail.tail.head.Get(base), r->size, out,
          r->texts.tail.tail.tail.head.Get(base));
  }
  static void Dispatch(const std::uint64_t* payload) {
    const auto* r = std::launder(reinterpret_cast<const OdfStringRecord*>(payload));
    asm volatile("" : : "r"(r->fn), "r"(r->size) : "memory");
  }
};

// GetPathPoints writes up to `count` (x, z) pairs: its scratch place follows.
struct PathPointsRecord {
  bool (*fn)(const char*, int&, float*);
  Kept<const char*> path;
  int count;
  bool null;
  std::uint32_t out;

  static void Replay(std::uint64_t* payload) {
    auto* r = std::launder(reinterpret_cast<PathPointsRecord*>(payload));
    auto* base = reinterpret_cast<unsigned char*>(payload);
    // A copy, since the host may write through `count`: each replay starts from the count recorded
    // before the first call.
    int count = r->count;
    r->fn(r->path.Get(base), count, r->null ? nullptr : reinterpret_cast<float*>(base + r->out));
  }
  static void Dispatch(const std::uint64_t* payload) {
    const auto* r = std::launder(reinterpret_cast<const PathPointsRecord*>(payload));
    asm volatile("" : : "r"(r->fn), "r"(r->count) : "memory");
  }
};

void KeepOdfString(bool (*self)(const char*, const char*, const char*, int, char*, const char*), const char* file,
                   const char* section, const char* key, int size, char* out, const char* fallback) {
  using Record = OdfStringRecord;
  // Scratch of `size` bytes only when there is a place to write; a null output or a size of 0 or
  // less reserves none.
  const size_t outBytes = out && size > 0 ? static_cast<size_t>(size) : 0;
  Tail sizing(sizeof(Record));
  Record probe;
  KeepAll(probe.texts, sizing, nullptr, file, section, key, fallback);
  // Scratch after the texts here as in the filling pass below, so `out` lands inside the reserved
  // words.
  sizing.Reserve(outBytes);
  // true: counted among the trace's ODF calls.
  std::uint64_t* payload = gRecording->Add(&Record::Replay, &Record::Dispatch, WordsFor(sizing.Bytes()), true);
  auto* record = new (payload) Record;
  auto* base = reinterpret_cast<unsigned char*>(payload);
  Tail tail(sizeof(Record));
  KeepAll(record->texts, tail, base, file, section, key, fallback);
  record->fn = self;
  record->size = size;
  record->null = !out;
  // The scratch bytes are left as the vector's resize made them, zero.
  record->out = static_cast<std::uint32_t>(tail.Reserve(outBytes));
}

void KeepPathPoints(bool (*self)(const char*, int&, float*), const char* path, int count, float* xzPairs) {
  using Record = PathPointsRecord;
  // Room for `count` (x, z) float pairs: a count of 5 takes 40 bytes.
  const size_t outBytes = xzPairs && count > 0 ? 2 * sizeof(float) * static_cast<size_t>(count) : 0;
  Tail sizing(sizeof(Record));
  // Text and scratch reserved together; the filling pass reserves the text first and the scratch
  // after it, so the scratch starts at sizeof(Record) plus the text's length with its terminator.
  sizing.Reserve(Kept<const char*>::TailBytes(path) + outBytes);
  std::uint64_t* payload = gRecording->Add(&Record::Replay, &Record::Dispatch, WordsFor(sizing.Bytes()), false);
  auto* record = new (payload) Record;
  auto* base = reinterpret_cast<unsigned char*>(payload);
  Tail tail(sizeof(Record));
  record->path.Keep(path, tail, base);
  record->fn = self;
  record->count = count;
  record->null = !xzPairs;
  record->out = static_cast<std::uint32_t>(tail.Reserve(outBytes));
}

// The outermost forwarded call, timed while a profile runs.
struct InsideHost {
  // Only the outermost call starts a timer, and only while a profile runs, so a host function that
  // calls other forwarded ones is counted once; the depth is raised either way.
  InsideHost() : start(gProfiling && gDepth == 0 ? Ticks() : 0) { ++gDepth; }
  ~InsideHost() {
    --gDepth;
    // A start of zero means the call was not timed.
    if (start) gInsideTicks += Ticks() - start;
  }
  std::uint64_t start;
};

// A call made from inside another forwarded call is left out, as replaying the outer call makes it
// again.
bool Keeping() { return gRecording && gDepth == 0; }

// A replay calls this program's own function again (`self`), so that it pays
// for the forwarding as the recorded code did.
template <typename R, typename... A>
R Forward(R (*real)(A...), R (*self)(A...), bool odf, std::type_identity_t<A>... args) {
  if (Keeping()) KeepCall<R, A...>(self, odf, args...);
  // Timing starts after keeping, so the cost of recording stays outside the host's share.
  const InsideHost inside;
  return real(std::forward<A>(args)...);
}

template <typename R, typename T>
R ForwardBuffer(R (*real)(T*, int), R (*self)(T*, int), T* data, int count) {
  if (Keeping()) KeepBufferCall(self, data, count);
  const InsideHost inside;
  return real(data, count);
}

}  // namespace

// The trace now recording, or null.
HostCallTrace* Recording() { return gRecording; }
// True while any forwarded call is under way, nested ones included.
bool Forwarding() { return gDepth > 0; }

// Starts empty and takes over the shared pointer, replacing any trace that was recording.
void HostCallTrace::Record() {
  Clear();
  gRecording = this;
}

// Only the trace that records can end recording; another trace's Stop leaves it alone.
void HostCallTrace::Stop() {
  if (gRecording == this) gRecording = nullptr;
}

void HostCallTrace::Clear() {
  words_.clear();
  calls_ = 0;
  odfCalls_ = 0;
}

// A record: the replay and dispatch functions, its length in words and
// whether it is an ODF call, then its payload.
struct RecordHeader {
  // Called with the payload, which starts kHeaderWords after the header.
  void (*replay)(std::uint64_t*);
  void (*dispatch)(const std::uint64_t*);
  std::uint64_t words;  // header included
};
// 3 on a 64-bit build: two function pointers and the length.
constexpr size_t kHeaderWords = sizeof(RecordHeader) / kWord;

// Grows the words by header and payload, zero-filled, and returns the payload; any pointer into
// the trace from before is invalid afterwards, as resize may move the storage.
std::uint64_t* HostCallTrace::Add(void (*replay)(std::uint64_t*), void (*dispatch)(const std::uint64_t*), size_t words,
                                  bool odf) {
  const size_t at = words_.size();
  words_.resize(at + kHeaderWords + words);
  new (&words_[at]) RecordHeader{replay, dispatch, kHeaderWords + words};
  ++calls_;
  // The flag adds 0 or 1.
  odfCalls_ += odf;
  return &words_[at + kHeaderWords];
}

// Calls each record's replay in order, stepping by each header's length; it must not run while
// this trace records, or the replayed wrappers would Add to the vector being walked.
void HostCallTrace::Replay() {
  std::uint64_t* word = words_.data();
  std::uint64_t* const end = word + words_.size();
  while (word < end) {
    const auto* header = std::launder(reinterpret_cast<const RecordHeader*>(word));
    header->replay(word + kHeaderWords);
    word += header->words;
  }
}

// The same walk with dispatch in place of replay: every record read, nothing called, so its time
// is the walk's own cost beyond the calls.
void HostCallTrace::WalkDispatch() {
  const std::uint64_t* word = words_.data();
  const std::uint64_t* const end = word + words_.size();
  while (word < end) {
    const auto* header = std::launder(reinterpret_cast<const RecordHeader*>(word));
    header->dispatch(word + kHeaderWords);
    word += header->words;
  }
}

void HostShare::Start() {
  gProfiling = true;
  startInside_ = gInsideTicks;
  // Ticks read last, so setting up stays outside the window.
  startTicks_ = Ticks();
}

void HostShare::Stop() {
  // Ticks read first for the same reason; both the whole window and its part inside outermost host
  // calls are summed, so repeated Start and Stop pairs accumulate.
  ticks_ += Ticks() - startTicks_;
  gProfiling = false;
  inside_ += gInsideTicks - startInside_;
}

namespace {

// The services a traced table stood for; one table is traced at a time.
HostServices gServices;

// clang-format off
void LoseMission(float when, const char* d) { Forward(gServices.LoseMission, &LoseMission, false, when, d); }
// Each wrapper forwards to the original pointer kept in gServices and passes itself as `self`, so
// a replay calls the wrapper again.
void WinMission(float when, const char* d) { Forward(gServices.WinMission, &WinMission, false, when, d); }
void AddTeamScrap(int team, int amount) { Forward(gServices.AddTeamScrap, &AddTeamScrap, false, team, amount); }
void SetTeamScrap(int team, int amount) { Forward(gServices.SetTeamScrap, &SetTeamScrap, false, team, amount); }
int GetTeamScrap(int team) { return Forward(gServices.GetTeamScrap, &GetTeamScrap, false, team); }
int GetTeamScrapCapacity(int team) { return Forward(gServices.GetTeamScrapCapacity, &GetTeamScrapCapacity, false, team); }
Handle GetCarrier(Handle h) { return Forward(gServices.GetCarrier, &GetCarrier, false, h); }
bool IsCarrying(Handle h) { return Forward(gServices.IsCarrying, &IsCarrying, false, h); }
// The handles are kept as copies; a replay passes references into the record.
float GetObjectDistance(Handle& a, Handle& b) { return Forward(gServices.GetObjectDistance, &GetObjectDistance, false, a, b); }
float GetPathPointDistance(Handle& h, const char* path, int point) { return Forward(gServices.GetPathPointDistance, &GetPathPointDistance, false, h, path, point); }
// The path text is copied into the record's tail.
Handle FindNearestToPath(const char* path, int which) { return Forward(gServices.FindNearestToPath, &FindNearestToPath, false, path, which); }
Handle FindNearestObject(Handle h) { return Forward(gServices.FindNearestObject, &FindNearestObject, false, h); }
Handle FindNearestEnemy(Handle h) { return Forward(gServices.FindNearestEnemy, &FindNearestEnemy, false, h); }
// clang-format on

}  // namespace

// gServices takes the table's original pointers first, then these thirteen entries are pointed at
// their wrappers; the table's other entries are left as they were.
void HostCallTrace::TraceServicesOf(HostServices& services) {
  gServices = services;
  services.LoseMission = LoseMission;
  services.WinMission = WinMission;
  services.AddTeamScrap = AddTeamScrap;
  services.SetTeamScrap = SetTeamScrap;
  services.GetTeamScrap = GetTeamScrap;
  services.GetTeamScrapCapacity = GetTeamScrapCapacity;
  services.GetCarrier = GetCarrier;
  services.IsCarrying = IsCarrying;
  services.GetObjectDistance = GetObjectDistance;
  services.GetPathPointDistance = GetPathPointDistance;
  services.FindNearestToPath = FindNearestToPath;
  services.FindNearestObject = FindNearestObject;
  services.FindNearestEnemy = FindNearestEnemy;
}

}  // namespace qxbench

// ---- the host's scripting functions, forwarded ----

#define QX_FORWARD(ODF, TYPE, NAME, ...)                                    \
  static const auto real = qxbench::RealOf<TYPE>(static_cast<TYPE>(&NAME)); \
  return qxbench::Forward(real, static_cast<TYPE>(&NAME), ODF __VA_OPT__(, ) __VA_ARGS__)

// clang-format off
Handle BuildObject(const char* odf, int team, const char* path) { QX_FORWARD(false, Handle (*)(const char*, int, const char*), BuildObject, odf, team, path); }
// A Matrix or Vector given by const reference is copied into the record whole.
Handle BuildObject(const char* odf, int team, const Matrix& where) { QX_FORWARD(false, Handle (*)(const char*, int, const Matrix&), BuildObject, odf, team, where); }
Handle BuildObject(const char* odf, int team, const Vector& where) { QX_FORWARD(false, Handle (*)(const char*, int, const Vector&), BuildObject, odf, team, where); }
void RemoveObject(Handle h) { QX_FORWARD(false, void (*)(Handle), RemoveObject, h); }
bool IsAround(Handle h) { QX_FORWARD(false, bool (*)(Handle), IsAround, h); }
bool IsAlive(Handle& h) { QX_FORWARD(false, bool (*)(Handle&), IsAlive, h); }
void SetLifespan(Handle h, float seconds) { QX_FORWARD(false, void (*)(Handle, float), SetLifespan, h, seconds); }
void SetNoScrapFlagByHandle(Handle h) { QX_FORWARD(false, void (*)(Handle), SetNoScrapFlagByHandle, h); }
void PreloadODF(const char* odf) { QX_FORWARD(false, void (*)(const char*), PreloadODF, odf); }
// The buffer's contents are not kept; a replay hands the host the record's own emptied array of
// kInfoTextSize characters.
bool GetObjInfo(Handle h, ObjectInfoType type, char (&out)[kInfoTextSize]) { QX_FORWARD(false, bool (*)(Handle, ObjectInfoType, char (&)[kInfoTextSize]), GetObjInfo, h, type, out); }
const char* GetLabel(Handle h) { QX_FORWARD(false, const char* (*)(Handle), GetLabel, h); }
int GetTeamNum(Handle h) { QX_FORWARD(false, int (*)(Handle), GetTeamNum, h); }
void SetTeamNum(Handle h, int team) { QX_FORWARD(false, void (*)(Handle, int), SetTeamNum, h, team); }
char GetRace(Handle h) { QX_FORWARD(false, char (*)(Handle), GetRace, h); }
char GetRaceOfTeam(int team) { QX_FORWARD(false, char (*)(int), GetRaceOfTeam, team); }
// The output is copied into the record before the call; a replay has the host write into that
// copy.
void GetPosition(Handle h, Matrix& out) { QX_FORWARD(false, void (*)(Handle, Matrix&), GetPosition, h, out); }
void GetPosition(Handle h, Vector& out) { QX_FORWARD(false, void (*)(Handle, Vector&), GetPosition, h, out); }
void SetPosition(Handle h, const Matrix& where) { QX_FORWARD(false, void (*)(Handle, const Matrix&), SetPosition, h, where); }
Vector GetVelocity(Handle h) { QX_FORWARD(false, Vector (*)(Handle), GetVelocity, h); }
void SetVelocity(Handle h, const Vector& velocity) { QX_FORWARD(false, void (*)(Handle, const Vector&), SetVelocity, h, velocity); }
float TerrainFindFloor(float x, float z) { QX_FORWARD(false, float (*)(float, float), TerrainFindFloor, x, z); }
Vector GetPositionNear(const Vector& centre, float minRadius, float maxRadius) { QX_FORWARD(false, Vector (*)(const Vector&, float, float), GetPositionNear, centre, minRadius, maxRadius); }
Handle GetNearestPowerup(Handle h, bool flag, float radius) { QX_FORWARD(false, Handle (*)(Handle, bool, float), GetNearestPowerup, h, flag, radius); }
int CountUnitsNearObject(Handle h, float radius, int team, const char* odf) { QX_FORWARD(false, int (*)(Handle, float, int, const char*), CountUnitsNearObject, h, radius, team, odf); }
// Both are kept as copies of what the caller held before the call; on replay the host writes into
// the record's copies.
void GetAiPaths(int& count, const char* const*& names) { QX_FORWARD(false, void (*)(int&, const char* const*&), GetAiPaths, count, names); }
float GetHealth(Handle h) { QX_FORWARD(false, float (*)(Handle), GetHealth, h); }
int GetCurHealth(Handle h) { QX_FORWARD(false, int (*)(Handle), GetCurHealth, h); }
int GetMaxHealth(Handle h) { QX_FORWARD(false, int (*)(Handle), GetMaxHealth, h); }
void SetCurHealth(Handle h, int health) { QX_FORWARD(false, void (*)(Handle, int), SetCurHealth, h, health); }
void Damage(Handle h, int amount) { QX_FORWARD(false, void (*)(Handle, int), Damage, h, amount); }
void DamageF(Handle h, float amount) { QX_FORWARD(false, void (*)(Handle, float), DamageF, h, amount); }
void SelfDamage(Handle h, float amount) { QX_FORWARD(false, void (*)(Handle, float), SelfDamage, h, amount); }
int GetCurAmmo(Handle h) { QX_FORWARD(false, int (*)(Handle), GetCurAmmo, h); }
int GetMaxAmmo(Handle h) { QX_FORWARD(false, int (*)(Handle), GetMaxAmmo, h); }
void SetCurAmmo(Handle h, int ammo) { QX_FORWARD(false, void (*)(Handle, int), SetCurAmmo, h, ammo); }
void AddAmmo(Handle h, int amount) { QX_FORWARD(false, void (*)(Handle, int), AddAmmo, h, amount); }
float GetCurLocalAmmo(Handle h, int slot) { QX_FORWARD(false, float (*)(Handle, int), GetCurLocalAmmo, h, slot); }
float GetMaxLocalAmmo(Handle h, int slot) { QX_FORWARD(false, float (*)(Handle, int), GetMaxLocalAmmo, h, slot); }
void SetCurLocalAmmo(Handle h, float ammo, int slot) { QX_FORWARD(false, void (*)(Handle, float, int), SetCurLocalAmmo, h, ammo, slot); }
void AddLocalAmmo(Handle h, float amount, int slot) { QX_FORWARD(false, void (*)(Handle, float, int), AddLocalAmmo, h, amount, slot); }
void GiveWeapon(Handle h, const char* weapon) { QX_FORWARD(false, void (*)(Handle, const char*), GiveWeapon, h, weapon); }
bool IsPlayer(Handle h) { QX_FORWARD(false, bool (*)(Handle), IsPlayer, h); }
// With no arguments, __VA_OPT__ leaves out the comma after the ODF flag.
Handle GetPlayerHandle() { QX_FORWARD(false, Handle (*)(), GetPlayerHandle); }
Handle GetPlayerHandle(int team) { QX_FORWARD(false, Handle (*)(int), GetPlayerHandle, team); }
int GetLocalPlayerTeamNumber() { QX_FORWARD(false, int (*)(), GetLocalPlayerTeamNumber); }
void SetAsUser(Handle h, int team) { QX_FORWARD(false, void (*)(Handle, int), SetAsUser, h, team); }
bool IsAliveAndPilot2(Handle h) { QX_FORWARD(false, bool (*)(Handle), IsAliveAndPilot2, h); }
bool IsNotDeadAndPilot2(Handle h) { QX_FORWARD(false, bool (*)(Handle), IsNotDeadAndPilot2, h); }
void RemovePilotAI(Handle h) { QX_FORWARD(false, void (*)(Handle), RemovePilotAI, h); }
void KillPilot(Handle h) { QX_FORWARD(false, void (*)(Handle), KillPilot, h); }
void SetPilotClass(Handle h, const char* odf) { QX_FORWARD(false, void (*)(Handle, const char*), SetPilotClass, h, odf); }
bool IsTeamAllied(int a, int b) { QX_FORWARD(false, bool (*)(int, int), IsTeamAllied, a, b); }
int GetCommanderTeam(int team) { QX_FORWARD(false, int (*)(int), GetCommanderTeam, team); }
bool IsTeamplayOn() { QX_FORWARD(false, bool (*)(), IsTeamplayOn); }
Handle GetObjectByTeamSlot(int team, int slot) { QX_FORWARD(false, Handle (*)(int, int), GetObjectByTeamSlot, team, slot); }
void ResetTeamSlot(Handle h) { QX_FORWARD(false, void (*)(Handle), ResetTeamSlot, h); }
int GetFirstEmptyGroup(int team) { QX_FORWARD(false, int (*)(int), GetFirstEmptyGroup, team); }
void SetBestGroup(Handle h) { QX_FORWARD(false, void (*)(Handle), SetBestGroup, h); }
void SetSkill(Handle h, int skill) { QX_FORWARD(false, void (*)(Handle, int), SetSkill, h, skill); }
void SetIndependence(Handle h, int independence) { QX_FORWARD(false, void (*)(Handle, int), SetIndependence, h, independence); }
void SetPlan(const char* planFile, int team) { QX_FORWARD(false, void (*)(const char*, int), SetPlan, planFile, team); }
// The path text is copied into the record; handles and numbers are kept by value.
void SetCommand(Handle h, int command, int priority, Handle who, const char* path, int param) { QX_FORWARD(false, void (*)(Handle, int, int, Handle, const char*, int), SetCommand, h, command, priority, who, path, param); }
int GetCurrentCommand(Handle h) { QX_FORWARD(false, int (*)(Handle), GetCurrentCommand, h); }
Handle GetTarget(Handle h) { QX_FORWARD(false, Handle (*)(Handle), GetTarget, h); }
Handle GetWhoShotMe(Handle h) { QX_FORWARD(false, Handle (*)(Handle), GetWhoShotMe, h); }
void Goto(Handle h, Handle target, int priority) { QX_FORWARD(false, void (*)(Handle, Handle, int), Goto, h, target, priority); }
void Goto(Handle h, const char* path, int priority) { QX_FORWARD(false, void (*)(Handle, const char*, int), Goto, h, path, priority); }
void Attack(Handle h, Handle target, int priority) { QX_FORWARD(false, void (*)(Handle, Handle, int), Attack, h, target, priority); }
void Defend(Handle h, int priority) { QX_FORWARD(false, void (*)(Handle, int), Defend, h, priority); }
void Defend2(Handle h, Handle target, int priority) { QX_FORWARD(false, void (*)(Handle, Handle, int), Defend2, h, target, priority); }
void Stop(Handle h, int priority) { QX_FORWARD(false, void (*)(Handle, int), Stop, h, priority); }
void Mine(Handle h, const char* path, int priority) { QX_FORWARD(false, void (*)(Handle, const char*, int), Mine, h, path, priority); }
void Patrol(Handle h, const char* path, int priority) { QX_FORWARD(false, void (*)(Handle, const char*, int), Patrol, h, path, priority); }
void FireAt(Handle h, Handle target, bool always) { QX_FORWARD(false, void (*)(Handle, Handle, bool), FireAt, h, target, always); }
void Deploy(Handle h) { QX_FORWARD(false, void (*)(Handle), Deploy, h); }
bool IsDeployed(Handle h) { QX_FORWARD(false, bool (*)(Handle), IsDeployed, h); }
void SetAnimation(Handle h, const char* name, int mode) { QX_FORWARD(false, void (*)(Handle, const char*, int), SetAnimation, h, name, mode); }
void StartAnimation(Handle h) { QX_FORWARD(false, void (*)(Handle), StartAnimation, h); }
float GetAnimationFrame(Handle h, const char* name) { QX_FORWARD(false, float (*)(Handle, const char*), GetAnimationFrame, h, name); }
Handle GetTap(Handle h, int index) { QX_FORWARD(false, Handle (*)(Handle, int), GetTap, h, index); }
void SetTap(Handle base, int index, Handle tap) { QX_FORWARD(false, void (*)(Handle, int, Handle), SetTap, base, index, tap); }
int GetPower(int team) { QX_FORWARD(false, int (*)(int), GetPower, team); }
int GetMaxPower(int team) { QX_FORWARD(false, int (*)(int), GetMaxPower, team); }
int GetScavengerCurScrap(Handle h) { QX_FORWARD(false, int (*)(Handle), GetScavengerCurScrap, h); }
void SetObjectiveOn(Handle h) { QX_FORWARD(false, void (*)(Handle), SetObjectiveOn, h); }
void SetObjectiveOff(Handle h) { QX_FORWARD(false, void (*)(Handle), SetObjectiveOff, h); }
void SetObjectiveName(Handle h, const char* name) { QX_FORWARD(false, void (*)(Handle, const char*), SetObjectiveName, h, name); }
int AudioMessage(const char* file, bool purge) { QX_FORWARD(false, int (*)(const char*, bool), AudioMessage, file, purge); }
void PrintConsoleMessage(const char* text) { QX_FORWARD(false, void (*)(const char*), PrintConsoleMessage, text); }
void AddToMessagesBox2(const char* text, unsigned long colour) { QX_FORWARD(false, void (*)(const char*, unsigned long), AddToMessagesBox2, text, colour); }
void SetColorFade(float ratio, float rate, unsigned long colour) { QX_FORWARD(false, void (*)(float, float, unsigned long), SetColorFade, ratio, rate, colour); }
void NoteGameoverWithCustomMessage(const char* text) { QX_FORWARD(false, void (*)(const char*), NoteGameoverWithCustomMessage, text); }
void DoGameover(float seconds) { QX_FORWARD(false, void (*)(float), DoGameover, seconds); }
bool IsNetworkOn() { QX_FORWARD(false, bool (*)(), IsNetworkOn); }
bool ImServer() { QX_FORWARD(false, bool (*)(), ImServer); }
int GetVarItemInt(const char* name) { QX_FORWARD(false, int (*)(const char*), GetVarItemInt, name); }
int IFace_GetInteger(const char* name) { QX_FORWARD(false, int (*)(const char*), IFace_GetInteger, name); }
void IFace_SetFloat(const char* name, float value) { QX_FORWARD(false, void (*)(const char*, float), IFace_SetFloat, name, value); }
void IFace_SetInteger(const char* name, int value) { QX_FORWARD(false, void (*)(const char*, int), IFace_SetInteger, name, value); }
void IFace_SetString(const char* name, const char* value) { QX_FORWARD(false, void (*)(const char*, const char*), IFace_SetString, name, value); }
void EnableHighTPS(int& rate) { QX_FORWARD(false, void (*)(int&), EnableHighTPS, rate); }
void AllowRandomTracks(bool allow) { QX_FORWARD(false, void (*)(bool), AllowRandomTracks, allow); }
void SetAutoGroupUnits(bool autoGroup) { QX_FORWARD(false, void (*)(bool), SetAutoGroupUnits, autoGroup); }
const char* GetMapTRNFilename() { QX_FORWARD(false, const char* (*)(), GetMapTRNFilename); }
bool DoesFileExist(const char* file) { QX_FORWARD(false, bool (*)(const char*), DoesFileExist, file); }
float portable_sin(float radians) { QX_FORWARD(false, float (*)(float), portable_sin, radians); }
float portable_cos(float radians) { QX_FORWARD(false, float (*)(float), portable_cos, radians); }
float portable_acos(float x) { QX_FORWARD(false, float (*)(float), portable_acos, x); }
float portable_atan2(float y, float x) { QX_FORWARD(false, float (*)(float, float), portable_atan2, y, x); }
float GetRandomFloat(float range) { QX_FORWARD(false, float (*)(float), GetRandomFloat, range); }
// ODF calls pass true, so the trace counts them apart.
bool OpenODF(const char* file) { QX_FORWARD(true, bool (*)(const char*), OpenODF, file); }
void CloseODF(const char* file) { QX_FORWARD(true, void (*)(const char*), CloseODF, file); }
// The out pointer is kept as a zeroed value in the record, or as null; the fallback by value.
bool GetODFInt(const char* file, const char* section, const char* key, int* out, int fallback) { QX_FORWARD(true, bool (*)(const char*, const char*, const char*, int*, int), GetODFInt, file, section, key, out, fallback); }
bool GetODFFloat(const char* file, const char* section, const char* key, float* out, float fallback) { QX_FORWARD(true, bool (*)(const char*, const char*, const char*, float*, float), GetODFFloat, file, section, key, out, fallback); }
bool GetODFBool(const char* file, const char* section, const char* key, bool* out, bool fallback) { QX_FORWARD(true, bool (*)(const char*, const char*, const char*, bool*, bool), GetODFBool, file, section, key, out, fallback); }
bool GetODFColor(const char* file, const char* section, const char* key, unsigned long* out, unsigned long fallback) { QX_FORWARD(true, bool (*)(const char*, const char*, const char*, unsigned long*, unsigned long), GetODFColor, file, section, key, out, fallback); }
bool DoesODFExist(const char* odf) { QX_FORWARD(true, bool (*)(const char*), DoesODFExist, odf); }
// clang-format on

bool GetODFString(const char* file, const char* section, const char* key, int size, char* out, const char* fallback) {
  using Fn = bool (*)(const char*, const char*, const char*, int, char*, const char*);
  // Looked up once, on the first call; later calls pay only the static's guard check.
  static const auto real = qxbench::RealOf<Fn>(static_cast<Fn>(&GetODFString));
  // Kept through its own record, since the output's size comes from `size`, which the general Kept
  // forms cannot know.
  if (qxbench::Keeping()) qxbench::KeepOdfString(&GetODFString, file, section, key, size, out, fallback);
  const qxbench::InsideHost inside;
  return real(file, section, key, size, out, fallback);
}

bool GetPathPoints(const char* path, int& count, float* xzPairs) {
  using Fn = bool (*)(const char*, int&, float*);
  static const auto real = qxbench::RealOf<Fn>(static_cast<Fn>(&GetPathPoints));
  // The count is kept before the host may change it, so the record sizes its scratch from the
  // count asked for.
  if (qxbench::Keeping()) qxbench::KeepPathPoints(&GetPathPoints, path, count, xzPairs);
  const qxbench::InsideHost inside;
  return real(path, count, xzPairs);
}

// As QX_FORWARD, for functions taking an element pointer and a count, whose elements are copied
// into the record.
#define QX_FORWARD_BUFFER(TYPE, NAME, DATA, COUNT)                          \
  static const auto real = qxbench::RealOf<TYPE>(static_cast<TYPE>(&NAME)); \
  return qxbench::ForwardBuffer(real, static_cast<TYPE>(&NAME), DATA, COUNT)

bool Write(const bool* values, int count) { QX_FORWARD_BUFFER(bool (*)(const bool*, int), Write, values, count); }
bool Write(const float* values, int count) { QX_FORWARD_BUFFER(bool (*)(const float*, int), Write, values, count); }
bool Write(const int* values, int count) { QX_FORWARD_BUFFER(bool (*)(const int*, int), Write, values, count); }
// The void forms count bytes rather than elements.
bool Write(const void* bytes, int size) { QX_FORWARD_BUFFER(bool (*)(const void*, int), Write, bytes, size); }
bool Read(bool* values, int count) { QX_FORWARD_BUFFER(bool (*)(bool*, int), Read, values, count); }
bool Read(float* values, int count) { QX_FORWARD_BUFFER(bool (*)(float*, int), Read, values, count); }
bool Read(int* values, int count) { QX_FORWARD_BUFFER(bool (*)(int*, int), Read, values, count); }
bool Read(void* bytes, int size) { QX_FORWARD_BUFFER(bool (*)(void*, int), Read, bytes, size); }
// The handles are copied in; a replay converts the record's copy.
bool ConvertHandles(Handle* handles, int count) {
  QX_FORWARD_BUFFER(bool (*)(Handle*, int), ConvertHandles, handles, count);
}
