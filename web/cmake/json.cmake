# nlohmann-json for the WebAssembly build: Debian's header-only library,
# found through a folder of its own that links to /usr/include/nlohmann
# alone, so that no other header of the build machine's C library comes in.
find_path(ORV_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(json_include ${PROJECT_BINARY_DIR}/web-json-include)
file(MAKE_DIRECTORY ${json_include})
if(NOT EXISTS ${json_include}/nlohmann)
  file(CREATE_LINK ${ORV_NLOHMANN_JSON_DIR}/nlohmann ${json_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${json_include})
