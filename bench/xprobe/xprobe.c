/* Outside probe for the benchmark: sends real input through XTEST (so the
 * start of each measurement is the moment the input leaves for the X server),
 * then reads the screen back with MIT-SHM until a region stops changing, and
 * prints the time from the input to the last pixel change it saw.
 *
 * A change is stamped when the grab that first showed it has returned, so the
 * figures never undercount; their resolution is one grab (well under 1 ms for
 * a window-sized region on Xvfb).
 *
 *   xprobe launch  X Y W H SETTLE TIMEOUT -- CMD ARGS...   launch -> region's final pixels; prints "ms pid"
 *   xprobe keys    X Y W H SETTLE TIMEOUT KEYSYM COUNT ...   one line per key press: ms, or "none"
 *   xprobe drag    X Y W H SETTLE TIMEOUT < POINTS           first point pressed, then one line per motion
 *   xprobe click   X Y                                       pointer to X,Y and a left click
 *   xprobe job     X Y W H SETTLE TIMEOUT DESKTOP SAVEX SAVEY -- CMD ARGS...
 *                  CMD (the drop) started, region settled, click on SAVE, new .jpg complete in DESKTOP;
 *                  prints "launch_to_exit launch_to_painted drop_to_painted click_to_file FILE", where the
 *                  drop is the CLOCK_MONOTONIC millisecond CMD wrote to the file XPROBE_START_FILE names
 *                  (CMD's exit when there is none)
 *   xprobe run     -- CMD ARGS...                            launch -> exit; prints "ms maxrss_kb"
 * SETTLE and TIMEOUT are milliseconds. Times are milliseconds. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_us(long us) {
  struct timespec t = {us / 1000000, (us % 1000000) * 1000};
  nanosleep(&t, NULL);
}

static Display *dpy;
/* Pause between grabs: each grab occupies the X server for a moment, which the
 * measured program then waits for. XPROBE_POLL_US sets it. */
static long poll_us = 200;
static Window root;

struct grabber {
  int x, y, w, h;
  XImage *img;
  XShmSegmentInfo shm;
  char *prev;
  size_t bytes;
};

static void grabber_init(struct grabber *g, int x, int y, int w, int h) {
  g->x = x, g->y = y, g->w = w, g->h = h;
  int screen = DefaultScreen(dpy);
  g->img = XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap, NULL, &g->shm, w, h);
  if (!g->img) {
    fprintf(stderr, "xprobe: no MIT-SHM image\n");
    exit(2);
  }
  g->bytes = (size_t)g->img->bytes_per_line * h;
  g->shm.shmid = shmget(IPC_PRIVATE, g->bytes, IPC_CREAT | 0600);
  g->shm.shmaddr = g->img->data = shmat(g->shm.shmid, NULL, 0);
  g->shm.readOnly = False;
  XShmAttach(dpy, &g->shm);
  XSync(dpy, False);
  shmctl(g->shm.shmid, IPC_RMID, NULL);
  g->prev = malloc(g->bytes);
}

/* Grabs the region; returns 1 when it differs from the previous grab. */
static int grab_changed(struct grabber *g) {
  XShmGetImage(dpy, root, g->img, g->x, g->y, AllPlanes);
  int changed = memcmp(g->prev, g->img->data, g->bytes) != 0;
  if (changed) memcpy(g->prev, g->img->data, g->bytes);
  return changed;
}

/* From t0 on: waits for the region to change and then stay unchanged for
 * settle ms. Returns the time of the last change after t0, or -1 when nothing
 * changed within timeout ms, or -2 when it never settled. */
static double settle_after(struct grabber *g, double t0, double settle, double timeout) {
  double last = -1;
  for (;;) {
    sleep_us(poll_us);
    int changed = grab_changed(g);
    double t = now_ms();
    if (changed) last = t;
    if (last >= 0 && t - last >= settle) return last - t0;
    if (last < 0 && t - t0 >= timeout) return -1;
    if (t - t0 >= timeout + 10 * settle + 5000) return -2;
  }
}

static pid_t spawn(char **argv) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

static void print_result(double ms) {
  if (ms == -1) printf("none\n");
  else if (ms == -2) printf("unsettled\n");
  else printf("%.3f\n", ms);
  fflush(stdout);
}

static void move_to(int x, int y) {
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XFlush(dpy);
}

static void click_at(int x, int y) {
  move_to(x, y);
  XSync(dpy, False);
  sleep_us(30000);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XFlush(dpy);
}

static int is_jpg(const char *name) {
  size_t n = strlen(name);
  return n > 4 && strcmp(name + n - 4, ".jpg") == 0;
}

/* Names of the .jpg files in dir, newline-joined into out. */
static void list_jpgs(const char *dir, char *out, size_t cap) {
  out[0] = 0;
  DIR *d = opendir(dir);
  if (!d) return;
  struct dirent *e;
  while ((e = readdir(d)))
    if (is_jpg(e->d_name) && strlen(out) + strlen(e->d_name) + 2 < cap) strcat(strcat(out, e->d_name), "\n");
  closedir(d);
}

/* A JPEG file is complete when it ends with the end-of-image marker. */
static long complete_size(const char *path) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return -1;
  struct stat st;
  unsigned char tail[2] = {0, 0};
  long size = -1;
  if (fstat(fd, &st) == 0 && st.st_size >= 4 && pread(fd, tail, 2, st.st_size - 2) == 2 && tail[0] == 0xFF &&
      tail[1] == 0xD9)
    size = (long)st.st_size;
  close(fd);
  return size;
}

