// The English catalogue, compiled by msgfmt from po/en.po at build time and
// built into the program as bytes (english_catalog.cpp in the build tree),
// so that no catalogue file has to be found at run time.
#pragma once

#include <string_view>

namespace messages {

std::string_view EnglishCatalogBytes();

}  // namespace messages
