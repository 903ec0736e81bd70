// Inside platform/: what the console (terminal.cpp) needs of the host, in
// terminal_<host>.cpp. The portable part keeps the attribute, the CP437
// table, the buffered output and the decoding of terminal key sequences;
// the host part moves bytes and keys to and from the terminal and puts the
// terminal back as it was on every way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Standard output, standard input is a terminal (a console).
bool HostOutputIsTerminal();
bool HostInputIsTerminal();

// Writes all of bytes (UTF-8 text and the sequences listed in terminal.h) to
// standard output; false when that fails, the host's error number then in
// LastHostError().
bool HostWriteOutput(std::string_view bytes);

// Plain text ends its lines as the host's text files do: CR LF (Windows)
// or LF alone (POSIX).
bool HostLinesEndInCrLf();

// The terminal's size in character cells.
bool HostTerminalSize(int& columns, int& rows);

// Reads from the terminal, in raw mode (no echo, key by key), until at
// least one PC key is in keys. End of input stops the program (EndOfInput).
void HostReadTerminalKeys(std::string& keys);

// The next byte of an input that is not a terminal; -1 at its end.
int HostReadInputByte();

// Puts the terminal's modes back as they were before the first key read.
void HostRestoreTerminal();

// Handlers that put the terminal back when the program is interrupted
// (SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C and closing the window)
// and then end it as the interruption would have.
void HostInstallSignalHandlers();

// Standard error goes to the very terminal the screen is drawn on.
bool HostErrorsShareTheScreen();

// Forgets what the host part learnt of standard output and input (their
// handles and modes, keys read ahead), to look at them again as a new
// process does (ConStartAgain).
void HostConsoleStartAgain();

// ---- From the portable part, for the host part.

// The key decoder. next(wait) gives the next byte, or -1 when none comes
// (for wait == false: none within the short wait that tells a lone ESC).
// Decodes one key (or nothing) starting with byte b and appends the PC
// key(s) to keys; a byte that turned out not to belong is handed back
// through *unread.
using ByteSource = std::function<int(bool wait)>;
void DecodeTerminalByte(int b, const ByteSource& next, std::string& keys,
                        int* unread);

// A key of a console that reports keys as events (Windows): the character
// it gives (0 for none), its PC scan code and its virtual-key code; appends
// the PC key(s) as the terminal's bytes would give them: 13 for Enter, 8,
// 27, a CP437 byte, or 0 and the scan code of an arrow, Home, End, PgUp,
// PgDn, Ins, Del or F1..F10. Delete goes by its key (some consoles give it
// a character) and so does Escape (wine's console gives it none). Shift,
// Ctrl and the like alone give nothing.
void ConsoleKeyToPcKeys(uint32_t character, uint16_t scan, uint16_t virtual_key,
                        std::string& keys);

// A console without escape sequences but with text attributes (Windows
// without virtual-terminal processing, and wine's console): the output
// bytes as its steps, each with the attribute in force after it. Text is
// the UTF-8 between the sequences; an SGR sets the attribute (the PC's
// bits: 0-3 foreground, 4-6 background, 7 blink); ESC [ 2 J clears the
// screen in the attribute, ESC [ H puts the cursor home, ESC D moves it
// down one line in its column. A sequence cut short ends the steps.
struct ConsoleStep {
  enum Kind { kText, kAttribute, kClear, kHome, kIndex };
  Kind kind;
  std::string text;    // kText
  uint16_t attribute;  // in force after the step
};
std::vector<ConsoleStep> ConsoleStepsFrom(std::string_view bytes,
                                          uint16_t attribute);

// The CP437 byte of a Unicode character (0x80..0xFF), or -1.
int Cp437FromUnicode(uint32_t cp);

// A colour sequence went out, so the rendition needs its reset at the end.
bool ConRenditionSent();

// How long the rest of an escape sequence may take, in milliseconds.
constexpr int kEscWaitMs = 50;
