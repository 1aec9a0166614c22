/* raf_paired: a command against its floor, whole processes, by turns.
 *
 *   raf_paired [-n ROUNDS] [-w WARMUP] [-p PREPARE] [-l LABEL] [-t TARGET]
 *              COMMAND [ARG...] -- FLOOR [ARG...]
 *
 * Each round runs the command and the floor once each, the one that goes
 * first alternating from round to round, so that a drift of the machine's
 * speed falls on both alike. PREPARE, when given, is run by /bin/sh -c
 * before every timed run and is not timed (a fresh copy of a card, say).
 * A run is timed from just before posix_spawn to the return of waitpid;
 * the programs' standard output and error go to /dev/null. The figure is
 * the median over the rounds of the ratio command / floor of that round,
 * which a busy machine moves far less than a ratio of means.
 *
 * Prints one Markdown row:
 *   | LABEL | floor median ms | command median ms | median ratio
 *   | ratio quartiles | TARGET | met or missed |
 * (the last two only with -t). Exit 0; 1 when a program fails or cannot
 * be started, with a line on standard error; 2 on a usage error.
 */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Runs argv with its output to /dev/null; the seconds it took, or -1 when it
 * could not be started or did not exit with 0. */
static double Run(char** argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const double start = Now();
  const int spawned = posix_spawnp(&pid, argv[0], &actions, NULL, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double elapsed = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return elapsed;
}

static int Prepare(const char* shell) {
  if (shell == NULL) return 0;
  char* argv[] = {"/bin/sh", "-c", (char*)shell, NULL};
  if (Run(argv) < 0) {
    fprintf(stderr, "raf_paired: the preparation failed: %s\n", shell);
    return 1;
  }
  return 0;
}

static void Describe(char** argv) {
  for (char** a = argv; *a != NULL; ++a) fprintf(stderr, "%s%s", a == argv ? "" : " ", *a);
  fputc('\n', stderr);
}

/* One timed run after the preparation: seconds, or -1 with a line said. */
static double Timed(const char* prepare, char** argv) {
  if (Prepare(prepare) != 0) return -1;
  const double t = Run(argv);
  if (t < 0) {
    fprintf(stderr, "raf_paired: failed: ");
    Describe(argv);
  }
  return t;
}

static int Compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

/* The q-quantile of sorted values (nearest rank between neighbours). */
static double Quantile(const double* sorted, int n, double q) {
  const double at = q * (n - 1);
  const int low = (int)at;
  if (low + 1 >= n) return sorted[n - 1];
  return sorted[low] + (sorted[low + 1] - sorted[low]) * (at - low);
}

static int Usage(void) {
  fprintf(stderr,
          "usage: raf_paired [-n ROUNDS] [-w WARMUP] [-p PREPARE] [-l LABEL] [-t TARGET]"
          " COMMAND [ARG...] -- FLOOR [ARG...]\n");
  return 2;
}

int main(int argc, char** argv) {
  int rounds = 30, warmup = 3;
  const char* prepare = NULL;
  const char* label = NULL;
  double target = 0;
  int opt;
  while ((opt = getopt(argc, argv, "+n:w:p:l:t:")) != -1) {
    switch (opt) {
      case 'n': rounds = atoi(optarg); break;
      case 'w': warmup = atoi(optarg); break;
      case 'p': prepare = optarg; break;
      case 'l': label = optarg; break;
      case 't': target = atof(optarg); break;
      default: return Usage();
    }
  }
  char** command = argv + optind;
  char** floor = NULL;
  for (char** a = command; *a != NULL; ++a) {
    if (strcmp(*a, "--") == 0) {
      *a = NULL;
      floor = a + 1;
      break;
    }
  }
  if (rounds < 1 || warmup < 0 || command[0] == NULL || floor == NULL || floor[0] == NULL) {
    return Usage();
  }

  for (int i = 0; i < warmup; ++i) {
    if (Timed(prepare, command) < 0 || Timed(prepare, floor) < 0) return 1;
  }
  double* a = malloc(sizeof(double) * (size_t)rounds);
  double* b = malloc(sizeof(double) * (size_t)rounds);
  double* ratio = malloc(sizeof(double) * (size_t)rounds);
  if (a == NULL || b == NULL || ratio == NULL) return 1;
  for (int i = 0; i < rounds; ++i) {
    if (i % 2 == 0) {
      a[i] = Timed(prepare, command);
      b[i] = a[i] < 0 ? -1 : Timed(prepare, floor);
    } else {
      b[i] = Timed(prepare, floor);
      a[i] = b[i] < 0 ? -1 : Timed(prepare, command);
    }
    if (a[i] < 0 || b[i] < 0) return 1;
    ratio[i] = a[i] / b[i];
  }
  qsort(a, (size_t)rounds, sizeof(double), Compare);
  qsort(b, (size_t)rounds, sizeof(double), Compare);
  qsort(ratio, (size_t)rounds, sizeof(double), Compare);
  printf("| %s | %.2f | %.2f | %.2f | %.2f to %.2f |", label != NULL ? label : command[0],
         Quantile(b, rounds, 0.5) * 1000, Quantile(a, rounds, 0.5) * 1000,
         Quantile(ratio, rounds, 0.5), Quantile(ratio, rounds, 0.25),
         Quantile(ratio, rounds, 0.75));
  if (target > 0) {
    printf(" %.2f | %s |", target, Quantile(ratio, rounds, 0.5) <= target ? "met" : "missed");
  }
  printf("\n");
  free(a);
  free(b);
  free(ratio);
  return 0;
}
