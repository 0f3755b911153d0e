/*
 * Supplies the word sets that the clarity metrics test words against. Each accessor builds its set
 * in a function-local static on the first call and then returns a reference to that same const
 * object, so no caller owns a set, and C++ runs the build once even if threads race for it. The
 * sets overlap: "halfway" is in the connector, pressure, body and modifier sets, so Metrics adds
 * it to four counts. A word changed in one list therefore stays as it was in the others that hold
 * it.
 */
#include "review/rules/clarity/clarity_lexicons.h"

#include <array>
#include <string_view>

namespace wrenloft::ClaritySignalEngine {
namespace {

// The size is written out and has to change with the list: a 58th word fails to compile, while
// removing one without lowering 57 leaves an empty view at the end that is handed to the set with
// the rest. A word added here raises both physicalActionCount and actionCount.
constexpr std::array<std::u16string_view, 57> kPhysicalActionWords{
    u"grab",    u"grabbed",  u"hold",    u"held",     u"holding",  u"carry",   u"carried",
    u"carrying", u"climb",   u"climbed", u"climbing", u"lean",     u"leaned",  u"leaning",
    u"reach",   u"reached",  u"reaching", u"open",    u"opened",   u"shut",    u"zip",
    u"zipped",  u"run",      u"ran",     u"put",      u"twist",    u"twisted", u"fall",
    u"fell",    u"launch",   u"launched", u"touch",   u"touched",  u"take",    u"took",
    u"taking",  u"move",     u"moved",   u"moving",   u"sat",      u"sitting", u"stood",
    u"standing", u"place",   u"placed",  u"lift",     u"lifted",   u"lifting", u"drop",
    u"dropped", u"dropping", u"kick",    u"kicked",   u"kicking",  u"duck",    u"ducked",
    u"ducking"};

// Of the two action sets, these words reach only actionWords(): "watched" raises actionCount but
// not physicalActionCount. No word here repeats one above, so the joined set holds 57 + 40 = 97
// different words.
constexpr std::array<std::u16string_view, 40> kOtherActionWords{
    u"yell",      u"yelled",      u"yelling",  u"watch",     u"watched",  u"watching",
    u"smile",     u"smiled",      u"smiling",  u"try",       u"tried",    u"trying",
    u"explain",   u"explained",   u"interrupt", u"interrupted", u"scroll", u"scrolled",
    u"stare",     u"stared",      u"staring",  u"tilt",      u"tilted",   u"startle",
    u"startled",  u"catch",       u"catching", u"wake",      u"waking",   u"look",
    u"looked",    u"draw",        u"drawing",  u"survive",   u"defuse",   u"realized",
    u"forgot",    u"kept",        u"wait",     u"waited"};

}  // namespace

const ReviewWordSet& physicalActionWords() {
  static const ReviewWordSet words{std::span<const std::u16string_view>(kPhysicalActionWords)};
  return words;
}

const ReviewWordSet& actionWords() {
  static const ReviewWordSet words = [] {
    // The joined array exists only while this initialiser runs, but its views point at string
    // literals, which last for the whole program. Its size follows the two lists, so a longer list
    // needs no change here.
    std::array<std::u16string_view, kPhysicalActionWords.size() + kOtherActionWords.size()> all{};
    size_t i = 0;
    for (std::u16string_view word : kPhysicalActionWords) all[i++] = word;
    for (std::u16string_view word : kOtherActionWords) all[i++] = word;
    return ReviewWordSet{std::span<const std::u16string_view>(all)};
  }();
  return words;
}

const ReviewWordSet& connectorWords() {
  static const ReviewWordSet words{
      u"and",  u"but",    u"while", u"because", u"then",     u"now",     u"as",
      u"also", u"when",   u"though", u"before", u"after",    u"every",   u"time",
      u"halfway", u"already", u"still", u"at",   u"once"};
  return words;
}

// Fifteen of these are connectors too, so "while" raises both counts. The other three, "trying",
// "kept" and "realized", are action words instead.
const ReviewWordSet& pressureWords() {
  static const ReviewWordSet words{
      u"while", u"also", u"then",  u"now",     u"because", u"and",   u"but",
      u"as",    u"every", u"time", u"halfway", u"at",      u"once",  u"already",
      u"still", u"trying", u"kept", u"realized"};
  return words;
}

// The nine prepositions from "over" to "through" are also in spatialWords(), so "under" raises
// both bodyCount and spatialCount.
const ReviewWordSet& bodyWords() {
  static const ReviewWordSet words{
      u"body",  u"hand",    u"hands",   u"foot",    u"feet",       u"stomach", u"mouth",
      u"arm",   u"arms",    u"leg",     u"legs",    u"shirt",      u"bed",     u"couch",
      u"window", u"nightstand", u"seat", u"edge",   u"over",       u"under",   u"behind",
      u"beside", u"against", u"into",   u"between", u"across",     u"through", u"directly",
      u"sideways", u"halfway"};
  return words;
}

const ReviewWordSet& spatialWords() {
  static const ReviewWordSet words{
      u"over",  u"under",   u"behind", u"beside", u"against", u"into", u"between",
      u"across", u"through", u"near",  u"inside", u"outside", u"in",   u"on",
      u"at",    u"from",    u"onto"};
  return words;
}

const ReviewWordSet& modifierWords() {
  static const ReviewWordSet words{
      u"slightly",  u"somehow",    u"weirdly",     u"dangerously", u"silently",  u"physically",
      u"actually",  u"already",    u"halfway",     u"directly",    u"increasingly",
      u"completely", u"vaguely",   u"obviously",   u"quickly",     u"slowly"};
  return words;
}

// "somehow", "slightly" and "actually" are modifiers as well and raise both counts.
const ReviewWordSet& softenerWords() {
  static const ReviewWordSet words{
      u"just",     u"really", u"very",    u"maybe",    u"probably", u"seemed", u"seem", u"seems",
      u"somehow",  u"slightly", u"actually", u"basically", u"almost", u"kind",  u"sort"};
  return words;
}

const ReviewWordSet& pronounWords() {
  static const ReviewWordSet words{u"he",   u"him",  u"his",  u"she",  u"her",
                                   u"hers", u"they", u"them", u"their"};
  return words;
}

const ReviewWordSet& conceptStopWords() {
  static const ReviewWordSet words{
      u"the",   u"and",    u"that",  u"with",  u"while", u"because", u"from",
      u"into",  u"there",  u"then",  u"now",   u"still", u"this",    u"like",
      u"just",  u"trying", u"could", u"would", u"should", u"where",  u"what",
      u"when",  u"were",   u"was",   u"had",   u"has",   u"have"};
  return words;
}

const ReviewWordSet& objectWords() {
  static const ReviewWordSet words{
      u"case",     u"tripod",  u"coffee",     u"keys",    u"mouth",     u"ipad",
      u"shirt",    u"stomach", u"movie",      u"rain",    u"camera",    u"bag",
      u"umbrella", u"shot",    u"taco",       u"bell",    u"spreadsheet", u"flowchart",
      u"arrows",   u"number",  u"socks",      u"gym",     u"nightstand", u"fridge",
      u"drinks",   u"pizza",   u"sauce",      u"packets", u"milk",      u"refrigerator",
      u"maid",     u"omurice", u"ketchup",    u"hearts",  u"spoon",     u"plumbing",
      u"wood",     u"spear",   u"gladiators", u"charger", u"couch",     u"foot",
      u"gummies",  u"carpet",  u"fibers",     u"window",  u"photo",     u"clouds",
      u"reflection", u"phone"};
  return words;
}

// "his", "her" and "their" are pronouns too, so "her lantern" raises both pronounCount and
// objectCount.
const ReviewWordSet& objectDeterminers() {
  static const ReviewWordSet words{u"the", u"a",     u"an", u"his",
                                   u"her", u"their", u"my", u"your"};
  return words;
}

// Holds "she", "he" and "they" so that isActorName does not take them for names; distinctActors
// still counts them, because it tests pronounWords() first.
const ReviewWordSet& actorStopWords() {
  static const ReviewWordSet words{
      u"the",   u"a",     u"an",     u"she",  u"he",     u"it",      u"they",
      u"we",    u"you",   u"i",      u"this", u"that",   u"then",    u"now",
      u"still", u"after", u"before", u"when", u"while",  u"if",      u"because",
      u"although", u"though", u"once", u"until", u"since", u"there", u"here",
      u"but",   u"and",   u"or"};
  return words;
}

const ReviewWordSet& lateTurnWords() {
  static const ReviewWordSet words{
      u"because", u"while",  u"then",    u"now",    u"before",   u"until",  u"forgot",
      u"realized", u"overwhelmed", u"judged", u"laughing", u"offended", u"survive"};
  return words;
}

// Entries need at least six letters to matter: "thing" already fails the length test in Metrics,
// while "morning" passes it and has to be listed.
const ReviewWordSet& participleExceptions() {
  static const ReviewWordSet words{u"nothing", u"something", u"everything",
                                   u"anything", u"morning",  u"ceiling"};
  return words;
}

}  // namespace wrenloft::ClaritySignalEngine
