# Build helpers shared by every module.
#
#   sb_add_test(<module> SOURCES <files...> [LIBS <targets...>])
#       one GoogleTest binary per module, registered with CTest test by test.
#   sb_add_library(<name> SOURCES <files...> [PROGDIR] [NAME <file name>] [LIBS <targets...>])
#       a loadable "<name>.library" (position-independent module exporting only rt_Resident, see
#       plat/library.h), placed in SYS:Libs, or in PROGDIR:Libs when PROGDIR is given. NAME gives the
#       file another name than the target's ("test" -> "test.library"; targets must be unique, names of
#       libraries need not be). It links libsysrt and LIBS, and must resolve every symbol at link time.

set(SB_SYSROOT ${CMAKE_BINARY_DIR}/sysroot CACHE INTERNAL "SYS: of the build tree")
set(SB_PROGDIR ${SB_SYSROOT}/Scribora CACHE INTERNAL "PROGDIR: of the build tree")
file(MAKE_DIRECTORY ${SB_SYSROOT}/Libs ${SB_SYSROOT}/Fonts ${SB_SYSROOT}/Locale
                    ${SB_PROGDIR}/Libs ${SB_PROGDIR}/Fonts)

function(sb_add_test module)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  set(tgt test_${module})
  add_executable(${tgt} ${T_SOURCES})
  target_link_libraries(${tgt} PRIVATE ${T_LIBS} sysrt_testkit sysrt GTest::gtest GTest::gmock Threads::Threads)
  add_dependencies(${tgt} sysroot)   # the fixture's SYS: and PROGDIR: link the build's run-time tree
  target_compile_definitions(${tgt} PRIVATE SB_SYSROOT="${SB_SYSROOT}" SB_PROGDIR="${SB_PROGDIR}"
                                            SB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${tgt} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "SB_SYSROOT=${SB_SYSROOT};SB_PROGDIR=${SB_PROGDIR};ASAN_OPTIONS=detect_leaks=1")
endfunction()

# Only rt_Resident leaves a library: whatever else it links in (static helpers, inline C++) stays inside.
set(SB_LIBRARY_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/library.exports CACHE INTERNAL "version script of libraries")

function(sb_add_library name)
  cmake_parse_arguments(L "PROGDIR" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${L_SOURCES})
  if(L_PROGDIR)
    set(dir ${SB_PROGDIR}/Libs)
  else()
    set(dir ${SB_SYSROOT}/Libs)
  endif()
  if(NOT L_NAME)
    set(L_NAME ${name})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".library" OUTPUT_NAME ${L_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${SB_LIBRARY_EXPORTS})
  target_link_options(${name} PRIVATE "LINKER:--version-script=${SB_LIBRARY_EXPORTS}" "LINKER:--no-undefined")
  target_link_libraries(${name} PRIVATE sysrt ${L_LIBS})
  add_dependencies(sysroot ${name})
endfunction()