/* Waits for a .jpg in dir not listed in before, complete and then unchanged for
 * 300 ms; returns the time it was first seen complete in that final state. */
static double wait_new_file(const char *dir, const char *before, double timeout, char *name, size_t cap) {
  static char now_list[1 << 16];
  double start = now_ms(), seen = -1;
  long seen_size = -1;
  char path[4096];
  name[0] = 0;
  while (now_ms() - start < timeout) {
    if (!name[0]) {
      list_jpgs(dir, now_list, sizeof now_list);
      for (char *line = strtok(now_list, "\n"); line; line = strtok(NULL, "\n")) {
        char key[1024];
        snprintf(key, sizeof key, "%s\n", line);
        if (!strstr(before, key)) {
          snprintf(name, cap, "%s", line);
          break;
        }
      }
    }
    if (name[0]) {
      snprintf(path, sizeof path, "%s/%s", dir, name);
      long size = complete_size(path);
      double t = now_ms();
      if (size != seen_size) seen_size = size, seen = size > 0 ? t : -1;
      if (seen >= 0 && t - seen >= 300) return seen;
    }
    sleep_us(500);
  }
  return -1;
}

int main(int argc, char **argv) {
  if (argc < 2) goto usage;
  const char *mode = argv[1];
  if (strcmp(mode, "run") == 0) {
    if (argc < 4 || strcmp(argv[2], "--")) goto usage;
    double t0 = now_ms();
    pid_t pid = spawn(argv + 3);
    int status;
    struct rusage ru;
    wait4(pid, &status, 0, &ru);
    double t = now_ms() - t0;
    printf("%.3f %ld\n", t, ru.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  if (getenv("XPROBE_POLL_US")) poll_us = atol(getenv("XPROBE_POLL_US"));
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xprobe: no display\n");
    return 2;
  }
  root = DefaultRootWindow(dpy);
  int ev, er, maj, min;
  if (!XTestQueryExtension(dpy, &ev, &er, &maj, &min) || !XShmQueryExtension(dpy)) {
    fprintf(stderr, "xprobe: the display lacks XTEST or MIT-SHM\n");
    return 2;
  }
  if (strcmp(mode, "click") == 0) {
    if (argc < 4) goto usage;
    click_at(atoi(argv[2]), atoi(argv[3]));
    XSync(dpy, False);
    return 0;
  }
  if (argc < 8) goto usage;
  struct grabber g;
  grabber_init(&g, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
  double settle = atof(argv[6]), timeout = atof(argv[7]);
  grab_changed(&g);

  if (strcmp(mode, "launch") == 0) {
    if (argc < 10 || strcmp(argv[8], "--")) goto usage;
    double t0 = now_ms();
    pid_t pid = spawn(argv + 9);
    double ms = settle_after(&g, t0, settle, timeout);
    if (ms < 0) print_result(ms);
    else printf("%.3f %d\n", ms, (int)pid);
    return ms < 0;
  }
  if (strcmp(mode, "keys") == 0) {
    int failed = 0;
    for (int a = 8; a + 1 < argc; a += 2) {
      KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(argv[a]));
      for (int k = atoi(argv[a + 1]); k > 0; --k) {
        grab_changed(&g);
        double t0 = now_ms();
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        XFlush(dpy);
        double ms = settle_after(&g, t0, settle, timeout);
        print_result(ms);
        failed |= ms < 0;
      }
    }
    return failed;
  }
  if (strcmp(mode, "drag") == 0) {
    int x, y, first = 1, failed = 0;
    while (scanf("%d %d", &x, &y) == 2) {
      if (first) {
        move_to(x, y);
        XSync(dpy, False);
        sleep_us(50000);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XSync(dpy, False);
        settle_after(&g, now_ms(), settle, settle);
        first = 0;
        continue;
      }
      grab_changed(&g);
      double t0 = now_ms();
      move_to(x, y);
      double ms = settle_after(&g, t0, settle, timeout);
      print_result(ms);
      failed |= ms < 0;
    }
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    return failed;
  }
  if (strcmp(mode, "job") == 0) {
    if (argc < 13 || strcmp(argv[11], "--")) goto usage;
    const char *dir = argv[8];
    int sx = atoi(argv[9]), sy = atoi(argv[10]);
    static char before[1 << 16];
    list_jpgs(dir, before, sizeof before);
    move_to(sx, sy);  /* the pointer waits over the button, as a user's would */
    XSync(dpy, False);
    sleep_us(100000);
    grab_changed(&g);
    double t0 = now_ms();
    pid_t pid = spawn(argv + 12);
    int status;
    waitpid(pid, &status, 0);
    double exited = now_ms() - t0;
    double painted = settle_after(&g, t0, settle, timeout);
    if (painted < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "xprobe: the drop did not change the picture (%d)\n", status);
      return 1;
    }
    double click = now_ms();
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    char name[1024];
    double done = wait_new_file(dir, before, timeout, name, sizeof name);
    if (done < 0) {
      fprintf(stderr, "xprobe: no complete new file in %s\n", dir);
      return 1;
    }
    double dropped = exited;
    const char *stamp = getenv("XPROBE_START_FILE");
    FILE *f = stamp ? fopen(stamp, "r") : NULL;
    if (f) {
      double at;
      if (fscanf(f, "%lf", &at) == 1) dropped = at - t0;
      fclose(f);
    }
    printf("%.3f %.3f %.3f %.3f %s\n", exited, painted, painted - dropped, done - click, name);
    return 0;
  }
usage:
  fprintf(stderr, "usage: see the comment at the top of bench/xprobe/xprobe.c\n");
  return 2;
}
