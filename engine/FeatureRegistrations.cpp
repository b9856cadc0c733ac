// Objects recognised by their label join the list of the per-frame feature
// that drives them, with the settings their ODF gives: computer minelayers and
// patrol ships, fury units, geysers, command posts, launch pads, towers, comm
// towers, APCs, teleport portals and portal switches. A full list takes no
// entry, and then none of the object's settings are read for it.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "AnimationNames.h"
#include "FeatureLists.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"
#include "TimeBase.h"

namespace {

using namespace layout;

// Launch pads send no transport more often than this.
constexpr float kShortestTransportInterval = 60.0f;  // seconds
// Used when an ODF gives no DownTime. It is converted to frames and then capped by the pad's
// interval.
constexpr float kDefaultDownTime = 3.0f;             // seconds
// Used when an ODF gives no reloadTime. The value is stored as read, with no FrameSpan conversion
// in this file.
constexpr float kDefaultApcReloadTime = 5.0f;        // seconds
// Portal filters: team bits 1 own team, 2 allies, 4 the others; class bits
// 1 vehicles and other objects, 2 people.
constexpr int kAllTeams = 7;
// Default for destinations, in the team bits above: own team and allies.
constexpr int kOwnAndAlliedTeams = 3;
constexpr int kEveryClass = 3;
// Portal target range used when the ODF gives none.
constexpr float kDefaultPortalRange = 10.0f;

// Reads three GameObjectClass flags, each defaulting to false, straight into the caller's entry
// slots through references.
void ReadPowerRequirements(const char* odfFile, bool& qx1, bool& qx2, bool& lung) {
  LookupBool(odfFile, "GameObjectClass", "RequiresQX1Power", qx1, false);
  LookupBool(odfFile, "GameObjectClass", "RequiresQX2Power", qx2, false);
  LookupBool(odfFile, "GameObjectClass", "RequiresLungPower", lung, false);
}

// Fills one fixed-size name row of an entry, bounded by kEngineNameSize.
void ReadName(const char* odfFile, const char* section, const char* key, char (&row)[kEngineNameSize]) {
  LookupString(odfFile, section, key, row, kEngineNameSize, "");
}

// A map label "channel_N" tunes a portal: N is the digits after the label's
// first '_'; no digits give channel 0.
bool ChannelOfMapLabel(const char* label, int& channel) {
  // The prefix test guarantees a '_' at index 7, so strchr cannot return null below.
  if (!label || !RawNameBegins(label, "channel_")) return false;
  long long value = 0;
  // The loop stops at the first non-digit, or once value passes INT_MAX. A value of at most
  // INT_MAX times 10 still fits in long long. For example, "channel_12x" gives 12, and a run of
  // eleven nines clamps to INT_MAX.
  for (const char* c = std::strchr(label, '_') + 1; std::isdigit(static_cast<unsigned char>(*c)) && value <= INT_MAX;
       ++c) {
    value = value * 10 + (*c - '0');
  }
  channel = static_cast<int>(std::min<long long>(value, INT_MAX));
  // Any label with the prefix overwrites the channel, even with 0. A false return leaves the
  // caller's value untouched.
  return true;
}

void FileCommandPost(RulesEngine& e, const ObjectFacts& o) {
  const int t = o.team;
  // A negative index means the team's list is full.
  const int n = CommandPostList(e).Append(t, o.handle);
  if (n < 0) return;
  // Marks the post as animated when its ODF names loop and off animations, as
  // NamesLoopAndOffAnimations decides.
  e.Bool(kCommandPostAnimated, t, n) = NamesLoopAndOffAnimations(o.odfFile);
  ReadName(o.odfFile, "HQCPClass", "WarningSound", e.commandPostWarningSound[t][n]);
  ReadPowerRequirements(o.odfFile, e.Bool(kCommandPostRequiresQX1Power, t, n),
                        e.Bool(kCommandPostRequiresQX2Power, t, n), e.Bool(kCommandPostRequiresLungPower, t, n));
}

// The pad's times are kept in frames.
void FileLaunchPad(RulesEngine& e, const ObjectFacts& o) {
  const int t = o.team;
  const int n = LaunchPadList(e).Append(t, o.handle);
  if (n < 0) return;
  float interval = 0.0f;
  // The interval is read in seconds, defaulting to 0. A positive interval under 60 is raised to
  // 60, so 30 becomes 60, while 0 or less is kept before the frame conversion.
  LookupFloat(o.odfFile, "LaunchPadClass", "TransportInterval", interval, 0.0f);
  if (interval > 0.0f && interval < kShortestTransportInterval) interval = kShortestTransportInterval;
  interval = FrameSpan(interval, e.tickRate);
  e.Float(kLaunchPadInterval, t, n) = interval;
  LookupInt(o.odfFile, "LaunchPadClass", "PilotAmount", e.Int(kLaunchPadPilotAmount, t, n), 0);
  LookupInt(o.odfFile, "LaunchPadClass", "ScrapAmount", e.Int(kLaunchPadScrapAmount, t, n), 0);
  float downTime = kDefaultDownTime;
  LookupFloat(o.odfFile, "LaunchPadClass", "DownTime", downTime, kDefaultDownTime);
  // The down time never exceeds the interval. With an interval of 0, the down time is at most 0.
  e.Float(kLaunchPadDownTime, t, n) = std::min(FrameSpan(downTime, e.tickRate), interval);
  ReadName(o.odfFile, "LaunchPadClass", "TransportName", e.launchPadTransportName[t][n]);
}

// The first uplink of a team makes the satellite view available to switch on,
// unless the view is already on.
void FileCommTower(RulesEngine& e, const ObjectFacts& o) {
  const int t = o.team;
  const int n = CommTowerList(e).Append(t, o.handle);
  if (n < 0) return;
  e.Bool(kCommAnimated, t, n) = NamesLoopAndOffAnimations(o.odfFile);
  ReadPowerRequirements(o.odfFile, e.Bool(kCommRequiresQX1Power, t, n), e.Bool(kCommRequiresQX2Power, t, n),
                        e.Bool(kCommRequiresLungPower, t, n));
  // The latest tower is recorded even when no marker is built below.
  e.Hnd(kLatestCommTower, t) = o.handle;
  // No new marker is built while either satellite view marker still exists. A new one is placed at
  // the off-map point.
  if (IsAround(e.Hnd(kSatViewOffMarker, t)) || IsAround(e.Hnd(kSatViewOnMarker, t))) return;
  e.Hnd(kSatViewOffMarker, t) = BuildObject("QXRsatviewoff", t, e.FarPosition);
}

void FileApc(RulesEngine& e, const ObjectFacts& o) {
  const int t = o.team;
  const int n = ApcList(e).Append(t, o.handle);
  if (n < 0) return;
  // Independence is set to 0 when the APC is filed, before its reload time is read.
  SetIndependence(o.handle, 0);
  LookupFloat(o.odfFile, "APCClass", "reloadTime", e.Float(kApcReloadTime, t, n), kDefaultApcReloadTime);
}

void FilePortal(RulesEngine& e, const ObjectFacts& o) {
  const int t = o.team;
  const int n = PortalList(e).Append(t, o.handle);
  if (n < 0) return;
  const char* odf = o.odfFile;
  e.Bool(kPortalAnimated, t, n) = NamesLoopAndOffAnimations(odf);
  ReadName(odf, "TeleportalClass", "PortalEffectIn", e.portalEffectIn[t][n]);
  ReadName(odf, "TeleportalClass", "PortalEffectOut", e.portalEffectOut[t][n]);
  ReadName(odf, "TeleportalClass", "PortalEffectVehicle", e.portalEffectVehicle[t][n]);
  ReadName(odf, "GameObjectClass", "unitName", e.portalUnitName[t][n]);
  LookupInt(odf, "TeleportalClass", "TeleporterChannel", e.Int(kPortalChannel, t, n), 0);
  LookupBool(odf, "TeleportalClass", "ShowChannel", e.Bool(kPortalShowChannel, t, n), true);
  LookupBool(odf, "TeleportalClass", "CanEnter", e.Bool(kPortalCanEnter, t, n), true);
  LookupBool(odf, "TeleportalClass", "CanExit", e.Bool(kPortalCanExit, t, n), true);
  LookupBool(odf, "TeleportalClass", "RandomDestination", e.Bool(kPortalRandomDestination, t, n), false);
  LookupBool(odf, "TeleportalClass", "RandomUsesChannels", e.Bool(kPortalRandomUsesChannels, t, n), true);
  ReadPowerRequirements(odf, e.Bool(kPortalRequiresQX1Power, t, n), e.Bool(kPortalRequiresQX2Power, t, n),
                        e.Bool(kPortalRequiresLungPower, t, n));
  int& filter = e.Int(kPortalTeleportFilter, t, n);
  LookupInt(odf, "TeleportalClass", "TeleportFilter", filter, 0);
  // A filter of 0, given or defaulted, becomes every class (3).
  if (filter == 0) filter = kEveryClass;
  LookupInt(odf, "TeleportalClass", "ExitVelocity", e.Int(kPortalExitVelocity, t, n), 0);
  LookupBool(odf, "TeleportalClass", "ExitForwardOnly", e.Bool(kPortalExitForwardOnly, t, n), false);
  LookupFloat(odf, "TeleportalClass", "PortalTargetRange", e.Float(kPortalTargetRange, t, n), kDefaultPortalRange);
  int& travellers = e.Int(kPortalTeleportTeamFilter, t, n);
  LookupInt(odf, "TeleportalClass", "TeleportTeamFilter", travellers, kAllTeams);
  // A missing key gives all teams, and an explicit 0 also becomes all teams.
  if (travellers == 0) travellers = kAllTeams;
  int& destinations = e.Int(kPortalDestinationTeamFilter, t, n);
  LookupInt(odf, "TeleportalClass", "DestinationTeamFilter", destinations, kOwnAndAlliedTeams);
  // A missing key gives own and allied teams (3), but an explicit 0 widens it to all teams (7).
  if (destinations == 0) destinations = kAllTeams;
  // A "channel_N" map label overrides the TeleporterChannel read above. Other labels keep it.
  ChannelOfMapLabel(GetLabel(o.handle), e.Int(kPortalChannel, t, n));
}

void FilePortalSwitch(RulesEngine& e, const ObjectFacts& o) {
  const int t = o.team;
  const int n = PortalSwitchList(e).Append(t, o.handle);
  if (n >= 0) LookupInt(o.odfFile, "TeleportalClass", "PortalChannel", e.Int(kPortalSwitchChannel, t, n), 0);
}

}  // namespace

