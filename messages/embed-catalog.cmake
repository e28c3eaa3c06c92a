# Turns a compiled message catalogue into a C++ source that holds its bytes,
# so that the program carries its English texts in itself.
# Usage: cmake -DINPUT=en.mo -DOUTPUT=english_catalog.cpp -P embed-catalog.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from po/en.po at build time; not to be edited.
#include \"messages/english_catalog.h\"

namespace messages {
namespace {

const unsigned char kEnglishCatalog[] = {
    ${bytes}
};

}  // namespace

std::string_view EnglishCatalogBytes() {
  return {reinterpret_cast<const char*>(kEnglishCatalog), sizeof kEnglishCatalog};
}

}  // namespace messages
")
