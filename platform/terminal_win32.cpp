// The console's host part on Windows: output through the console API (the
// UTF-8 of the portable part as UTF-16 with WriteConsoleW, colours by the
// console's virtual-terminal sequences, or by SetConsoleTextAttribute where
// the console refuses them or is wine's), keys through ReadConsoleInputW
// mapped to the codes of every host (13, 8, 27, 0 + scan code), and Ctrl-C
// or closing the window putting the console back (Ctrl-C then ends the
// program with STATUS_CONTROL_C_EXIT). Output that is not a console (a
// file, a pipe) gets the plain UTF-8 bytes, as on POSIX.
#include <windows.h>

#include <csignal>
#include <string>

#include "platform/console_host.h"
#include "platform/errors.h"
#include "platform/win32_text.h"

namespace {

struct WinConsole {
  bool checked = false;
  HANDLE out = INVALID_HANDLE_VALUE;
  bool out_console = false;
  DWORD out_mode = 0;  // as found, put back at the end
  bool vt = false;     // the console takes virtual-terminal sequences
  WORD first_attr = 0x07;
  HANDLE in = INVALID_HANDLE_VALUE;
  bool in_console = false;
  DWORD in_mode = 0;  // as found
  bool raw = false;
};

WinConsole win;

// Wine gives itself away by an export of its ntdll.
bool RunsUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr &&
         GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void Check() {
  if (win.checked) return;
  win.checked = true;
  win.out = GetStdHandle(STD_OUTPUT_HANDLE);
  win.in = GetStdHandle(STD_INPUT_HANDLE);
  win.out_console = GetConsoleMode(win.out, &win.out_mode) != 0;
  win.in_console = GetConsoleMode(win.in, &win.in_mode) != 0;
  if (win.out_console) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(win.out, &info)) {
      win.first_attr = info.wAttributes;
    }
    // Wine's console takes the sequences but breaks the lines written
    // with them at the wrong places (in mid-word); its attributes are whole.
    win.vt =
        !RunsUnderWine() &&
        SetConsoleMode(win.out, win.out_mode | ENABLE_PROCESSED_OUTPUT |
                                    ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }
}

std::wstring Utf16(std::string_view utf8) { return WideFrom(utf8, CP_UTF8); }

bool WriteWide(const std::wstring& text) {
  const wchar_t* data = text.data();
  DWORD left = static_cast<DWORD>(text.size());
  while (left > 0) {
    DWORD done = 0;
    if (!WriteConsoleW(win.out, data, left, &done, nullptr) || done == 0) {
      SetLastHostError(static_cast<int>(GetLastError()));
      return false;
    }
    data += done;
    left -= done;
  }
  return true;
}

// The console without virtual-terminal sequences: the few sequences the
// portable part sends (terminal.h lists them) done by the console API.
bool WriteWithAttributes(std::string_view bytes) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  WORD attr = win.first_attr;
  if (GetConsoleScreenBufferInfo(win.out, &info)) attr = info.wAttributes;
  for (const ConsoleStep& step : ConsoleStepsFrom(bytes, attr)) {
    switch (step.kind) {
      case ConsoleStep::kText:
        if (!WriteWide(Utf16(step.text))) return false;
        break;
      case ConsoleStep::kAttribute:
        SetConsoleTextAttribute(win.out, step.attribute);
        break;
      case ConsoleStep::kClear:
        if (GetConsoleScreenBufferInfo(win.out, &info)) {
          DWORD cells = static_cast<DWORD>(info.dwSize.X) *
                        static_cast<DWORD>(info.dwSize.Y);
          DWORD done = 0;
          FillConsoleOutputCharacterW(win.out, L' ', cells, COORD{0, 0}, &done);
          FillConsoleOutputAttribute(win.out, step.attribute, cells,
                                     COORD{0, 0}, &done);
        }
        break;
      case ConsoleStep::kHome:
        SetConsoleCursorPosition(win.out, COORD{0, 0});
        break;
      case ConsoleStep::kIndex:  // down one line, same column
        if (GetConsoleScreenBufferInfo(win.out, &info)) {
          COORD at = info.dwCursorPosition;
          at.Y = static_cast<SHORT>(at.Y + 1);
          if (at.Y > info.srWindow.Bottom) {
            if (!WriteWide(L"\n")) return false;
            GetConsoleScreenBufferInfo(win.out, &info);
            at.Y = info.dwCursorPosition.Y;
          }
          SetConsoleCursorPosition(win.out, at);
        }
        break;
    }
  }
  return true;
}

