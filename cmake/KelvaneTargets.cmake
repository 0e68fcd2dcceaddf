# Shared compile settings and helpers for the project's targets.
add_library(kelvane_options INTERFACE)
target_compile_options(kelvane_options INTERFACE -Wall -Wextra -Wpedantic)
target_include_directories(kelvane_options INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
if(WIN32)
  target_compile_definitions(kelvane_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()
if(KELVANE_SANITIZE)
  target_compile_options(kelvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kelvane_options INTERFACE -fsanitize=address,undefined)
endif()

# A portable library of the core: builds natively and with mingw.
function(kelvane_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC kelvane_options)
endfunction()

# A GoogleTest executable of portable tests: runs natively only.
function(kelvane_native_test name)
  if(WIN32)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kelvane_options kelvane_fakes GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE KELVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# A GoogleTest executable of Windows tests: built by mingw, run through Wine.
# Tests that open windows or share named objects take the "wine-desktop" lock.
function(kelvane_wine_test name)
  if(NOT WIN32)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kelvane_options gtest gmock)
  target_link_libraries(${name} PRIVATE -municode)
  target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/win32/wine_test_main.cpp)
  target_compile_definitions(${name} PRIVATE KELVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES RESOURCE_LOCK wine-desktop TIMEOUT 120)
endfunction()
