// The text console, its portable part: the PC attribute turned into SGR
// sequences, CP437 into UTF-8, the 80-column cursor kept here, the buffered
// output, and the terminal's key sequences turned into PC keys. Moving bytes
// and keys to and from the host's terminal is terminal_<host>.cpp's.
#include "platform/terminal.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/console_host.h"
#include "platform/errors.h"
#include "platform/problem_lines.h"

namespace {

// Unicode of every CP437 byte as a terminal shows it. 0 is shown as a blank
// so that it takes its column as it did on the PC screen.
constexpr uint16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  //
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  //
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  //
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  //
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  //
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  //
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  //
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  //
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  //
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  //
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  //
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// PC colour number -> ANSI colour digit (PC has blue at 1, ANSI at 4).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kColumns = 80;
constexpr size_t kFlushAt = 64 * 1024;  // a buffer this big is sent at once

// The console's state.
struct Console {
  uint8_t attr = 0x07;       // current PC attribute
  int written_attr = -1;     // attribute of the last SGR sent, -1 none
  int column = 0;            // 0-based cursor column the layer keeps
  bool out_checked = false;  // out_tty is known
  bool out_tty = false;      // standard output is a terminal (and not dumb)
  bool no_color = false;     // NO_COLOR is set: no colour sequences
  bool in_checked = false;   // in_tty is known
  bool in_tty = false;       // standard input is a terminal
  std::string out;           // output not yet sent
  std::string pending_keys;  // decoded keys not yet handed out
  ConRecording* recording = nullptr;
  ConOutputStats stats;
  bool handlers_installed = false;
  bool flushing_failed = false;  // a write to the terminal failed
  bool answer = false;           // the output is the program's answer
  bool piped_cr = false;         // the last key read from a pipe was CR
  bool plain_cr = false;  // plain text: a CR held back, dropped before an LF
};

Console con;

}  // namespace

void ConStartAgain() {
  bool handlers = con.handlers_installed;
  con = Console{};
  con.handlers_installed = handlers;
  HostConsoleStartAgain();
}

