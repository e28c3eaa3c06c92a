// Loading UNZIP32.DLL and binding its entry points.
#pragma once

#include "abi/archiver_abi.h"
#include "archive/archiver_library.h"

// The library's entry points, bound by name; a missing name stays null.
// Only SingleEntryUnzip is ever called.
struct UnzipEntryPoints {
  void* NoPrinting = nullptr;
  void* Validate = nullptr;
  void* Init = nullptr;
  void* SetOpts = nullptr;
  void* Unzip = nullptr;
  WizSingleEntryUnzipFunc SingleEntryUnzip = nullptr;
  void* UnzipToMemory = nullptr;
  void* Grep = nullptr;
  void* Version = nullptr;
};

extern ArchiverLibrary unzipLibrary;
extern UnzipEntryPoints unzipEntryPoints;

// Loads the library and binds the nine entry points; false when it cannot be loaded.
bool LoadUnzipDll();
// Releases the library when loaded; true when the release succeeded.
bool FreeUnzipDll();
