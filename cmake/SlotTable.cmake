# A library's slots from one list (cmake/gen_slots.py; the list's format is in platform/qvshell/slots.tsv).
#
#   sb_slot_table(<name> LIST <tsv...> LIB <file name>
#       [STUBS <header under generated/include> GUARD <macro> [STUB_PREFIX <p>] [INCLUDES <h...>] [FORWARD <decl...>]
#        [BASE_TYPE <type>] (BASE_VAR <macro> BASE_GLOBAL <variable> | BASE_PARAM <parameter name>)]
#       [IMPL <target> [EXTRA <tsv...>] PREFIX <p> IMPL_BASE <type> TABLE_NAME <symbol> [COUNT_NAME <symbol>]
#        [FRAME <open> <close> <expunge> <reserved>] [FRAME_BASE <type>] [DECL_INCLUDES <h...>]])
#
# STUBS writes the callers' static inline stubs (on sysrt's public include path), named <stub prefix><slot name>. IMPL gives <target> the
# declarations of its implementations, <prefix><slot name>(arguments..., <impl base> *base), as
# generated/<name>/<name>_slots.h (on its private include path) and the function table <symbol>, frame and
# slots, as a source of its own: an implementation whose signature differs from its row does not compile.
# An interface several libraries implement is one list with one STUBS call and one IMPL call per library;
# EXTRA adds rows only that implementation has. The generator runs at configure time; editing a list or the
# generator re-runs it on the next build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SB_GEN_SLOTS ${CMAKE_CURRENT_LIST_DIR}/gen_slots.py CACHE INTERNAL "the slot list generator")

function(sb_slot_table name)
  cmake_parse_arguments(S "" "LIB;STUBS;GUARD;STUB_PREFIX;BASE_TYPE;BASE_VAR;BASE_GLOBAL;BASE_PARAM;IMPL;PREFIX;IMPL_BASE;TABLE_NAME;COUNT_NAME;FRAME_BASE"
                        "LIST;EXTRA;INCLUDES;FORWARD;FRAME;DECL_INCLUDES" ${ARGN})
  set(gen ${CMAKE_BINARY_DIR}/generated)
  list(TRANSFORM S_LIST PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  list(TRANSFORM S_EXTRA PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  set(args ${S_LIST} --lib ${S_LIB})
  foreach(x ${S_EXTRA})
    list(APPEND args --extra ${x})
  endforeach()
  if(S_STUBS)
    get_filename_component(dir ${gen}/include/${S_STUBS} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    list(APPEND args --stubs ${gen}/include/${S_STUBS} --stub-guard ${S_GUARD})
    if(S_STUB_PREFIX)
      list(APPEND args --stub-prefix ${S_STUB_PREFIX})
    endif()
    foreach(x ${S_INCLUDES})
      list(APPEND args --stub-include ${x})
    endforeach()
    foreach(x ${S_FORWARD})
      list(APPEND args --stub-forward ${x})
    endforeach()
    if(S_BASE_TYPE)
      list(APPEND args --stub-base-type ${S_BASE_TYPE})
    endif()
    if(S_BASE_VAR)
      list(APPEND args --stub-base-var ${S_BASE_VAR} --stub-base-global ${S_BASE_GLOBAL})
    endif()
    if(S_BASE_PARAM)
      list(APPEND args --stub-base-param ${S_BASE_PARAM})
    endif()
  endif()
  if(S_IMPL)
    set(dir ${gen}/${name})
    file(MAKE_DIRECTORY ${dir})
    set(decls ${dir}/${name}_slots.h)
    set(table ${dir}/${name}_table.cpp)
    list(APPEND args --decls ${decls} --table ${table} --prefix ${S_PREFIX} --impl-base ${S_IMPL_BASE}
                     --table-name ${S_TABLE_NAME})
    if(S_COUNT_NAME)
      list(APPEND args --count-name ${S_COUNT_NAME})
    endif()
    if(S_FRAME)
      list(APPEND args --frame ${S_FRAME})
    endif()
    if(S_FRAME_BASE)
      list(APPEND args --frame-base ${S_FRAME_BASE})
    endif()
    foreach(x ${S_DECL_INCLUDES})
      list(APPEND args --decl-include ${x})
    endforeach()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${S_LIST} ${S_EXTRA} ${SB_GEN_SLOTS})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${SB_GEN_SLOTS} ${args} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: generating the slot table from ${S_LIST} failed")
  endif()
  if(S_STUBS)
    target_include_directories(sysrt PUBLIC ${gen}/include)
  endif()
  if(S_IMPL)
    target_sources(${S_IMPL} PRIVATE ${table})
    target_include_directories(${S_IMPL} PRIVATE ${dir})
  endif()
endfunction()

# The generator's own test: lists it refuses, and what each state becomes.
add_test(NAME SlotLists.Generator COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/gen_slots_test.py)
