/* Clicks two points in turn through XTest and measures how long each click
 * takes to reach the program under test: the boot-clock millisecond taken
 * just before the press is sent, against the millisecond the program's
 * label writes as its first statement (システム時間 reads the same clock).
 * usage: clicker X1 Y1 X2 Y2 COUNT TICK_FILE */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double boot_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

/* The number the label wrote, once the file holds a whole line of digits;
 * -1 when nothing came within five seconds. */
static long long wait_tick(const char* path) {
  const double deadline = boot_ms() + 5000;
  while (boot_ms() < deadline) {
    FILE* file = fopen(path, "r");
    if (file) {
      long long value = -1;
      const int read = fscanf(file, "%lld", &value);
      fclose(file);
      if (read == 1 && value > 0) return value;
    }
    usleep(200);
  }
  return -1;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc != 7) {
    fprintf(stderr, "usage: clicker X1 Y1 X2 Y2 COUNT TICK_FILE\n");
    return 2;
  }
  const int points[2][2] = {{atoi(argv[1]), atoi(argv[2])}, {atoi(argv[3]), atoi(argv[4])}};
  const int count = atoi(argv[5]);
  const char* tick = argv[6];
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "clicker: no display\n");
    return 1;
  }
  double* latency = calloc((size_t)count, sizeof *latency);
  for (int i = 0; i < count; ++i) {
    /* Alternate between two buttons, so that no two clicks land on one spot
     * within the double-click time. */
    const int* point = points[i % 2];
    XTestFakeMotionEvent(display, -1, point[0], point[1], CurrentTime);
    XSync(display, False);
    usleep(20000); /* the pointer settles; not part of the measured time */
    unlink(tick);
    const double sent = boot_ms();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    const long long written = wait_tick(tick);
    if (written < 0) {
      fprintf(stderr, "clicker: click %d reached no label\n", i + 1);
      return 1;
    }
    /* The label's clock is whole milliseconds: compare with the whole
     * millisecond the click was sent in. */
    latency[i] = (double)(written - (long long)sent);
  }
  qsort(latency, (size_t)count, sizeof *latency, by_value);
  printf("%d clicks: median %.0f ms, max %.0f ms, min %.0f ms\n", count, latency[count / 2], latency[count - 1],
         latency[0]);
  XCloseDisplay(display);
  free(latency);
  return 0;
}
