// Marks the entry points the archiver libraries export. Windows builds name
// their exports in .def files; elsewhere everything else stays hidden.
#pragma once

#if defined(_WIN32)
#define ARCHIVER_EXPORT
#else
#define ARCHIVER_EXPORT __attribute__((visibility("default")))
#endif
