// The Windows path rules: where a folder part ends, and the "\\?\" form.
#include "platform/win32/path_text_win32.h"

#include <gtest/gtest.h>

namespace {

using platform::win32::FolderPartLength;
using platform::win32::LongPathForm;
using platform::win32::WithoutLongPrefix;

// Code page 932's lead bytes.
bool Cp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

TEST(FolderPartLength, EndsAtTheLastSeparatorOfItsOwn) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\decks\\talk.pptx", "C:\\decks\\"},
      {"C:\\decks/talk.pptx", "C:\\decks/"},
      {"C:/decks\\sub/talk.pptx", "C:/decks\\sub/"},
      {"\\\\server\\share\\talk.pptx", "\\\\server\\share\\"},
      {"C:talk.pptx", "C:"},
      {"talk.pptx", ""},
      {"", ""},
      {"C:\\decks\\", "C:\\decks\\"},
      // ソ is 83 5C and 表 is 95 5C: their second bytes are no separators.
      {"C:\\\x95\x5C\\\x8E\x91\x97\xBF\x83\x5C.pptx", "C:\\\x95\x5C\\"},
      {"C:\\\x95\x5C", "C:\\"},
      {"\x83\x5C\x83\x5C", ""},
      // A lead byte as the last byte stands alone.
      {"C:\\a\\\x83", "C:\\a\\"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(c.path).substr(0, FolderPartLength(c.path, &Cp932LeadByte)),
              c.folder)
        << c.path;
}

TEST(FolderPartLength, Utf8PathsHaveNoDoubleByteCharacters) {
  // 한 is ED 95 9C in UTF-8; read as code page 932, 9C would take the "\".
  const std::string path = "C:\\\xED\x95\x9C\\talk.pptx";
  EXPECT_EQ(FolderPartLength(path, nullptr), path.size() - 9);
  EXPECT_EQ(FolderPartLength(path, &Cp932LeadByte), 3u);
}

TEST(LongPathForm, WritesDriveAndNetworkPathsInTheirLongForms) {
  struct Case {
    const wchar_t* full;
    const wchar_t* longForm;
  };
  const Case cases[] = {
      {L"C:\\decks\\talk.pptx", L"\\\\?\\C:\\decks\\talk.pptx"},
      {L"C:/decks/talk.pptx", L"\\\\?\\C:\\decks\\talk.pptx"},
      {L"\\\\server\\share\\talk.pptx", L"\\\\?\\UNC\\server\\share\\talk.pptx"},
      {L"//server/share/talk.pptx", L"\\\\?\\UNC\\server\\share\\talk.pptx"},
      {L"\\\\?\\C:\\decks\\talk.pptx", L"\\\\?\\C:\\decks\\talk.pptx"},
      {L"\\\\?\\UNC\\server\\share\\a", L"\\\\?\\UNC\\server\\share\\a"},
      {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
      {L"C:\\\u8CC7\u6599\\\u767A\u8868.pptx", L"\\\\?\\C:\\\u8CC7\u6599\\\u767A\u8868.pptx"},
  };
  for (const Case& c : cases) EXPECT_EQ(LongPathForm(c.full), c.longForm);
}

TEST(WithoutLongPrefix, GivesThePathAsTheUserWroteIt) {
  for (const wchar_t* path : {L"C:\\decks\\talk.pptx", L"\\\\server\\share\\talk.pptx",
                              L"\\\\.\\pipe\\x", L"talk.pptx"})
    EXPECT_EQ(WithoutLongPrefix(LongPathForm(path)), path);
}

}  // namespace
