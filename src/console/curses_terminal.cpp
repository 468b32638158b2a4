#include "console/curses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "console/terminal_keys.h"
#include "console/terminal_layout.h"
#include "console/terminal_palette.h"
#include "errors/interruption.h"
#include "textio/code_page.h"
#include "textio/write_all.h"

namespace vardel {
namespace {

// Key codes handed to define_key for fallback sequences, clear of the codes
// ncurses gives out itself (its own keys end at KEY_MAX, the extended ones a
// few hundred above).
constexpr int kFirstFallbackCode = 0x3000;

// The terminal's string for a capability; nullptr when it has none.
const char* StringCapability(const char* capability) {
  const char* value = tigetstr(capability);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

bool HasString(const char* capability) { return StringCapability(capability) != nullptr; }

// NO_COLOR set to anything but the empty text asks for no colours.
bool ColoursWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour == nullptr || *noColour == '\0';
}

// Ctrl+\, Ctrl+Z, Ctrl+V, Ctrl+O, Ctrl+S and Ctrl+Q are editor keys here: the
// line discipline must pass them on. Ctrl+C keeps raising SIGINT, and NOFLSH
// keeps it from dropping output that ncurses believes is on the screen.
void LetControlKeysThrough() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  for (int index : {VQUIT, VSUSP, VLNEXT, VDISCARD}) modes.c_cc[index] = _POSIX_VDISABLE;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  modes.c_lflag |= ISIG | NOFLSH;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

}  // namespace

class CursesTerminal::Session {
 public:
  Session(SCREEN* screen, const termios& original) : screen_(screen), original_(original) {}

  static std::unique_ptr<Session> Start();

  void Paint(const Screen& screen);
  InputEvent WaitForKey(const Screen& screen);
  void DiscardTypedKeys() {
    queue_.clear();
    flushinp();
  }
  /// Handles a resize and a continue after a stop that came since the last look.
  void TakeTerminalChanges() {
    if (vardel::TakeResize()) AdaptToSize();
    if (TakeContinued()) TakeBackAfterStop();
  }
  /// Leaves curses, puts the modes back as found and the screen's text in the
  /// terminal. Only once.
  void Restore(const Screen& screen);
  /// Restores with the last screen painted (when Finish was never called).
  void RestoreLastPainted() {
    if (painted_) {
      Restore(*painted_);
    } else {
      Restore(Screen{});
    }
  }
  void Abandon() { finished_ = true; }

 private:
  void Configure();
  void SetUpColours();
  void SetUpGlyphs();
  void SetUpKeys();
  void MapSequence(std::string_view sequence, KeyCode key);
  void AdaptToSize();
  void TakeBackAfterStop();
  void ShowTooSmallNotice();
  void PaintCell(int row, int column, const Cell& cell);
  short PairFor(const CellLook& look);
  void ReadTypedKeys();
  void WaitForInput();
  void WriteScreenText(const Screen& screen);

  SCREEN* screen_;
  termios original_;
  bool finished_ = false;
  bool alternateScreen_ = false;
  bool tooSmall_ = false;
  std::pair<int, int> noticeSize_{0, 0};
  TerminalColourSupport colourSupport_;
  std::map<std::pair<int, int>, short> pairs_;
  std::array<wchar_t, 256> glyphs_{};
  std::array<std::string, 256> glyphBytes_;  // each glyph in the locale's encoding
  bool keysSetUp_ = false;
  std::unordered_map<int, KeyCode> keyCodes_;
  int nextFallbackCode_ = kFirstFallbackCode;
  std::deque<KeyText> queue_;
  bool inputEnded_ = false;
  int emptyWakeups_ = 0;
  std::optional<Screen> painted_;
};

std::unique_ptr<CursesTerminal::Session> CursesTerminal::Session::Start() {
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) return nullptr;
  // ncursesw needs the character set of the locale; only LC_CTYPE is taken so
  // that number texts and messages keep the C locale's rules.
  std::setlocale(LC_CTYPE, "");
  // An unknown TERM makes newterm() fail and keep what it had taken (the
  // sanitizers' leak check is told so); a check of its own beforehand would
  // read the terminal description twice at every start.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  if (!HasString("cup")) {
    endwin();
    delscreen(screen);
    tcsetattr(STDIN_FILENO, TCSANOW, &original);
    return nullptr;
  }
  auto session = std::make_unique<Session>(screen, original);
  session->Configure();
  return session;
}

