// The pool code with size classes and puddles, also in the sanitizer tree (see puddles_test.cpp).
#define QVS_POOL_PUDDLES 1
#include "core/pools.cpp"