void RulesEngine::FileComputerMinelayerOrPatrol(const ObjectFacts& o) {
  // Only computer teams are filed here: GetPlayerHandle must return 0 for the object's team.
  if (!o.HasTeam() || GetPlayerHandle(o.team) != 0) return;
  // The two labels are tested separately, so a label matching neither files nothing.
  if (o.LabelEquals("DLLMinelayer")) MinelayerList(*this).Append(o.team, o.handle);
  if (o.LabelEquals("DLLPatrolship")) PatrolShipList(*this).Append(o.team, o.handle);
}

void RulesEngine::FileFuryUnit(const ObjectFacts& o) {
  if (o.HasTeam() && o.LabelBegins("fury")) FuryList(*this).Append(o.team, o.handle);
}

void RulesEngine::FileBuildingFeature(const ObjectFacts& o) {
  // The tap stands where the geyser was placed, before any height offset.
  if (o.LabelBegins("gysr")) BuildObject("QXRtapgysr", 0, o.where);
  if (!o.HasTeam()) return;
  if (o.LabelBegins("hqcp")) FileCommandPost(*this, o);
  if (o.LabelBegins("lpad")) FileLaunchPad(*this, o);
  if (o.LabelBegins("towe")) TowerList(*this).Append(o.team, o.handle);
  if (o.LabelBegins("comm")) FileCommTower(*this, o);
}

void RulesEngine::FileApcOrPortal(const ObjectFacts& o) {
  if (!o.HasTeam()) return;
  // A "portswitch" label does not begin with "portal", so a switch never files as a portal.
  if (o.LabelBegins("apc")) FileApc(*this, o);
  if (o.LabelBegins("portal")) FilePortal(*this, o);
  if (o.LabelBegins("portswitch")) FilePortalSwitch(*this, o);
}
