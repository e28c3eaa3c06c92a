#include "archive/UnZip32.h"

platform::LibraryHandle unzipLibrary = 0;
UnzipEntryPoints unzipEntryPoints;

bool LoadUnzipDll() {
  unzipLibrary = platform::OpenLibrary("UNZIP32.DLL");
  if (unzipLibrary == 0) return false;
  auto bind = [](const char* name) { return platform::LibrarySymbol(unzipLibrary, name); };
  UnzipEntryPoints& e = unzipEntryPoints;
  e.NoPrinting = bind("Wiz_NoPrinting");
  e.Validate = bind("Wiz_Validate");
  e.Init = bind("Wiz_Init");
  e.SetOpts = bind("Wiz_SetOpts");
  e.Unzip = bind("Wiz_Unzip");
  e.SingleEntryUnzip = reinterpret_cast<WizSingleEntryUnzipFunc>(bind("Wiz_SingleEntryUnzip"));
  e.UnzipToMemory = bind("Wiz_UnzipToMemory");
  e.Grep = bind("Wiz_Grep");
  e.Version = bind("UzpVersion");
  return true;
}

bool FreeUnzipDll() {
  if (unzipLibrary == 0) return false;
  return platform::CloseLibrary(unzipLibrary);
}
