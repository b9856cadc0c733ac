# qx_add_plugin(<name> SOURCES <files...> [EDITOR] [NO_ENGINE])
#
# A plug-in is a shared module named after its deliverable. It links the
# mission kit (or, with NO_ENGINE, only the frame) with its mission source,
# resolves the host's scripting functions from the host library, and exports
# GetMisnAPI and nothing else.
set(QX_PLUGIN_EXPORTS "${CMAKE_CURRENT_LIST_DIR}/plugin-exports.map")

# The libraries a plug-in's code is built against, with the host's
# functions: the mission kit, which brings the frame, the rules engine and
# the shared base beneath it; or, for a plug-in that runs no engine, the
# frame and what lies beneath it (the module keeps only what it calls).
function(qx_link_plugin_libraries target no_engine)
  if(no_engine)
    target_link_libraries(${target} PRIVATE qx_frame qxhost)
  else()
    target_link_libraries(${target} PRIVATE qx_kit qxhost)
  endif()
endfunction()

function(qx_add_plugin name)
  cmake_parse_arguments(PLUGIN "EDITOR;NO_ENGINE" "" "SOURCES" ${ARGN})
  # The game and editor builds of a mission differ only in the tiny object of
  # their build kind: the mission's own sources are compiled once, into an
  # object library the first module of those sources names, and linked into
  # each module built from them. Include directories set on that first
  # module reach the shared compile.
  string(MD5 sources_key "${PLUGIN_SOURCES};${PLUGIN_NO_ENGINE}")
  set(objects qx_mission_objects_${sources_key})
  if(NOT TARGET ${objects})
    add_library(${objects} OBJECT ${PLUGIN_SOURCES})
    set_target_properties(${objects} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${objects} PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    qx_link_plugin_libraries(${objects} ${PLUGIN_NO_ENGINE})
  endif()
  add_library(${name} MODULE $<TARGET_OBJECTS:${objects}>)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/plugins")
  if(PLUGIN_EDITOR)
    target_link_libraries(${name} PRIVATE qx_editor_build)
  else()
    target_link_libraries(${name} PRIVATE qx_game_build)
  endif()
  qx_link_plugin_libraries(${name} ${PLUGIN_NO_ENGINE})
  target_link_options(${name} PRIVATE
    "LINKER:--version-script=${QX_PLUGIN_EXPORTS}"
    "LINKER:--undefined=GetMisnAPI"
    "LINKER:--gc-sections")
  # Under clang's fuzzing instrumentation the sanitizer runtimes live in the
  # fuzz target that loads the module, so the module leaves them undefined.
  if(NOT QX_FUZZ)
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
  set_property(GLOBAL APPEND PROPERTY QX_PLUGINS ${name})
endfunction()

# The shared code is compiled once, position-independent, with hidden
# visibility and a section per function so that each module keeps only what
# its mission uses.
function(qx_static_settings target)
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# qx_add_mission(<Mission> SOURCE <file> BUILDS [GAME] [EDITOR]
#                [DELIVERABLE <name>] [MAP <folder>] [NO_ENGINE])
#
# A mission and the builds it ships in: the game build is the module
# <name> (the mission's own name unless DELIVERABLE gives another), the
# editor build <name>Editor. Its sample map is data/<folder> (by default
# the mission's name in lower case). Each build joins the build's list of
# missions (qx_write_mission_list).
function(qx_add_mission mission)
  cmake_parse_arguments(M "NO_ENGINE" "SOURCE;DELIVERABLE;MAP" "BUILDS" ${ARGN})
  if(NOT M_SOURCE OR NOT M_BUILDS)
    message(FATAL_ERROR "qx_add_mission(${mission}) needs a SOURCE and its BUILDS (GAME, EDITOR or both)")
  endif()
  set(deliverable ${mission})
  if(M_DELIVERABLE)
    set(deliverable ${M_DELIVERABLE})
  endif()
  string(TOLOWER ${mission} map)
  if(M_MAP)
    set(map ${M_MAP})
  endif()
  set(no_engine)
  if(M_NO_ENGINE)
    set(no_engine NO_ENGINE)
  endif()
  foreach(build ${M_BUILDS})
    if(build STREQUAL "GAME")
      qx_add_plugin(${deliverable} SOURCES ${M_SOURCE} ${no_engine})
      _qx_list_mission(${mission} ${deliverable} game ${map} mission)
    elseif(build STREQUAL "EDITOR")
      qx_add_plugin(${deliverable}Editor SOURCES ${M_SOURCE} EDITOR ${no_engine})
      _qx_list_mission(${mission} ${deliverable}Editor editor ${map} mission)
    else()
      message(FATAL_ERROR "qx_add_mission(${mission}): BUILDS takes GAME and EDITOR, not ${build}")
    endif()
  endforeach()
endfunction()

# qx_add_network_plugin(<name> SOURCES <files...> MAPS <folder>...): a
# network game's module (game build only) and the sample maps it is played on.
function(qx_add_network_plugin name)
  cmake_parse_arguments(N "" "" "SOURCES;MAPS" ${ARGN})
  qx_add_plugin(${name} SOURCES ${N_SOURCES})
  foreach(map ${N_MAPS})
    _qx_list_mission(${name} ${name} game ${map} network)
  endforeach()
endfunction()

# One line of the list of missions; single-player modules are also named in
# QX_MISSION_MODULES, each with its map in QX_MISSION_MAP_<module>, for the
# fuzz targets' seeds.
function(_qx_list_mission mission deliverable build map kind)
  set_property(GLOBAL APPEND PROPERTY QX_MISSION_LINES
               "${mission} ${deliverable} ${build} ${map} ${kind} $<TARGET_FILE:${deliverable}>")
  if(kind STREQUAL "mission")
    set_property(GLOBAL APPEND PROPERTY QX_MISSION_MODULES ${deliverable})
    set_property(GLOBAL PROPERTY QX_MISSION_MAP_${deliverable} ${map})
  endif()
endfunction()

# qx_write_mission_list(<file>): the build's list of missions, one line per
# build of a mission and map,
#   <mission> <deliverable> <game|editor> <map folder> <mission|network> <module file>
# in the order the missions were added; tools/MissionList.h reads it.
function(qx_write_mission_list file)
  get_property(lines GLOBAL PROPERTY QX_MISSION_LINES)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${file} CONTENT "${text}\n")
endfunction()
