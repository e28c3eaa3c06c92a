target_sources(orv_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/arguments_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codepage_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form1_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lock_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_interface_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wide_text_win32.cpp
)
target_compile_definitions(orv_core PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(orv_core PUBLIC user32 gdi32 shell32)
