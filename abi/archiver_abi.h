// Binary interface shared by the program and the archiver libraries it loads
// (7-zip32.dll and UNZIP32.DLL, ours or a third party's). Layouts and calling
// conventions must match the libraries exactly on 32-bit Windows; elsewhere
// they are the platform's defaults.
#pragma once

#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
#define ARCHIVER_CALL __stdcall
#else
#define ARCHIVER_CALL
#endif

extern "C" {

// 7-zip32.dll: runs one text command, writes its report into `output`.
typedef int(ARCHIVER_CALL* SevenZipFunc)(void* ownerWindow, const char* command,
                                          char* output, std::uint32_t outputSize);

// UNZIP32.DLL option record: seventeen 32-bit words on 32-bit Windows.
// Only the words the program sets carry names.
struct UnzipOptions {
  std::int32_t word1;
  std::int32_t word2;
  std::int32_t word3;
  std::int32_t word4;
  std::int32_t word5;
  std::int32_t testOnly;          // word 6
  std::int32_t word7;
  std::int32_t word8;
  std::int32_t word9;
  std::int32_t keepFolderNames;   // word 10
  std::int32_t word11;
  std::int32_t word12;
  std::int32_t word13;
  std::int32_t word14;
  std::int32_t restoreAccessData; // word 15
  const char* archivePath;        // word 16
  const char* targetFolder;       // word 17
};

typedef int(ARCHIVER_CALL* UnzipPrintFunc)(const char* text, std::uint32_t size);
typedef void(ARCHIVER_CALL* UnzipSoundFunc)(void);
typedef int(ARCHIVER_CALL* UnzipReplaceFunc)(char* fileName);
typedef int(ARCHIVER_CALL* UnzipPasswordFunc)(char* buffer, int bufferSize,
                                              const char* prompt, const char* entryName);
// Thirteen arguments, one stack slot each: sizes, ratio, date and time,
// a flag character, the entry name, the method text, the CRC and the
// encryption flag character.
typedef void(ARCHIVER_CALL* UnzipMessageFunc)(
    std::uint32_t uncompressedSize, std::uint32_t compressedSize, std::uint32_t ratio,
    std::uint32_t month, std::uint32_t day, std::uint32_t year, std::uint32_t hour,
    std::uint32_t minute, char flag, const char* entryName, const char* method,
    std::uint32_t crc, char encrypted);
typedef int(ARCHIVER_CALL* UnzipServiceFunc)(const char* entryName, std::uint32_t size);

// UNZIP32.DLL callback record: eleven words, the last five the library's own.
struct UnzipCallbacks {
  UnzipPrintFunc print;
  UnzipSoundFunc sound;
  UnzipReplaceFunc replace;
  UnzipPasswordFunc password;
  UnzipMessageFunc message;
  UnzipServiceFunc service;
  std::uintptr_t libraryWords[5];
};

typedef int(ARCHIVER_CALL* WizSingleEntryUnzipFunc)(int includeCount, char** includeList,
                                                     int excludeCount, char** excludeList,
                                                     UnzipOptions* options,
                                                     UnzipCallbacks* callbacks);

}  // extern "C"

#if defined(_WIN32) && defined(__i386__)
static_assert(sizeof(UnzipOptions) == 68, "UnzipOptions must be 17 words");
static_assert(sizeof(UnzipCallbacks) == 44, "UnzipCallbacks must be 11 words");
#endif
