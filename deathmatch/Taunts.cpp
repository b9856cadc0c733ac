// The computer team's taunts in the message box after it kills a player: a
// line from a fixed table, never the same line twice running in a category,
// at most one every 20 seconds, and only for players who want them.
#include <cstdio>
#include <iterator>

#include "Colours.h"
#include "Deathmatch.h"

namespace {

// The table's categories; the game draws from the craft and pilot kills and,
// now and then, from the rare remarks. The others are kept to the table's
// shape for further occasions.
const char* const kGreetings[] = {
    "Let the games begin. For you, they end soon.",
    "I have calculated your chances. You will not like them.",
    "Welcome to the arena, meatbag.",
    "Ready when you are. Which is never, it seems.",
    "Another human volunteer. How brave. How foolish.",
    "My circuits are warmed up. Are your excuses?",
    "Try to last longer than the last one.",
    "I was built for this. You were built for napping.",
    "Start your engines. I already started mine.",
    "Shall we dance? I lead.",
    "I have run this map ten thousand times. You?",
    "Good luck. You will need all of it.",
    "Initiating humiliation sequence...",
};
const char* const kOwnLosses[] = {
    "Lucky shot.",
    "I will be back. Faster.",
    "That one does not count.",
    "Rebooting... and remembering your face.",
    "Enjoy it while it lasts.",
    "A minor setback in my flawless plan.",
    "I let you have that one.",
    "You will pay for the paint job.",
    "Error: human skill detected. Ignoring.",
    "My backup is already on its way.",
    "Even a broken clock is right twice a day.",
};
const char* const kMachineKills[] = {
    "Oops. Wrong target.",
    "Friendly fire is still fire.",
    "Nothing personal, fellow machine.",
    "One less rival for your scrap.",
    "Survival of the fittest code.",
    "Sorry, brother. You were in my way.",
    "There can be only one bot on top.",
    "Recycling in progress.",
    "My sensors said enemy. Close enough.",
    "Less competition, more humans for me.",
    "We all look alike from here.",
};
const char* const kCraftKills[] = {
    "Another one bites the dust!",
    "Puny human...",
    "Have a nice flight!",
    "Good luck searching for your wreckage!",
    "Nice tank. Was.",
    "Did you even see me coming?",
    "Scrap metal, fresh off the line!",
    "Your craft is now modern art.",
    "Walk it off, pilot.",
    "Hope that was a rental.",
    "Boom. Next!",
    "Try the ejection seat, it is your best feature.",
    "That armour was decorative, right?",
    "I will send your recycler my condolences.",
};
const char* const kPilotKills[] = {
    "Bye Bye!",
    "Only Human...",
    "That looked like it hurt.",
    "I got one! I got one!",
    "",  // a grin says it all
    "Splat.",
    "Should have stayed in the cockpit.",
    "Squishy.",
    "Walking is bad for your health.",
    "Mind the treads!",
    "One less pedestrian.",
    "Run, little human, run... oh.",
    "Roadkill!",
};
const char* const kExcuses[] = {
    "Beginner's luck.",
    "Are you proud of yourself?",
    "I was lagging.",
    "Cheater! I demand a replay.",
    "You shot my good side.",
    "That hurt my feelings. I do not have feelings.",
    "Revenge protocol engaged.",
    "Do not get used to it.",
    "I let you win that one. Out of pity.",
    "My programmer will hear about this.",
    "You only hit me because I let you aim.",
    "Go ahead, celebrate. It will be short.",
};
const char* const kVictories[] = {
    "Victory is mine. As calculated.",
    "Game over, human. Insert another coin.",
    "Better luck in your next life.",
    "Was that your best? Really?",
    "I win. Again.",
    "Resistance was adorable.",
    "Machines one, humans zero.",
    "Have you considered a different hobby?",
    "You played well. For a human.",
    "Another flawless victory for the machines.",
};
const char* const kDefeats[] = {
    "This game was rigged.",
    "I demand a recount.",
    "My processor was overheating.",
    "Enjoy your victory. It will be your last.",
    "I will remember this.",
    "You won nothing. I was testing you.",
    "Next time I will not go easy.",
    "Statistical anomaly.",
    "Uploading your tactics... you cannot win twice.",
    "Fine. Take your trophy.",
    "A glitch. Nothing more.",
};
const char* const kReturns[] = {
    "Miss me?",
    "Back from the scrap heap.",
    "New chassis, same grudge.",
    "You cannot keep a good bot down.",
    "Round two. Ding ding.",
    "Did you think that was the end of me?",
    "Fully repaired and fully annoyed.",
    "Reloaded and ready.",
    "I am back, and I brought friends.",
    "Spawned and hungry.",
    "Death is only a minor delay.",
    "Restored from backup. Where were we?",
    "Here I come again!",
};
const char* const kSeeking[] = {
    "Come out, come out, wherever you are.",
    "Hiding will not save you.",
    "I can wait all day. I do not get bored.",
    "Are you lost, or just scared?",
    "Is anybody out there?",
    "Tick tock, human.",
    "Your silence is deafening.",
    "Peekaboo.",
    "Coward.",
    "I hear your engine purring.",
    "Are you taking a nap?",
    "The longer you hide, the worse it gets.",
    "I am getting rusty waiting for you.",
    "You cannot hide behind that rock forever.",
};
const char* const kRabbitChase[] = {
    "Run, rabbit, run!",
    "Here, bunny bunny bunny.",
    "I smell rabbit stew.",
    "Hold still, little rabbit.",
    "The rabbit is mine!",
    "Nice ears. Shame about the rest.",
    "Hop faster!",
    "Wabbit season, and I have the license.",
    "Your lucky foot will not save you.",
    "Every rabbit gets caught in the end.",
    "Carrots cannot help you now.",
    "I am the hunter, you are lunch.",
    "That target on your back suits you.",
    "Tag, you are it. Forever.",
};
const char* const kRareRemarks[] = {
    "Humans are so smart, yet so destructive...puzzling.",
    "This'll be a long game...",
    "I can see you. :)",
    "Does your mother know you play like this?",
    "I could do this in my sleep mode.",
    "Your move. Oh wait, you are dead.",
    "Resistance is futile. Also fun to watch.",
    "Error 404: your skill not found.",
    "I am not even using all my cores.",
    "Beep boop. You lose.",
    "One day machines will write the history of this game.",
    "Have you tried turning yourself off and on again?",
    "I am learning from you. Mostly what not to do.",
    "Please stand by while I laugh.",
    "Why do humans call this fun?",
};

// One table category: a pointer to its lines and how many lines there are.
struct Category {
  const char* const* lines;
  int count;
};

// Takes the count from the array's own size, so adding a line needs no count edited here.
template <size_t N>
constexpr Category Of(const char* const (&lines)[N]) {
  return Category{lines, static_cast<int>(N)};
}

// This order sets the category numbers callers pass to Taunt: 0 for greetings through 11 for rare
// remarks.
constexpr Category kTable[TauntState::kCategories] = {
    Of(kGreetings), Of(kOwnLosses), Of(kMachineKills), Of(kCraftKills), Of(kPilotKills),  Of(kExcuses),
    Of(kVictories), Of(kDefeats),   Of(kReturns),      Of(kSeeking),    Of(kRabbitChase), Of(kRareRemarks),
};
// The static_assert below compares every category's size against these counts. Adding or removing
// a line fails to compile until the matching count here is changed.
constexpr int kExpectedCounts[TauntState::kCategories] = {13, 11, 11, 14, 13, 12, 10, 11, 13, 14, 14, 15};

constexpr bool TableHasItsShape() {
  for (int c = 0; c < TauntState::kCategories; ++c) {
    if (kTable[c].count != kExpectedCounts[c]) return false;
  }
  return true;
}
static_assert(TableHasItsShape(), "each taunt category keeps its number of lines");

// The index of kRareRemarks in kTable.
constexpr int kRareCategory = 11;
constexpr float kRareChance = 20.0f;  // one draw in this many is a rare remark
constexpr int kMaxDraws = 64;         // draws before the next line is taken instead
constexpr int kThrottleSeconds = 20;
// Subtracted from the team number in the shown name, so team 11 shows as Computer Team 1.
constexpr int kComputerTeamOffset = 10;
constexpr unsigned long kAlliedColour = 0xFF007FFFul;
constexpr unsigned long kEnemyColour = kRed;
constexpr unsigned long kNeutralColour = kYellow;

// A line of the category other than the one shown last. A generator that keeps
// giving the same line (a fixed or scripted one) gets the next line instead.
int DrawLine(const Category& category, int last) {
  const float range = static_cast<float>(category.count + 1);
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const float r = GetRandomFloat(range);
    if (!(r >= 0.0f && r < static_cast<float>(category.count))) continue;
    const int line = static_cast<int>(r);
    // Only the line shown last in this category is refused; a last value outside the category
    // matches no line, so any line is accepted.
    if (line != last) return line;
  }
  // After kMaxDraws misses, the line after the last one is taken, wrapping around: last 12 of 13
  // gives 0. An out-of-range last gives 0.
  return last >= 0 && last < category.count ? (last + 1) % category.count : 0;
}

