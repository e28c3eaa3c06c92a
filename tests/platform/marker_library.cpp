// A library to load from different folders; dladdr on Marker tells which copy.
extern "C" __attribute__((visibility("default"))) int Marker() { return 42; }
