/* The practical floor of a signature command: print one line of a file,
   picked at random. Reads the whole file, counts its lines, picks one with
   the time of day as the seed and writes it with its line end. Built
   statically against the C library, so that its start costs what a
   process's start costs and no more. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: line_picker FILE\n", stderr);
    return 2;
  }
  int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    perror(argv[1]);
    return 1;
  }
  size_t size = (size_t)st.st_size;
  char* text = malloc(size + 1);
  size_t got = 0;
  while (text != NULL && got < size) {
    ssize_t n = read(fd, text + got, size - got);
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  if (text == NULL || got == 0) return 1;
  size_t lines = 0;
  for (size_t i = 0; i < got; ++i) lines += text[i] == '\n';
  if (text[got - 1] != '\n') text[got++] = '\n', ++lines;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  srandom((unsigned)(now.tv_sec ^ now.tv_nsec));
  size_t pick = (size_t)random() % lines;
  char* line = text;
  while (pick-- > 0) line = memchr(line, '\n', (size_t)(text + got - line)) + 1;
  char* end = memchr(line, '\n', (size_t)(text + got - line)) + 1;
  return write(1, line, (size_t)(end - line)) == end - line ? 0 : 1;
}