void CursesTerminal::Session::Configure() {
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  LetControlKeysThrough();
  def_prog_mode();
  alternateScreen_ = HasString("smcup");
  tooSmall_ = COLS < Screen::kColumns || LINES < Screen::kRows;
  SetUpColours();
  SetUpGlyphs();
}

void CursesTerminal::Session::SetUpColours() {
  if (!ColoursWanted() || !has_colors() || start_color() != OK) return;
  colourSupport_.colours = true;
  colourSupport_.colourCount = COLORS;
  colourSupport_.defaultColours = use_default_colors() == OK;
  pairs_[{-1, -1}] = 0;
  if (!colourSupport_.defaultColours) pairs_[{COLOR_WHITE, COLOR_BLACK}] = 0;
}

void CursesTerminal::Session::SetUpGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    wchar_t glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    // A locale that cannot show the glyph (the C locale) gets a stand-in.
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(bytes, glyph, &state);
    if (length == static_cast<std::size_t>(-1)) {
      glyph = L'?';
      bytes[0] = '?';
      length = 1;
    }
    glyphs_[static_cast<std::size_t>(byte)] = glyph;
    glyphBytes_[static_cast<std::size_t>(byte)].assign(bytes, length);
  }
}

void CursesTerminal::Session::SetUpKeys() {
  keysSetUp_ = true;
  for (const TerminalKey& entry : TerminalKeys()) {
    const std::string capability(entry.capability);
    if (const char* sequence = StringCapability(capability.c_str()))
      MapSequence(sequence, entry.key);
    for (std::string_view fallback : entry.fallbacks)
      if (!fallback.empty()) MapSequence(fallback, entry.key);
  }
}

void CursesTerminal::Session::MapSequence(std::string_view sequence, KeyCode key) {
  const std::string text(sequence);
  int code = key_defined(text.c_str());
  if (code < 0) return;  // a prefix of other sequences: leave those alone
  if (code == 0) {
    code = nextFallbackCode_++;
    if (define_key(text.c_str(), code) != OK) return;
  }
  keyCodes_.try_emplace(code, key);
}

void CursesTerminal::Session::AdaptToSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  tooSmall_ = COLS < Screen::kColumns || LINES < Screen::kRows;
  painted_.reset();
  noticeSize_ = {0, 0};
  erase();
  clearok(curscr, TRUE);
}

// A stopped program cannot give the terminal back first, as it does for
// Ctrl+Z: the shell has put its own modes and text on it meanwhile. Leaving
// and re-entering curses sets the program's modes, keypad and screen again;
// the next refresh paints every cell.
void CursesTerminal::Session::TakeBackAfterStop() {
  endwin();
  clearok(curscr, TRUE);
  noticeSize_ = {0, 0};
}

void CursesTerminal::Session::ShowTooSmallNotice() {
  if (noticeSize_ == std::pair{COLS, LINES}) return;
  noticeSize_ = {COLS, LINES};
  painted_.reset();
  erase();
  std::vector<std::string> lines = TooSmallNotice(COLS, LINES);
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row)
    mvaddnstr(row, 0, lines[static_cast<std::size_t>(row)].c_str(), COLS);
  refresh();
}

short CursesTerminal::Session::PairFor(const CellLook& look) {
  if (!colourSupport_.colours) return 0;
  auto [found, added] = pairs_.try_emplace({look.foreground, look.background}, 0);
  if (added) {
    const int number = static_cast<int>(pairs_.size()) - 1;
    if (number < COLOR_PAIRS && number <= SHRT_MAX &&
        init_pair(static_cast<short>(number), static_cast<short>(look.foreground),
                  static_cast<short>(look.background)) == OK) {
      found->second = static_cast<short>(number);
    }
  }
  return found->second;
}

void CursesTerminal::Session::PaintCell(int row, int column, const Cell& cell) {
  const CellLook look = LookOf(cell.colours, colourSupport_);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  const wchar_t text[2] = {glyphs_[static_cast<std::uint8_t>(cell.ch)], L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, PairFor(look), nullptr);
  // Painting the bottom-right cell reports ERR although the cell is drawn.
  mvadd_wch(row - 1, column - 1, &character);
}

