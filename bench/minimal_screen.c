/* The reference for the editor's start: a minimal ncursesw program that
   takes the terminal, draws a full 80 x 25 screen of text in a few colours,
   waits for a key and gives the terminal back. */
#include <curses.h>
#include <locale.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_YELLOW, COLOR_BLACK);
  }
  for (int row = 0; row < 25; ++row) {
    attrset(COLOR_PAIR(1 + row % 2));
    for (int column = 0; column < 80; ++column) {
      mvaddch(row, column, (chtype)('A' + (row * 7 + column) % 26));
    }
  }
  refresh();
  getch();
  endwin();
  return 0;
}
