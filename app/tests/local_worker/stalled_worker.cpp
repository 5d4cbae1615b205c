// Stands in for a worker that hangs: it takes its input and never answers, until it is killed.
#include <unistd.h>

int main() {
  for (;;) pause();
}
