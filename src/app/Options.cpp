/*
 * Turns the command line into an Options record for GameRun::start, or into one line of error
 * text. Parsing goes in two passes: a loop reads the arguments from left to right and checks each
 * value on its own, then a run of checks after the loop judges combinations, because options may
 * come in any order. The number helpers accept a text only as a whole and within given bounds. The
 * help text is a separate literal that the parser never consults, so a new option has to be
 * entered in both.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace hs {

namespace {

// Succeeds only if the whole text is one decimal number from min to max; "12a" stops at the "a"
// and fails. On failure *out keeps its old value.
bool parseInt(const std::string& s, int64_t min, int64_t max, int64_t* out) {
  // strtoll would read an empty text as 0 with nothing left over, so it would pass the checks
  // below.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an error left by an earlier call would
  // reject a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

// Splits at the first "x": "1280x720" gives "1280" and "720". In "1280x720x2" the second part is
// "720x2", which parseInt refuses. Width and height are stored only once both are good, and the
// upper bound keeps the casts to int lossless.
bool parseSize(const std::string& s, int* w, int* h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  int64_t a, b;
  if (!parseInt(s.substr(0, x), 16, 16384, &a) || !parseInt(s.substr(x + 1), 16, 16384, &b))
    return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

}  // namespace

std::string optionsHelp() {
  return "usage: huestick [options]\n"
         "  --headless          no window and no audio device (software rendering); without\n"
         "                      --screenshot only the logic runs: nothing is drawn on screen\n"
         "  --scene N           start at build index N (default 0, the menu)\n"
         "  --frames N          run N frames, then exit with status 0\n"
         "  --fixed-dt S        every frame lasts S seconds (headless default 1/60)\n"
         "  --size WxH          screen size in pixels (default 1280x720)\n"
         "  --data-dir DIR      keep stored settings in DIR instead of the per-user folder\n"
         "  --seed N            seed of the random source\n"
         "  --dump-state FILE   at exit, write the state of every scene object as JSON\n"
         "  --replay FILE       feed input from a replay file (see the README)\n"
         "  --record FILE       write the live input to FILE in the replay format\n"
         "  --screenshot FILE   at exit, write the last presented frame as PNG\n"
         "  --no-ui             draw what the cameras see, without buttons and labels\n"
         "  --assets DIR        read the game's data from DIR\n"
         "  --fps               show the frame rate in the top-right corner\n"
         "  --level N           build prototype level N (1 or more); without --scene, starts\n"
         "                      the prototype scene\n"
         "  --help              show this text\n"
         "  --tool place-stickers SCENE [--dry-run]\n"
         "                      lay out the stickers of a scene file in their drawer slots and\n"
         "                      write the result back into it (--dry-run: only show changes)\n"
         "  --tool reach --scene N [--stickers none|placed] [--out FILE.png] [--json FILE]\n"
         "       [--replay FILE] where each character of level N can get to, without stickers\n"
         "                      or after its replay's drops (default: tests/replays/levelNN.txt)\n"
         "  --tool check-levels [--assets DIR] [--replays DIR]\n"
         "                      check every level of the build list, one line a fault\n";
}

// Fills a local record and copies it to *out only at the very end, so a failed parse leaves the
// caller's options as they were. --help does not cut the parse short: a bad option beside it still
// fails. When an option that takes a single value is repeated, the last one wins.
bool parseOptions(const std::vector<std::string>& args, Options* out, std::string* error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves the loop's index past it, whatever it looks
    // like: in "--out --json" the file name becomes "--json". The reference a stays on the option
    // itself, so later messages still name it.
    auto value = [&](std::string* v) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *v = args[++i];
      return true;
    };
    std::string v;
    int64_t n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--no-ui") {
      o.noUi = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(&v)) return false;
      if (!parseInt(v, 0, 100000, &n)) {
        *error = "--scene needs a build index (0 or more), got \"" + v + "\"";
        return false;
      }
      o.scene = static_cast<int>(n);
      // Tells an explicit "--scene 0" from the default 0; --level and --tool reach depend on the
      // difference.
      o.sceneGiven = true;
    } else if (a == "--level") {
      if (!value(&v)) return false;
      if (!parseInt(v, 1, 100000, &n)) {
        *error = "--level needs a prototype level number (1 or more), got \"" + v + "\"";
        return false;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--frames") {
      if (!value(&v)) return false;
      // 0 is a valid count: GameRun::frame compares before it runs, so no frame is played.
      if (!parseInt(v, 0, INT64_MAX / 2, &n)) {
        *error = "--frames needs a frame count (0 or more), got \"" + v + "\"";
        return false;
      }
      o.frames = n;
    } else if (a == "--fixed-dt") {
      if (!value(&v)) return false;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      // strtod also reads "nan" and "inf". NaN compares false with everything and would slip past
      // both range checks, hence isfinite.
      if (v.empty() || *end != '\0' || !std::isfinite(d) || d <= 0 || d > 1) {
        *error = "--fixed-dt needs seconds a frame (above 0, at most 1), got \"" + v + "\"";
        return false;
      }
      o.fixedDt = d;
    } else if (a == "--size") {
      if (!value(&v)) return false;
      if (!parseSize(v, &o.width, &o.height)) {
        *error = "--size needs WIDTHxHEIGHT in pixels (16 to 16384), got \"" + v + "\"";
        return false;
      }
    } else if (a == "--data-dir") {
      if (!value(&o.dataDir)) return false;
      if (o.dataDir.empty()) {
        *error = "--data-dir needs a folder";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(&v)) return false;
      char* end = nullptr;
      errno = 0;
      unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615 without an
      // error, so the sign is checked by hand.
      if (v.empty() || v[0] == '-' || *end != '\0' || errno != 0) {
        *error = "--seed needs a whole number (0 or more), got \"" + v + "\"";
        return false;
      }
      // Any number is a usable seed, 0 included, so a flag records that one was given.
      o.seeded = true;
      o.seed = s;
    } else if (a == "--dump-state") {
      if (!value(&o.dumpState)) return false;
      if (o.dumpState.empty()) {
        *error = "--dump-state needs a file";
        return false;
      }
    } else if (a == "--assets" || a == "--replay" || a == "--record" || a == "--screenshot" ||
               a == "--out" || a == "--json" || a == "--replays") {
      // The last branch catches whatever the chain does not name. An option added to the condition
      // above but not here would have its value stored as the screenshot file.
      std::string* target = a == "--assets"    ? &o.assetsDir
                            : a == "--replay"  ? &o.replay
                            : a == "--record"  ? &o.record
                            : a == "--out"     ? &o.out
                            : a == "--json"    ? &o.json
                            : a == "--replays" ? &o.replays
                                               : &o.screenshot;
      if (!value(target)) return false;
      // An empty string means "not given" to the code that reads these fields, so an explicitly
      // empty value would otherwise be ignored silently.
      if (target->empty()) {
        *error = a + " needs a file";
        return false;
      }
    } else if (a == "--tool") {
      if (!value(&o.tool)) return false;
      // GameRun::start compares the name with each tool and goes on to play the game if none
      // matches, so an unknown name has to stop here.
      if (o.tool != "place-stickers" && o.tool != "reach" && o.tool != "check-levels") {
        *error = "unknown tool \"" + o.tool + "\" (known: place-stickers, reach, check-levels)";
        return false;
      }
    } else if (a == "--stickers") {
      if (!value(&o.stickers)) return false;
      if (o.stickers != "none" && o.stickers != "placed") {
        *error = "--stickers needs none or placed, got \"" + o.stickers + "\"";
        return false;
      }
    } else if (a == "--dry-run") {
      o.dryRun = true;
    } else if (!a.empty() && a[0] != '-') {
      // Whether a bare word is allowed is decided after the loop, since --tool may still follow
      // it.
      o.toolArgs.push_back(a);  // a tool's file, wherever it stands
    } else {
      *error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // Without a tool a bare word has no meaning; only the first is reported.
  if (o.tool.empty() && !o.toolArgs.empty()) {
    *error = "unknown option \"" + o.toolArgs.front() + "\"";
    return false;
  }
  if (o.dryRun && o.tool.empty()) {
    *error = "--dry-run goes with --tool";
    return false;
  }
  if (o.tool != "reach" && (!o.stickers.empty() || !o.out.empty() || !o.json.empty())) {
    *error = std::string(!o.stickers.empty() ? "--stickers" : !o.out.empty() ? "--out" : "--json") +
             " goes with --tool reach";
    return false;
  }
  if (!o.replays.empty() && o.tool != "check-levels" && o.tool != "reach") {
    *error = "--replays goes with --tool check-levels or --tool reach";
    return false;
  }
  if (o.tool == "reach" && !o.sceneGiven) {
    *error = "--tool reach needs --scene N";
    return false;
  }
  // The replay supplies the drops that place the stickers, so it has no use when none are placed.
  if (o.tool == "reach" && !o.replay.empty() && o.stickers != "placed") {
    *error = "--tool reach: --replay goes with --stickers placed";
    return false;
  }
  if ((o.tool == "reach" || o.tool == "check-levels") && !o.toolArgs.empty()) {
    *error = "--tool " + o.tool + " takes no file, got \"" + o.toolArgs.front() + "\"";
    return false;
  }
  // GameRun::start takes toolArgs.front() without looking at the size, so this check is what
  // guarantees that the element exists.
  if (o.tool == "place-stickers" && o.toolArgs.size() != 1) {
    *error = "--tool place-stickers needs one scene file" +
             std::string(o.toolArgs.empty() ? "" : ", got " + std::to_string(o.toolArgs.size()));
    return false;
  }
  *out = o;
  return true;
}

}  // namespace hs