namespace {

bool OutTty() {
  if (!con.out_checked) {
    // TERM=dumb is a terminal that understands no sequences: plain text, as
    // into a file. NO_COLOR keeps the screen but drops the colours.
    const char* term = std::getenv("TERM");
    const char* no_color = std::getenv("NO_COLOR");
    con.out_tty = HostOutputIsTerminal() &&
                  !(term != nullptr && std::strcmp(term, "dumb") == 0);
    con.no_color = no_color != nullptr && *no_color != '\0';
    con.out_checked = true;
    ConInstallExitHandlers();
  }
  return con.out_tty;
}

void AppendUtf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The rendition that takes the terminal from attribute from (-1: not
// known) to attr, in the fewest bytes: only what changed ("\x1b[95m" for a
// new foreground alone), or, when the terminal's state is not known or
// blink must go off, the whole of it behind a reset ("\x1b[0;95;40m"), so
// nothing of the previous one lingers.
void AppendSgr(std::string& s, int from, uint8_t attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool blink = (attr & 0x80) != 0;
  bool full = from < 0 || ((from & 0x80) != 0 && !blink);
  s += "\x1b[";
  size_t start = s.size();
  auto add = [&s, start](int n) {
    if (s.size() > start) s += ';';
    s += std::to_string(n);
  };
  if (full) s += '0';
  if (full || fg != (from & 0x0F)) add((fg < 8 ? 30 : 90) + kAnsiColor[fg & 7]);
  if (full || bg != ((from >> 4) & 0x07)) add(40 + kAnsiColor[bg]);
  if (blink && (full || (from & 0x80) == 0)) add(5);
  s += 'm';
}

void SelectAttr() {
  if (con.no_color) return;
  if (con.written_attr != con.attr) {
    AppendSgr(con.out, con.written_attr, con.attr);
    con.written_attr = con.attr;
  }
}

int ScanForTilde(int n) {
  switch (n) {
    case 1:
    case 7:
      return 71;  // Home
    case 4:
    case 8:
      return 79;  // End
    case 2:
      return 82;  // Ins
    case 3:
      return 83;  // Del
    case 5:
      return 73;  // PgUp
    case 6:
      return 81;  // PgDn
    case 11:
      return 59;  // F1..F5 (rxvt style)
    case 12:
      return 60;
    case 13:
      return 61;
    case 14:
      return 62;
    case 15:
      return 63;
    case 17:
      return 64;  // F6..F10
    case 18:
      return 65;
    case 19:
      return 66;
    case 20:
      return 67;
    case 21:
      return 68;
    default:
      return -1;
  }
}

int ScanForFinal(int final) {
  switch (final) {
    case 'A':
      return 72;
    case 'B':
      return 80;
    case 'C':
      return 77;
    case 'D':
      return 75;
    case 'H':
      return 71;
    case 'F':
      return 79;
    case 'P':
      return 59;
    case 'Q':
      return 60;
    case 'R':
      return 61;
    case 'S':
      return 62;
    default:
      return -1;
  }
}

// Decodes one key (or nothing) from the source, starting with byte b, and
// appends the PC key(s) to keys. A byte that turned out not to belong to a
// sequence is handed back through *unread.
}  // namespace

void DecodeTerminalByte(int b, const ByteSource& next, std::string& keys,
                        int* unread) {
  auto scan = [&keys](int code) {
    if (code < 0) return;  // unknown: swallowed
    keys += '\0';
    keys += static_cast<char>(code);
  };
  if (b == 127) {
    keys += '\x08';
  } else if (b == 10 || b == 13) {
    keys += '\r';
  } else if (b == 27) {
    int c = next(false);
    if (c < 0) {
      keys += '\x1b';
    } else if (c == 'O') {
      int f = next(false);
      if (f >= 0) scan(ScanForFinal(f));
    } else if (c == '[') {
      int f = next(false);
      if (f == '[') {  // Linux console F1..F5: ESC [ [ A..E
        int g = next(false);
        if (g >= 'A' && g <= 'E') scan(59 + (g - 'A'));
        return;
      }
      int param = -1;  // first parameter
      bool in_first = true;
      while (f >= 0x30 && f <= 0x3F) {  // parameter bytes
        if (f >= '0' && f <= '9' && in_first) {
          param = (param < 0 ? 0 : param * 10) + (f - '0');
          if (param > 1000) param = 1000;
        } else {
          in_first = false;
        }
        f = next(false);
      }
      while (f >= 0x20 && f <= 0x2F) f = next(false);  // intermediates
      if (f < 0x40 || f > 0x7E) return;                // cut short: swallowed
      if (f == '~') {
        scan(ScanForTilde(param));
      } else {
        scan(ScanForFinal(f));
      }
    } else {
      // ESC then an ordinary byte (Alt+key, or two quick keys): the Escape
      // key, then the byte as a key of its own.
      keys += '\x1b';
      *unread = c;
    }
  } else if (b >= 0xC0 && b <= 0xF7) {
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    uint32_t cp = static_cast<uint32_t>(b & (0x3F >> extra));
    for (int i = 0; i < extra; ++i) {
      int c = next(false);
      if (c < 0) return;
      if ((c & 0xC0) != 0x80) {
        *unread = c;
        return;
      }
      cp = (cp << 6) | static_cast<uint32_t>(c & 0x3F);
    }
    int ch = Cp437FromUnicode(cp);
    if (ch >= 0) keys += static_cast<char>(ch);
  } else if (b >= 0x80) {
    // A stray continuation or invalid byte: no character.
  } else {
    keys += static_cast<char>(b);
  }
}

int Cp437FromUnicode(uint32_t cp) {
  for (int b = 0x80; b < 0x100; ++b) {
    if (kCp437[b] == cp) return b;
  }
  return -1;
}

void ConsoleKeyToPcKeys(uint32_t character, uint16_t scan, uint16_t virtual_key,
                        std::string& keys) {
  // The virtual-key codes of Windows (VK_ESCAPE, VK_DELETE).
  constexpr uint16_t kVirtualEscape = 0x1B;
  constexpr uint16_t kVirtualDelete = 0x2E;
  bool is_delete = virtual_key == kVirtualDelete;
  if (virtual_key == kVirtualEscape) {
    keys += '\x1b';
    return;
  }
  auto is_pc_scan = [](uint16_t code) {
    return (code >= 59 && code <= 68) ||  // F1..F10
           code == 71 || code == 72 || code == 73 || code == 75 || code == 77 ||
           code == 79 || code == 80 || code == 81 || code == 82 || code == 83;
  };
  if (character == 0 || is_delete) {
    if (is_pc_scan(scan)) {
      keys += '\0';
      keys += static_cast<char>(scan);
    }
    return;
  }
  if (character == '\r' || character == '\n') {
    keys += '\r';
  } else if (character == 127) {
    keys += '\x08';
  } else if (character < 0x80) {
    keys += static_cast<char>(character);
  } else {
    int b = Cp437FromUnicode(character);
    if (b >= 0) keys += static_cast<char>(b);
  }
}

bool ConRenditionSent() { return con.out_tty && con.written_attr >= 0; }

uint8_t ConAttribute() { return con.attr; }

void ConSetTextColor(int value) {
  int v = ((value % 256) + 256) % 256;
  uint8_t bg = con.attr & 0x70;
  if (v <= 15) {
    con.attr = static_cast<uint8_t>(bg | v);
  } else {
    con.attr = static_cast<uint8_t>(bg | (v % 16) | 0x80);
  }
}

void ConSetBackground(int value) {
  con.attr = static_cast<uint8_t>((con.attr & 0x8F) | ((value & 0x07) << 4));
}

void ConWriteChar(uint8_t ch) {
  if (con.recording != nullptr) {
    con.recording->text += static_cast<char>(ch);
    con.recording->attrs += static_cast<char>(con.attr);
    return;
  }
  if (!OutTty()) {
    // Plain lines end as the host ends them: the CR of a CR LF is dropped.
    if (con.plain_cr && ch != 10) con.out += '\r';
    con.plain_cr = false;
    switch (ch) {
      case 7:
        break;  // no beeps into a file
      case 13:
        if (HostLinesEndInCrLf()) {
          con.out += '\r';
        } else {
          con.plain_cr = true;
        }
        break;
      case 8:
      case 10:
        con.out += static_cast<char>(ch);
        break;
      default:
        AppendUtf8(con.out, kCp437[ch]);
    }
  } else {
    switch (ch) {
      case 7:
        con.out += '\a';
        break;
      case 8:
        if (con.column > 0) {
          con.out += '\b';
          con.column--;
        }
        break;
      case 13:
        con.out += '\r';
        con.column = 0;
        break;
      case 10:
        // A line scrolled in takes the current background, as on the PC.
        SelectAttr();
        // The terminal turns a newline into CR LF; in mid-line, index down
        // instead so the column stays as the PC kept it.
        con.out += con.column == 0 ? "\n"
                                   : "\x1b"
                                     "D";
        break;
      default:
        SelectAttr();
        AppendUtf8(con.out, kCp437[ch]);
        if (++con.column >= kColumns) {
          con.out += "\r\n";
          con.column = 0;
        }
    }
  }
  if (con.out.size() >= kFlushAt) ConFlush();
}

bool ConTerminalSize(int& columns, int& rows) {
  if (con.recording != nullptr || !OutTty()) return false;
  return HostTerminalSize(columns, rows);
}

void ConUsePlainText() {
  OutTty();
  ConFlush();
  con.out_tty = false;
}

void ConWrite(std::string_view bytes) {
  for (char c : bytes) ConWriteChar(static_cast<uint8_t>(c));
}

void ConEndLine() {
  ConWriteChar(13);
  ConWriteChar(10);
}

void ConClearScreen() {
  if (con.recording != nullptr) {
    con.recording->clears++;
    con.recording->text_at_clear = con.recording->text;
    return;
  }
  if (!OutTty()) return;
  // The screen is filled in the rendition in force: the current attribute
  // is sent first, when the terminal does not have it already.
  SelectAttr();
  con.out += "\x1b[2J\x1b[H";
  con.column = 0;
}

bool ConClearsScreen() { return con.recording != nullptr || OutTty(); }

// Sends the buffered output; false when that failed now. After a failure
// nothing more is sent.
static bool SendOutput() {
  if (con.plain_cr) {
    con.out += '\r';
    con.plain_cr = false;
  }
  if (con.out.empty()) return true;
  std::string data;
  data.swap(con.out);
  if (con.flushing_failed) return true;
  con.stats.write_calls++;
  con.stats.bytes_written += static_cast<long>(data.size());
  if (HostWriteOutput(data)) return true;
  con.flushing_failed = true;
  return false;
}

void ConFlush() {
  if (SendOutput()) return;
  if (con.answer) {
    throw ProgramStop{1, "", 0, "write error: " + LastHostErrorText()};
  }
  RunError(kDosDiskWrite, ErrorPlace(kScreenOutput, "standard output"));
}

void ConOutputIsAnswer() { con.answer = true; }

uint8_t ConReadKey() {
  if (con.recording != nullptr) {
    ConRecording& r = *con.recording;
    if (r.next_key >= r.keys.size()) EndOfInput();
    return static_cast<uint8_t>(r.keys[r.next_key++]);
  }
  ConFlush();
  if (!con.pending_keys.empty()) {
    uint8_t k = static_cast<uint8_t>(con.pending_keys[0]);
    con.pending_keys.erase(0, 1);
    return k;
  }
  if (!con.in_checked) {
    con.in_tty = HostInputIsTerminal();
    con.in_checked = true;
    ConInstallExitHandlers();
  }
  if (!con.in_tty) {
    for (;;) {
      int b = HostReadInputByte();
      if (b < 0) EndOfInput();
      // Keys from a file or pipe end their lines in CR, LF or CR LF; each
      // of these is one Enter, as the console's Enter key gives.
      bool after_cr = con.piped_cr;
      con.piped_cr = b == '\r';
      if (b == '\n') {
        if (after_cr) continue;
        return '\r';
      }
      return b;
    }
  }
  while (con.pending_keys.empty()) HostReadTerminalKeys(con.pending_keys);
  uint8_t k = static_cast<uint8_t>(con.pending_keys[0]);
  con.pending_keys.erase(0, 1);
  return k;
}

void ConRecordTo(ConRecording* recording) { con.recording = recording; }

ConRecording* ConCurrentRecording() { return con.recording; }

ConOutputStats ConStats() { return con.stats; }

std::string DecodeTerminalKeys(std::string_view raw) {
  size_t i = 0;
  int unread = -1;
  ByteSource next = [&](bool) -> int {
    if (unread >= 0) {
      int b = unread;
      unread = -1;
      return b;
    }
    if (i >= raw.size()) return -1;
    return static_cast<uint8_t>(raw[i++]);
  };
  std::string keys;
  for (;;) {
    int b = next(true);
    if (b < 0) break;
    DecodeTerminalByte(b, next, keys, &unread);
  }
  return keys;
}

std::string Cp437ToUtf8(uint8_t ch) {
  std::string s;
  AppendUtf8(s, kCp437[ch]);
  return s;
}

void ConShutdown() {
  // Never a stop: this runs at exit too. The program's end (RunToEnd) and
  // a stop's report have sent the output, and told a failure, before.
  SendOutput();
  if (con.out_tty && con.written_attr >= 0 && !con.flushing_failed) {
    HostWriteOutput("\x1b[0m");
    con.written_attr = -1;
  }
  HostRestoreTerminal();
}

void ConInstallExitHandlers() {
  if (con.handlers_installed) return;
  con.handlers_installed = true;
  std::atexit(ConShutdown);
  HostInstallSignalHandlers();
}
