# The rooms, each above those it links: common/ → platform/ → archive/ →
# notes/ → pipeline/ (and the formats and the shared messages) → the hosts
# (app/, command/, python/).
# Each layer's headers are reachable only through its own target. The build
# tree holds one include folder per layer with a link to that layer's source
# folder alone, so a file can include only what the targets it links to
# export: a lower layer that includes a higher layer's header fails to build.
function(orv_layer_headers target folder)
  set(include_dir ${PROJECT_BINARY_DIR}/layer-include/${target})
  file(MAKE_DIRECTORY ${include_dir})
  if(NOT EXISTS ${include_dir}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${include_dir}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${include_dir})
  else()
    target_include_directories(${target} PUBLIC ${include_dir})
  endif()
endfunction()

# A layer of headers alone (no library file) builds nothing by itself, and
# its headers are read with their includer's folders: so each is compiled
# once more on its own, with nothing but the layer on the include path, and
# a header that reaches into another layer fails to build there.
function(orv_header_layer target folder)
  orv_layer_headers(${target} ${folder})
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  set(content "")
  foreach(header IN LISTS headers)
    string(APPEND content "#include \"${header}\"\n")
  endforeach()
  set(source ${PROJECT_BINARY_DIR}/layer-include/${target}-alone.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${content}")
  add_library(${target}_alone OBJECT ${source})
  target_link_libraries(${target}_alone PRIVATE ${target})
endfunction()
