# Build helpers shared by every module.
#
#   sb_add_test(<module> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
#       one GoogleTest binary per module, registered with CTest test by test. The label "xdisplay" marks tests
#       that depend on a real X server's timing: `make test` runs only those again when they fail.
#   sb_add_library(<name> SOURCES <files...> [PROGDIR] [NAME <file name>] [LIBS <targets...>])
#       a loadable "<name>.library" (position-independent module exporting only rt_Resident, see
#       plat/library.h), placed in SYS:Libs, or in PROGDIR:Libs when PROGDIR is given. NAME gives the
#       file another name than the target's ("test" -> "test.library"; targets must be unique, names of
#       libraries need not be). It links libsysrt and LIBS, and must resolve every symbol at link time.
#       Its sources keep thread-locals in the static TLS block; a static library in LIBS must do the same
#       (the loader's tests check every built library file).
#   sb_add_fuzzer(<name> SOURCES <files...> [SEEDS <dirs...>] [SEEDGEN <files...>] [CUTS] [BOOT]
#                 [INCLUDES <dirs...>] [LIBS <targets...>])
#       one fuzz target (LLVMFuzzerTestOneInput, LLVMFuzzerInitialize if it needs one) from SOURCES: the
#       libFuzzer binary fuzz_<name> in the fuzz tree, and in the test tree fuzz_<name>_replay, the same sources
#       with a main that runs every file of the SEEDS folders through it, as the test "fuzz.<name>". SEEDGEN
#       is a program that writes more seeds into the folder it is given; it runs when built, into
#       fuzz_<name>_seeds/ of the build folder, which joins SEEDS. CUTS replays every prefix of each seed too.
#       BOOT compiles in fuzz_boot.cpp (sb_FuzzBoot of fuzz_boot.h: the runtime and qvshell booted once).

set(SB_SYSROOT ${CMAKE_BINARY_DIR}/sysroot CACHE INTERNAL "SYS: of the build tree")
set(SB_PROGDIR ${SB_SYSROOT}/Scribora CACHE INTERNAL "PROGDIR: of the build tree")
file(MAKE_DIRECTORY ${SB_SYSROOT}/Libs ${SB_SYSROOT}/Fonts ${SB_SYSROOT}/Locale
                    ${SB_PROGDIR}/Libs ${SB_PROGDIR}/Fonts)

function(sb_add_test module)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  set(tgt test_${module})
  add_executable(${tgt} ${T_SOURCES})
  target_link_libraries(${tgt} PRIVATE ${T_LIBS} sysrt_testkit sysrt GTest::gtest GTest::gmock Threads::Threads)
  add_dependencies(${tgt} sysroot)   # the fixture's SYS: and PROGDIR: link the build's run-time tree
  target_compile_definitions(${tgt} PRIVATE SB_SYSROOT="${SB_SYSROOT}" SB_PROGDIR="${SB_PROGDIR}"
                                            SB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${tgt} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "SB_SYSROOT=${SB_SYSROOT};SB_PROGDIR=${SB_PROGDIR};ASAN_OPTIONS=detect_leaks=1"
                                  LABELS "${T_LABELS}")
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
  # Thread-locals in the static TLS block: a block the loader makes per thread at run time is sized by the
  # leak checker's hook from the bytes before it whenever it starts 16 bytes past a page, and the scan at the
  # program's end then reads a range that is not mapped. Where the block lands depends on the threads'
  # allocations, so that crash came now and then.
  target_compile_options(${name} PRIVATE -ftls-model=initial-exec)
  target_link_libraries(${name} PRIVATE sysrt ${L_LIBS})
  add_dependencies(sysroot ${name})
endfunction()

# A fuzz target's code under test is compiled into it (SOURCES), so that libFuzzer sees its coverage; the
# libraries it links (LIBS) are the tree's own, uninstrumented in the fuzz tree.
set(SB_FUZZ_REPLAY ${CMAKE_CURRENT_LIST_DIR}/fuzz_replay.cpp CACHE INTERNAL "the test tree's fuzz driver")
set(SB_FUZZ_BOOT ${CMAKE_CURRENT_LIST_DIR}/fuzz_boot.cpp CACHE INTERNAL "the boot of a fuzz target")
# undefined behaviour stops a run and keeps its input, as it stops a test
set(SB_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(SB_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "SB_FUZZ needs clang (make fuzz configures its tree with CC=clang CXX=clang++)")
endif()

function(sb_add_fuzzer name)
  cmake_parse_arguments(F "CUTS;BOOT" "" "SOURCES;SEEDS;SEEDGEN;INCLUDES;LIBS" ${ARGN})
  if(F_BOOT)
    list(APPEND F_SOURCES ${SB_FUZZ_BOOT})
  endif()
  set(dirs ${F_SEEDS})
  if(F_SEEDGEN)
    set(gen fuzz_${name}_seedgen)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}_seeds)
    add_executable(${gen} ${F_SEEDGEN})
    target_include_directories(${gen} PRIVATE ${F_INCLUDES})
    target_link_libraries(${gen} PRIVATE ${F_LIBS})
    add_dependencies(${gen} sysroot)   # it runs as it is built, and a writer that boots opens SYS: libraries
    add_custom_command(TARGET ${gen} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
                       COMMAND ${gen} ${out}
                       COMMENT "seeds of the fuzz target ${name}")
    list(APPEND dirs ${out})
  endif()
  if(SB_FUZZ)
    set(tgt fuzz_${name})
    add_executable(${tgt} ${F_SOURCES})
    target_compile_options(${tgt} PRIVATE ${SB_FUZZ_FLAGS})
    target_link_options(${tgt} PRIVATE ${SB_FUZZ_FLAGS})
  else()
    set(tgt fuzz_${name}_replay)
    add_executable(${tgt} ${F_SOURCES} ${SB_FUZZ_REPLAY})
    set(cuts)
    if(F_CUTS)
      set(cuts --cuts)
    endif()
    add_test(NAME fuzz.${name} COMMAND ${tgt} ${cuts} ${dirs})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
  endif()
  target_include_directories(${tgt} PRIVATE ${F_INCLUDES})
  if(F_BOOT)
    target_include_directories(${tgt} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
  endif()
  target_link_libraries(${tgt} PRIVATE ${F_LIBS})
  add_dependencies(${tgt} sysroot)   # a target that boots the layer opens libraries of the build's SYS:
  if(F_SEEDGEN)
    add_dependencies(${tgt} ${gen})
  endif()
endfunction()
