// The runtime's own identification, also what the system libraries announce.
extern "C" __attribute__((visibility("default"))) const char rt_VersionString[] = "sysrt 45.0";
