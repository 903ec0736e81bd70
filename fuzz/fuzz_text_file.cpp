// DOS text files as every program reads them: the lines of any file, and
// the lines of the same file after a line is appended to it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/files.h"

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kMaxLine = 255;

// The lines as the reading rules give them: the text ends at the first
// Ctrl-Z; a line ends at LF, and a CR just before the LF (or before the end
// of the text) is not part of it; a line is cut to 255 characters.
std::vector<std::string> ExpectedLines(std::string text) {
  text = text.substr(0, text.find(kCtrlZ));
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t next = nl == std::string::npos ? text.size() : nl + 1;
    std::string line = text.substr(pos, next - pos);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, kMaxLine));
    pos = next;
  }
  return lines;
}

std::vector<std::string> ReadLines(const char* name, size_t size) {
  TextFile file;
  FUZZ_CHECK(TextOpen(file, name, TextMode::kRead) == 0);
  std::vector<std::string> lines;
  std::string line;
  while (!TextEof(file)) {
    FUZZ_CHECK(TextReadLine(file, line) == 0);
    FUZZ_CHECK(line.size() <= kMaxLine);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    FUZZ_CHECK(line.find(kCtrlZ) == std::string::npos);
    lines.push_back(line);
    FUZZ_CHECK(lines.size() <= size + 1);  // every line takes a byte
  }
  // At the end a read gives an empty line and no error.
  FUZZ_CHECK(TextReadLine(file, line) == 0 && line.empty());
  FUZZ_CHECK(TextClose(file) == 0);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshScratchDir();
  std::string text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(WriteHostFile("TEXT.TXT", text));

  std::vector<std::string> lines;
  // Reading a text file never stops a program: a file of any bytes is
  // lines.
  FUZZ_CHECK(
      !StoppedAsAProgramStops([&] { lines = ReadLines("TEXT.TXT", size); }));
  FUZZ_CHECK(lines == ExpectedLines(text));

  // Appending puts the new line where a Ctrl-Z in the last 128 bytes was
  // and ends an unended last line first, so the lines read before stay as
  // they were and the new one follows them. A Ctrl-Z further from the end
  // hides whatever is appended, as it did under DOS.
  size_t z = text.find(kCtrlZ);
  TextFile file;
  FUZZ_CHECK(TextOpen(file, "TEXT.TXT", TextMode::kAppend) == 0);
  FUZZ_CHECK(TextWriteLine(file, "appended") == 0);
  FUZZ_CHECK(TextClose(file) == 0);
  std::vector<std::string> after = ReadLines("TEXT.TXT", size + 10);
  if (z == std::string::npos || size - z <= 128) lines.push_back("appended");
  FUZZ_CHECK(after == lines);
  return 0;
}
