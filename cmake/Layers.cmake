# The layers of the program. Each library compiles against an include root of
# its own, made in the build tree, that holds links to its own folder and to
# the folders of the layers it may use, and nothing else: an include that
# points up the layers (strip -> qc, qc -> plot, anything -> ui) does not
# find its header and fails to build. tests/layering proves it.
#
#   densilab_layer(TARGET FOLDER [LOWER_FOLDER...])
function(densilab_layer target folder)
  set(root "${PROJECT_BINARY_DIR}/include_roots/${folder}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(allowed IN ITEMS ${folder} ${ARGN})
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${allowed}" "${root}/${allowed}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PRIVATE densilab_warnings)
endfunction()

# Warnings for every target of ours, as errors when asked.
add_library(densilab_warnings INTERFACE)
target_compile_options(densilab_warnings INTERFACE -Wall -Wextra $<$<BOOL:${DENSILAB_WERROR}>:-Werror>)
