// Word-wrapping a text into a file, as the news is written.
#include "lib/paragraph.h"

#include <algorithm>
#include <string>

#include "lib/text.h"

int WriteWrapped(TextFile& file, std::string_view text, int width) {
  std::string rest = CutText(std::string(text));
  size_t w = static_cast<size_t>(std::max(width, 1));
  while (rest.size() > w || (rest.size() == w && rest.back() != ' ')) {
    // The last space within the first w characters is the break; the space
    // itself is dropped. A longer word, which has none, is broken after its
    // w-th character so that nothing is lost and every pass makes progress.
    // A word of exactly w characters is left whole for the last line.
    size_t space = rest.find_last_of(' ', w - 1);
    if (space == std::string::npos && rest.size() == w) break;
    size_t line_end = space == std::string::npos ? w : space;
    size_t skip = space == std::string::npos ? w : space + 1;
    if (int error = TextWriteLine(file, "  " + rest.substr(0, line_end))) {
      return error;
    }
    rest.erase(0, skip);
  }
  return TextWriteLine(file, "  " + rest);
}
