/*
 * Reseeds from the clock on each call, then maps rand() onto 0 to n by taking it modulo n+1.
 */
#include "Random.h"

#include <cstdlib>
#include <ctime>

int RandomIntUpTo(int n) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  int value = std::rand();
  if (n < 0) return 0;
  return static_cast<int>(value % (static_cast<long long>(n) + 1));
}
