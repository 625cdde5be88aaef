# velmora_make_book(<target> <source_dir> <out_dir>)
#
# Adds a target, built by default, that runs makebook on <source_dir> (relative to the
# calling folder unless absolute) and writes the program folder <out_dir>. It runs again
# whenever a file of the source or the tool changes; a file added to or removed from the
# source re-runs the configure step through the glob.
function(velmora_make_book target source_dir out_dir)
  get_filename_component(src "${source_dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(out "${out_dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${src}/*")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:makebook> "${src}" "${out}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${inputs} makebook
    COMMENT "Making book ${target} from ${src}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${stamp}")
endfunction()
