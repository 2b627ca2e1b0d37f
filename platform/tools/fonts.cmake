# The fonts of the run-time tree, made at build time by mkfontfiles:
#   FONTS: (SYS:Fonts)   every face of Vera under the names the program looks up, and the DejaVu families;
#   PROGDIR:Fonts        QVScrFont (DejaVu Sans) and QVRuler (DejaVu Sans Condensed).
set(SB_VERA_DIR /usr/share/fonts/truetype/ttf-bitstream-vera)
set(SB_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
set(SB_FONT_OUTPUTS "")

# sb_font_files(<font file> <name> <directory> [sizes])
function(sb_font_files file name dir)
  set(sizes "8,10,12,14,18,24")
  if(ARGC GREATER 3)
    set(sizes "${ARGV3}")
  endif()
  if(NOT EXISTS "${file}")
    message(WARNING "font file ${file} is missing (scripts/bootstrap installs it); \"${name}.font\" is not made")
    return()
  endif()
  add_custom_command(
    OUTPUT "${dir}/${name}.font" "${dir}/${name}.otag"
    COMMAND mkfontfiles --name "${name}" --sizes ${sizes} --out "${dir}" "${file}"
    DEPENDS mkfontfiles "${file}"
    COMMENT "Font files for ${name}"
    VERBATIM)
  set(SB_FONT_OUTPUTS ${SB_FONT_OUTPUTS} "${dir}/${name}.font" "${dir}/${name}.otag" PARENT_SCOPE)
endfunction()

foreach(pair
    "Vera.ttf|Vera Sans" "VeraBd.ttf|Vera Sans Bold" "VeraIt.ttf|Vera Sans Italic" "VeraBI.ttf|Vera Sans Bold Italic"
    "VeraSe.ttf|Vera Serif" "VeraSeBd.ttf|Vera Serif Bold"
    "VeraMono.ttf|Vera Sans Mono" "VeraMoBd.ttf|Vera Sans Mono Bold" "VeraMoIt.ttf|Vera Sans Mono Italic"
    "VeraMoBI.ttf|Vera Sans Mono Bold Italic")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 f)
  list(GET parts 1 n)
  sb_font_files("${SB_VERA_DIR}/${f}" "${n}" "${SB_SYSROOT}/Fonts")
endforeach()

# DejaVu: "DejaVuSansCondensed-BoldOblique.ttf" becomes "DejaVu Sans Condensed Bold Italic".
file(GLOB dejavu ${SB_DEJAVU_DIR}/DejaVu*.ttf)
foreach(f ${dejavu})
  get_filename_component(base "${f}" NAME_WE)
  if(base MATCHES "Math")
    continue()
  endif()
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1 \\2" n "${base}")
  string(REPLACE "Deja Vu" "DejaVu" n "${n}")
  string(REPLACE "-" " " n "${n}")
  string(REPLACE "Oblique" "Italic" n "${n}")
  string(REPLACE "Extra Light" "ExtraLight" n "${n}")
  sb_font_files("${f}" "${n}" "${SB_SYSROOT}/Fonts")
endforeach()

sb_font_files("${SB_DEJAVU_DIR}/DejaVuSans.ttf" "QVScrFont" "${SB_PROGDIR}/Fonts" "8,13")
sb_font_files("${SB_DEJAVU_DIR}/DejaVuSansCondensed.ttf" "QVRuler" "${SB_PROGDIR}/Fonts" "5,9")

add_custom_target(fontfiles DEPENDS ${SB_FONT_OUTPUTS})
add_dependencies(sysroot fontfiles)

# diskfont renders topaz from this file (no .font file is involved).
set(SB_TOPAZ_FONT "${SB_DEJAVU_DIR}/DejaVuSansMono.ttf" CACHE INTERNAL "host font of topaz.font")
