// The baseline of the start-up benchmark: a terminal program that does no
// more than start ncurses, show one line and wait for a key, and that ends
// on SIGTERM through ncurses' own handler, which gives the terminal back.
#include <curses.h>

int main() {
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(24, 0, "press any key to continue");
  refresh();
  getch();
  endwin();
  return 0;
}
