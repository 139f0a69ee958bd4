// Runs the model through a shared library that takes it in.

#include <cstdio>

#include "plugin.h"

int main() {
  const bool ok = modelWorks();
  std::puts(ok ? "consumer: the model works" : "consumer: wrong result");
  return ok ? 0 : 1;
}