void CursesTerminal::Session::Paint(const Screen& screen) {
  if (tooSmall_) {
    ShowTooSmallNotice();
    return;
  }
  // With nothing painted the window is blanked first, so that only the cells
  // that are not blank need painting: a first screen is mostly blank.
  static constexpr Cell kBlank{};
  bool changed = !painted_;
  if (changed) erase();
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      if ((painted_ ? painted_->cell(row, column) : kBlank) == cell) continue;
      PaintCell(row, column, cell);
      changed = true;
    }
  }
  if (changed) painted_ = screen;
  // A cursor pending past the row's end stands on column 80.
  const int row = screen.cursorRow() - 1;
  const int column = screen.cursorColumn() - 1;
  // Nothing new for the terminal (and curses not left): a refresh would still
  // cost system calls.
  if (!isendwin() && !is_wintouched(stdscr) && !is_cleared(curscr) && getcury(stdscr) == row &&
      getcurx(stdscr) == column)
    return;
  move(row, column);
  refresh();
}

void CursesTerminal::Session::ReadTypedKeys() {
  // Set up at the first read, so that the first screen is shown sooner.
  if (!keysSetUp_) SetUpKeys();
  wint_t code = 0;
  for (int kind = get_wch(&code); kind != ERR; kind = get_wch(&code)) {
    if (kind == KEY_CODE_YES) {
      // Keys outside the table (mouse, resize, shifted keys) are dropped.
      auto found = keyCodes_.find(static_cast<int>(code));
      if (found != keyCodes_.end()) queue_.push_back(found->second.Text());
    } else if (auto key = KeyForCharacter(static_cast<char32_t>(code))) {
      queue_.push_back(key->Text());
    } else {
      beep();  // a character the code page cannot hold
    }
  }
}

void CursesTerminal::Session::WaitForInput() {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  if (poll(watched, 2, -1) < 0) return;  // a signal: the caller looks at the flags
  const short input = watched[0].revents;
  if (input & (POLLHUP | POLLERR | POLLNVAL)) {
    inputEnded_ = true;
  } else if (input & POLLIN) {
    // Readable with nothing to read, again and again, is the end of input.
    int available = 0;
    const bool empty = ioctl(STDIN_FILENO, FIONREAD, &available) == 0 && available == 0;
    emptyWakeups_ = empty ? emptyWakeups_ + 1 : 0;
    if (emptyWakeups_ >= 2) inputEnded_ = true;
  }
}

InputEvent CursesTerminal::Session::WaitForKey(const Screen& screen) {
  for (;;) {
    DrainSignalWakeups();
    TakeTerminalChanges();
    if (SignalPending()) return InputEvent{InputEvent::Kind::kSignal, {}};
    Paint(screen);
    ReadTypedKeys();
    if (!tooSmall_ && !queue_.empty()) {
      InputEvent event{InputEvent::Kind::kKey, std::move(queue_.front())};
      queue_.pop_front();
      return event;
    }
    if (inputEnded_) return InputEvent{InputEvent::Kind::kEndOfInput, {}};
    WaitForInput();
  }
}

void CursesTerminal::Session::WriteScreenText(const Screen& screen) {
  std::string text;
  for (const std::string& row : ScreenTextRows(screen)) {
    for (char ch : row) text += glyphBytes_[static_cast<std::uint8_t>(ch)];
    text += "\r\n";
  }
  WriteAll(STDOUT_FILENO, text);
}

void CursesTerminal::Session::Restore(const Screen& screen) {
  if (finished_) return;
  finished_ = true;
  endwin();
  tcsetattr(STDIN_FILENO, TCSANOW, &original_);
  // Leaving the alternate screen brings back the text from before the run:
  // the last screen is written again below it, as it stood.
  if (alternateScreen_) WriteScreenText(screen);
  delscreen(screen_);
}

CursesTerminal::CursesTerminal(std::unique_ptr<Session> session) : session_(std::move(session)) {}

CursesTerminal::~CursesTerminal() { session_->RestoreLastPainted(); }

std::unique_ptr<CursesTerminal> CursesTerminal::Open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  std::unique_ptr<Session> session = Session::Start();
  if (!session) return nullptr;
  return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(session)));
}

void CursesTerminal::Bell() { beep(); }

InputEvent CursesTerminal::WaitForKey(const Screen& screen) { return session_->WaitForKey(screen); }

void CursesTerminal::DiscardTypedKeys() { session_->DiscardTypedKeys(); }

void CursesTerminal::Refresh(const Screen& screen) {
  session_->TakeTerminalChanges();
  session_->Paint(screen);
}

void CursesTerminal::Finish(const Screen& screen) {
  // A terminal that has hung up refuses every request with EIO; one that
  // is still there, even after a SIGHUP sent by another program, is restored.
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) {
    session_->Abandon();
    return;
  }
  session_->Paint(screen);
  session_->Restore(screen);
}

}  // namespace vardel