void EnterRawMode() {
  if (win.raw || !win.in_console) return;
  // Keys one by one without echo; Ctrl-C stays a break.
  DWORD raw = win.in_mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                              ENABLE_VIRTUAL_TERMINAL_INPUT);
  if (SetConsoleMode(win.in, raw | ENABLE_PROCESSED_INPUT)) win.raw = true;
}

// The console as the program found it: its input mode and its colours.
void PutConsoleBack() {
  HostRestoreTerminal();
  if (ConRenditionSent()) {
    if (win.vt) {
      WriteWide(L"\x1b[0m");
    } else {
      SetConsoleTextAttribute(win.out, win.first_attr);
    }
  }
}

// abort() (a broken check, std::terminate): the console is put back before
// the program dies of it.
void OnAbort(int sig) {
  PutConsoleBack();
  signal(sig, SIG_DFL);
  raise(sig);
}

BOOL WINAPI OnBreak(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      PutConsoleBack();
      // Windows' own handler ends an interrupted program with this code;
      // wine's ends it with 0, which a batch file would take for success.
      if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
        ExitProcess(STATUS_CONTROL_C_EXIT);
      }
      break;
    default:
      break;
  }
  return FALSE;  // the default handler ends the program
}

}  // namespace

bool HostOutputIsTerminal() {
  Check();
  return win.out_console;
}

bool HostInputIsTerminal() {
  Check();
  return win.in_console;
}

bool HostWriteOutput(std::string_view bytes) {
  Check();
  if (win.out_console) {
    return win.vt ? WriteWide(Utf16(bytes)) : WriteWithAttributes(bytes);
  }
  const char* data = bytes.data();
  DWORD left = static_cast<DWORD>(bytes.size());
  while (left > 0) {
    DWORD done = 0;
    if (!WriteFile(win.out, data, left, &done, nullptr) || done == 0) {
      SetLastHostError(static_cast<int>(GetLastError()));
      return false;
    }
    data += done;
    left -= done;
  }
  return true;
}

bool HostLinesEndInCrLf() { return true; }

bool HostTerminalSize(int& columns, int& rows) {
  Check();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!win.out_console || !GetConsoleScreenBufferInfo(win.out, &info)) {
    return false;
  }
  columns = info.srWindow.Right - info.srWindow.Left + 1;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return true;
}

void HostReadTerminalKeys(std::string& keys) {
  Check();
  EnterRawMode();
  size_t before = keys.size();
  while (keys.size() == before) {
    INPUT_RECORD record;
    DWORD n = 0;
    if (!ReadConsoleInputW(win.in, &record, 1, &n) || n == 0) EndOfInput();
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) {
      continue;
    }
    WORD repeat = record.Event.KeyEvent.wRepeatCount;
    for (WORD r = 0; r < (repeat == 0 ? 1 : repeat); ++r) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      ConsoleKeyToPcKeys(static_cast<uint32_t>(key.uChar.UnicodeChar),
                         key.wVirtualScanCode, key.wVirtualKeyCode, keys);
    }
  }
}

int HostReadInputByte() {
  Check();
  unsigned char b;
  DWORD n = 0;
  if (!ReadFile(win.in, &b, 1, &n, nullptr) || n != 1) return -1;
  return b;
}

void HostRestoreTerminal() {
  if (win.raw) {
    SetConsoleMode(win.in, win.in_mode);
    win.raw = false;
  }
}

void HostInstallSignalHandlers() {
  SetConsoleCtrlHandler(OnBreak, TRUE);
  signal(SIGABRT, OnAbort);
}

bool HostErrorsShareTheScreen() {
  Check();
  DWORD mode;
  // A program has one console: output and errors both in it share it.
  return win.out_console &&
         GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void HostConsoleStartAgain() { win = WinConsole{}; }
