// The text console: one current attribute, 80 columns, CP437 characters,
// and key input, standing in for the PC's text screen and keyboard.
//
// On a terminal, output is CP437 translated to UTF-8. The only escape
// sequences emitted are:
//   ESC [ <p> [; <p>...] m          select graphic rendition, written only
//                                   before a character (or a line feed,
//                                   which may scroll a line in) whose
//                                   attribute differs from the last one
//                                   sent, and holding only what changed:
//                                   <fg> (30-37 for PC colours 0-7, 90-97
//                                   for 8-15), <bg> (40-47), 5 (blink on),
//                                   so a new foreground alone is
//                                   ESC [ 9 5 m
//   ESC [ 0 ; <fg> ; <bg> [; 5] m   the whole rendition behind a reset:
//                                   the first SGR of the program, and when
//                                   blink goes off
//   ESC [ 2 J  ESC [ H              clear screen, cursor home (after the SGR
//                                   of the current attribute when the
//                                   terminal does not have it yet, so the
//                                   screen is filled in that attribute)
//   ESC D                           line feed in mid-line (index: down one
//                                   line, same column, as the PC did)
//   ESC [ 0 m                       reset rendition at exit and on a signal
// Besides UTF-8 text, the control bytes written are BEL (beep), BS (cursor
// left, only when not in column 1), CR, LF (in column 1), and CR LF after a
// character written in column 80.
// Bytes 7 (beep), 8 (cursor left, never past column 1), 10 and 13 act as on
// the DOS console; every other byte is shown as its CP437 glyph. The console
// wraps at column 80 whatever the terminal's width.
//
// With NO_COLOR set (and not empty) no SGR sequence is sent; the screen is
// still cleared and the cursor placed. TERM=dumb counts as no terminal.
// When standard output is not a terminal, plain UTF-8 text and line ends are
// written, with no escape sequences, clears or beeps (byte 8 is written as it
// is, byte 7 is left out, and nothing wraps). A line ends as the host's
// text does: on POSIX in LF (the CR of CR LF is left out; a CR alone
// stays), on Windows in CR LF.
//
// Keys: raw mode while keys are read, restored on every way out. Arrows,
// Home, End, PgUp/PgDn, Ins, Del and F1..F10 arrive as 0 followed by the PC
// scan code; Backspace (127) as 8; Enter as 13; a lone Escape as 27. When
// standard input is not a terminal, keys are its raw bytes, except that a
// line end (CR, LF or CR LF) is one Enter (13). When no key can
// ever come (end of input), the program stops (EndOfInput): a message on
// standard error and exit code 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The PC text attribute: bits 0-3 foreground, bits 4-6 background, bit 7
// blink.
uint8_t ConAttribute();

// Sets the text colour: 0..15 sets the foreground and clears blink; above 15
// sets the foreground to value mod 16 and sets blink. Background untouched.
// Values are taken mod 256 first, so -4 acts as 252.
void ConSetTextColor(int value);

// Sets the background from the low three bits of value.
void ConSetBackground(int value);

// Writes bytes at the cursor in the current attribute.
void ConWrite(std::string_view bytes);
void ConWriteChar(uint8_t ch);

// Ends the line (CR LF).
void ConEndLine();

// Fills the screen with spaces in the current attribute, cursor at top left.
void ConClearScreen();
// Whether ConClearScreen empties anything: not with plain text, where it
// does nothing and what was written before stays above.
bool ConClearsScreen();

// The terminal's size in character cells; false when output is no terminal
// (or its size is not known).
bool ConTerminalSize(int& columns, int& rows);

// From now on plain text, as when standard output is not a terminal.
void ConUsePlainText();

// Sends buffered output to the terminal. Done automatically before every key
// read, before a beep and at the program's end. A failure is the run-time
// error 101 at ConFlush (standard output), unless the output is the
// program's answer.
void ConFlush();

// From now on the output is the program's answer, a text for a pipe or a
// file (vigilorn --dry-run), not a screen: output that cannot be sent stops
// the program as a text tool stops, "PROG: write error: REASON" on
// standard error and exit code 1.
void ConOutputIsAnswer();

// Waits for one key, without echo. Returns 0..255.
uint8_t ConReadKey();

// A test seam: while a recording is set, all console output is kept in it
// (one attribute per byte) and keys come from its script instead of the
// terminal. When the script runs out, the end-of-input path is taken exactly
// as on a closed standard input. Pass nullptr to go back to the real console.
struct ConRecording {
  std::string text;           // every byte written, CR, LF and 8 included
  std::string attrs;          // attribute in force for each byte of text
  int clears = 0;             // number of ConClearScreen calls
  std::string text_at_clear;  // copy of text at the last clear (for tests)
  int beeps = 0;              // number of beeps
  std::string keys;           // the keys to hand out, in order
  size_t next_key = 0;        // index of the next key in keys
};
void ConRecordTo(ConRecording* recording);

// Statistics of the real output, for measuring: bytes and write calls made.
struct ConOutputStats {
  long bytes_written = 0;
  long write_calls = 0;
};
ConOutputStats ConStats();

// The recording in force, or nullptr (for the speaker).
ConRecording* ConCurrentRecording();

// The way out, for program.cpp and errors.cpp: sends buffered output, resets
// the rendition and restores the terminal's modes. Safe to call again, and
// at exit: it never stops the program (a failure to send the output is
// ConFlush's to report, which the program's end calls first).
void ConShutdown();

// Registers ConShutdown at exit, and handlers that restore the terminal on
// SIGINT, SIGTERM and SIGHUP and then end the program by the same signal.
// Done once; the console also does it itself on first use.
void ConInstallExitHandlers();
// The console as a new process finds it: nothing waiting to be sent or
// read, standard output and input looked at again, no recording; the exit
// handlers stay.
void ConStartAgain();

// The key decoder, alone, for tests: turns the raw bytes of a terminal into
// the keys the programs see (see the header comment). A lone ESC at the end
// of the bytes is a lone Escape key.
std::string DecodeTerminalKeys(std::string_view raw);

// The CP437 -> UTF-8 translation of one byte as the terminal shows it
// (control bytes 0..31 and 127 as their glyphs).
std::string Cp437ToUtf8(uint8_t ch);
