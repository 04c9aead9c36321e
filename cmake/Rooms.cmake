# Each room of the game (shell, toolkit, world, actors, hud, music, editor,
# game) is a library that offers its headers only to the targets that link
# it: there is no include path common to all. A room links only the rooms
# below it, so a header from a higher room is not found. Includes stay
# rooted at the source folder ("shell/Logger.h"): each library gets a folder
# of its own in the build tree, build/include/<library>, holding a link to
# each header it offers, under the header's own path.

# vorna_headers(target header...): the target offers these headers of the
# current source folder. A library offers them to those that link it; a
# program or an interface library as its kind allows.
function(vorna_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # Made anew at each configure, so that a header taken off the list is
  # gone from the folder too.
  file(REMOVE_RECURSE ${root})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(header IN LISTS ARGN)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${target}: no header ${folder}/${header}")
    endif()
    set(link ${root}/${folder}/${header})
    get_filename_component(linkFolder ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${linkFolder})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endforeach()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(kind STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
