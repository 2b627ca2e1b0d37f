// The program's C entry: the runtime is up already (the start-up object), main only calls the program.
#include "app/startup.h"

int main(int argc, char **argv) { return int(m_Main(LONG(argc), argv)); }
