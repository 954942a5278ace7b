# Shared helpers for the project's libraries and programs.

# Warnings for our own code; third-party headers come in as SYSTEM includes.
function(zorbel_warnings target)
  # -Wshadow=local is GCC's spelling; the fuzz preset builds with clang and without -Werror.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                         -Wnon-virtual-dtor -Wno-unused-parameter $<$<BOOL:${ZORBEL_WERROR}>:-Werror>
                         # GCC 12 reports false positives of these at -O3 in std::string code.
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow>)
endfunction()

# One static library per top folder: every .cpp below the folder, except tests and the subfolders
# named after EXCLUDE (which get libraries of their own).
function(zorbel_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(sub ${arg_EXCLUDE})
    file(GLOB_RECURSE excluded CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/${sub}/*.cpp)
    if(excluded)
      list(REMOVE_ITEM sources ${excluded})
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  zorbel_warnings(${name})
endfunction()

# One test program per layer: every .cpp below tests/<folder>, plus tests/support.
function(zorbel_test_program name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} zorbel_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  zorbel_warnings(${name})
  # Tests run from the build folder, where the compiler ran, so that a source path taken from
  # __FILE__ resolves whether the compiler was given absolute or relative paths.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       PROPERTIES TIMEOUT 120)
endfunction()

# A game layer: a static library of every .cpp below the folder, linked on the layers below it.
# A folder with no sources yet gives an interface library, so the arrows hold from the start.
function(zorbel_game_layer name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    zorbel_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# A layer's test program, only once tests/<folder> has sources.
function(zorbel_layer_tests name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(sources)
    zorbel_test_program(${name} ${folder} ${ARGN})
  endif()
endfunction()
