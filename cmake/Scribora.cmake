# Build helpers shared by every module.
#
#   sb_add_test(<module> SOURCES <files...> [LIBS <targets...>])
#       one GoogleTest binary per module, registered with CTest test by test.
#   sb_add_library(<name> SOURCES <files...> [PROGDIR] [LIBS <targets...>])
#       a loadable "<name>.library" (position-independent module exporting rt_Resident),
#       placed in SYS:Libs, or in PROGDIR:Libs when PROGDIR is given.

set(SB_SYSROOT ${CMAKE_BINARY_DIR}/sysroot CACHE INTERNAL "SYS: of the build tree")
set(SB_PROGDIR ${SB_SYSROOT}/Scribora CACHE INTERNAL "PROGDIR: of the build tree")
file(MAKE_DIRECTORY ${SB_SYSROOT}/Libs ${SB_SYSROOT}/Fonts ${SB_SYSROOT}/Locale
                    ${SB_PROGDIR}/Libs ${SB_PROGDIR}/Fonts)

function(sb_add_test module)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  set(tgt test_${module})
  add_executable(${tgt} ${T_SOURCES})
  target_link_libraries(${tgt} PRIVATE ${T_LIBS} sysrt_testkit sysrt GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${tgt} PRIVATE SB_SYSROOT="${SB_SYSROOT}" SB_PROGDIR="${SB_PROGDIR}"
                                            SB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${tgt} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "SB_SYSROOT=${SB_SYSROOT};ASAN_OPTIONS=detect_leaks=1")
endfunction()

function(sb_add_library name)
  cmake_parse_arguments(L "PROGDIR" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${L_SOURCES})
  if(L_PROGDIR)
    set(dir ${SB_PROGDIR}/Libs)
  else()
    set(dir ${SB_SYSROOT}/Libs)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".library" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE sysrt ${L_LIBS})
  add_dependencies(sysroot ${name})
endfunction()
