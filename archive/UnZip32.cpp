/*
 * Loads UNZIP32.DLL into one shared library object and fills a shared table of its entry points,
 * to be called only while the library is loaded.
 */
#include "archive/UnZip32.h"

ArchiverLibrary unzipLibrary;
UnzipEntryPoints unzipEntryPoints;

bool LoadUnzipDll() {
  unzipLibrary.Load("UNZIP32.DLL");
  // Returns before binding, so the table keeps its earlier values.
  if (unzipLibrary.handle() == 0) return false;
  const auto bind = [](const char* name) { return unzipLibrary.Symbol<void*>(name); };
  UnzipEntryPoints& e = unzipEntryPoints;
  e.NoPrinting = bind("Wiz_NoPrinting");
  e.Validate = bind("Wiz_Validate");
  e.Init = bind("Wiz_Init");
  e.SetOpts = bind("Wiz_SetOpts");
  e.Unzip = bind("Wiz_Unzip");
  e.SingleEntryUnzip = unzipLibrary.Symbol<WizSingleEntryUnzipFunc>("Wiz_SingleEntryUnzip");
  e.UnzipToMemory = bind("Wiz_UnzipToMemory");
  e.Grep = bind("Wiz_Grep");
  e.Version = bind("UzpVersion");
  return true;
}

bool FreeUnzipDll() { return unzipLibrary.Free(); }
