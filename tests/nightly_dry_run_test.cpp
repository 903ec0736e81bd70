// vigilorn --dry-run: every file stays byte for byte as it was, and the
// summary names exactly the changes that a real run at the same moment then
// makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/nightly_support.h"

namespace {

// Every file of both directories, by path.
std::map<std::string, std::string> Snapshot(const NightlyDirs& d) {
  std::map<std::string, std::string> files;
  for (const std::string& dir : {d.system, d.lord}) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      files[e.path().string()] = ReadBytes(e.path().string());
    }
  }
  return files;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++n;
  }
  return n;
}

std::string Numbers(const std::vector<long>& numbers) {
  std::string text;
  for (long n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

std::string Count(size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The summary lines that the changes from before to after call for, built
// from the files themselves.
std::vector<std::string> ChangesBetween(
    const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& after) {
  std::vector<std::string> lines;
  for (const auto& [path, bytes] : after) {
    auto old = before.find(path);
    std::string was = old == before.end() ? "" : old->second;
    if (old != before.end() && was == bytes) continue;
    std::string name = std::filesystem::path(path).filename().string();
    std::string line =
        "  " + path + ": " + (old == before.end() ? "made, " : "");
    std::string added = bytes.substr(std::min(was.size(), bytes.size()));
    if (name == "PLAYER.DAT" || name == "VIGILORN.DAT") {
      size_t size = name == "PLAYER.DAT" ? kPlayerRecordSize : kWarnEntrySize;
      std::vector<long> changed, made;
      for (size_t i = 0; i * size + size <= bytes.size(); ++i) {
        if ((i + 1) * size > was.size()) {
          made.push_back(static_cast<long>(i));
        } else if (was.compare(i * size, size, bytes, i * size, size) != 0) {
          changed.push_back(static_cast<long>(i));
        }
      }
      if (name == "PLAYER.DAT") {
        line += std::string(changed.size() == 1 ? "the record of player "
                                                : "the records of players ") +
                Numbers(changed);
      } else {
        std::string parts;
        if (!made.empty()) {
          parts = Count(made.size(), "entry", "entries") + " added (" +
                  Numbers(made) + ")";
        }
        if (!changed.empty()) {
          parts += (parts.empty() ? "" : "; ") +
                   Count(changed.size(), "entry", "entries") + " changed (" +
                   Numbers(changed) + ")";
        }
        line += parts;
      }
    } else if (name == "LOGNOW.TXT") {
      line += Count(Occurrences(added, "`#Vigilorn `%Message"), "story",
                    "stories") +
              " added";
    } else if (name == "VIGILORN.LOG") {
      std::string separator;
      for (int i = 0; i < 33; ++i) separator += i % 2 == 0 ? '\x9d' : '-';
      line +=
          Count(Occurrences(added, separator), "entry", "entries") + " added";
    } else {
      line += Count(Occurrences(added, "`0-=-=-=-=-=-=-=-=-="), "message",
                    "messages") +
              " added";
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The summary's lines, after its heading, sorted.
std::vector<std::string> SummaryOf(const std::string& out) {
  const std::string heading =
      "Dry run: nothing was written. A real run would change:\n";
  size_t at = out.find(heading);
  EXPECT_NE(at, std::string::npos) << out;
  std::vector<std::string> lines;
  std::istringstream rest(
      out.substr(at == std::string::npos ? out.size() : at + heading.size()));
  for (std::string line; std::getline(rest, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

ProgramResult RunDry(const NightlyDirs& d) {
  std::vector<std::string> args = FakeTimeArgs(kRunTime);
  args.push_back("--dry-run");
  return RunProgram("/usr/bin/faketime", args, d.system, "", FakeTimeEnv());
}

std::string Plain(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

}  // namespace

TEST(NightlyDryRun, WritesNothingAndNamesWhatARealRunThenWrites) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "358", .grace = "Y"});
  d.WritePlayers({MakePlayer("Ann", "Ann Real", 12, 20000000, 50),
                  MakePlayer("Bob", "Bob Real", 12, 20000000, 50),
                  MakePlayer("Cy", "Cy Real", 12, 20000000, 50),
                  MakePlayer("Di", "Di Real", 12, 20000000, 50, 5),
                  MakePlayer("Ed", "Ed Real", 5, 20000000, 50),
                  MakePlayer("Flo", "Flo Real", 12, 20000000, 49)});
  d.WriteEntries({MakeEntry("Bob", "Bob Real", 3, 49),
                  MakeEntry("Cy", "Cy Real", 1, 49),
                  MakeEntry("Di", "Di Real", 1, 49, 1, 0),
                  MakeEntry("Flo", "Flo Real", 4, 49)});
  WriteBytes(d.Lord("MAIL1.DAT"), "an earlier message\r\n");
  const auto before = Snapshot(d);

  ProgramResult dry = RunDry(d);
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Snapshot(d), before);

  ProgramResult real = RunVigilorn(d.system);
  ASSERT_EQ(real.exit_code, 0) << real.err;
  // The same night on the screen, then the summary.
  std::string night = Plain(real.out);
  EXPECT_EQ(Plain(dry.out).substr(0, night.size()), night);
  std::vector<std::string> expected = ChangesBetween(before, Snapshot(d));
  EXPECT_EQ(expected.size(), 8u);  // players, list, log, news, 4 mail files
  EXPECT_EQ(SummaryOf(Plain(dry.out)), expected);
}

TEST(NightlyDryRun, TakesTheLockAndShowsAStoppedRunsWorkUnwritten) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "3", .grace = "Y"});
  d.WritePlayers({MakePlayer("Cy", "Cy Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("Cy", "Cy Real", 1, 49)});
  // A run killed with its first step in the journal, unwritten.
  std::map<std::string, std::string> env = {{"VGL_FAULT", "1:kill"},
                                            {"VGL_FAULT_OPS", "sync"}};
  RunProgram(BinDir() + "/../test-bin/vigilorn", {}, d.system, "", env);
  ASSERT_TRUE(PathExists(d.System("VIGILORN.JNL")));
  const auto before = Snapshot(d);
  ProgramResult dry = RunDry(d);
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Snapshot(d), before);
  EXPECT_NE(Plain(dry.out).find(
                "A stopped run left work to finish; "
                "finishing it would write:\n  " +
                d.System("VIGILORN.DAT") + ": entry 0 as the step left it\n  " +
                d.Lord("PLAYER.DAT") + ": the record of player 0\n"),
            std::string::npos)
      << dry.out;
}