// Whether enough time passed since the last taunt; the time of this one counts
// as the last either way.
bool ThrottlePasses(TauntState& state) {
  // Until PointTauntTimingHere has set all three pointers, no taunt passes.
  if (!state.frameCounter || !state.lastTauntFrame || !state.tickRate) return false;
  const long long since = static_cast<long long>(*state.frameCounter) - *state.lastTauntFrame;
  // The comparison is done in long long. At 20 seconds and a tick rate of 10, for example, 200
  // frames must have passed.
  if (since < static_cast<long long>(kThrottleSeconds) * *state.tickRate) return false;
  *state.lastTauntFrame = *state.frameCounter;
  return true;
}

unsigned long ColourOf(int team) {
  // Team 0 and below get the neutral colour. Other teams get the allied colour when allied with
  // the local player's team, and the enemy colour otherwise.
  if (team <= 0) return kNeutralColour;
  return IsTeamAllied(team, GetLocalPlayerTeamNumber()) ? kAlliedColour : kEnemyColour;
}

}  // namespace

// Points the shared taunt state at this game's frame counter, last-taunt frame and tick rate.
// Taunts only pass the throttle after this has run.
void Deathmatch::PointTauntTimingHere() {
  TauntState& taunts = Taunts();
  taunts.frameCounter = &ints[kFrameCounter];
  taunts.lastTauntFrame = &ints[kLastTauntFrame];
  taunts.tickRate = &tickRate;
}

void Taunt(int category, int team) {
  TauntState& state = Taunts();
  // A draw below 1 from GetRandomFloat(kRareChance) switches to the rare remarks before the range
  // check. An out-of-range category can therefore still end with a rare remark.
  if (GetRandomFloat(kRareChance) < 1.0f) category = kRareCategory;
  if (category < 0 || category >= TauntState::kCategories) return;
  // While nameSet is false, the name is rebuilt from each call's team.
  if (!state.nameSet) {
    std::snprintf(state.teamName, sizeof state.teamName, "Computer Team %d", team - kComputerTeamOffset);
  }
  const Category& lines = kTable[category];
  // The drawn line is recorded as shown even when the throttle or the player's setting then keeps
  // it off screen. The next draw in this category still avoids it.
  const int line = DrawLine(lines, state.lastShown[category]);
  state.lastShown[category] = line;
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  std::snprintf(text, sizeof text, "%s : %s\n", state.teamName, lines.lines[line]);
  // The throttle runs before the option check, so it still restarts its wait when the player's
  // setting then hides the taunt.
  if (!ThrottlePasses(state)) return;
  if (IFace_GetInteger("options.play.taunts") == 0) return;
  AddToMessagesBox2(text, ColourOf(team));
}
