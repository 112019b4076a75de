// Entry point of the program. Start-up of the application services comes with CApp; until then the
// program only reports its version.
#include <cstdio>

int main(int, char**) {
  std::printf("Brakfeld 1.4.34\n");
  return 0;
}
