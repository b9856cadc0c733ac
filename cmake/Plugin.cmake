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

# qx_write_mission_list(<file>): the single-player mission modules of the
# build with their sample maps, one "<name> <module file> <map folder>" line
# each, for the tools and fuzz targets that play every mission. A module
# <Name> or <Name>Editor plays data/<name> (lower case; a training mission
# "TrainingNN" plays tranNN, the sandbox "Sandbox01" playground01), so a
# mission joins by being built with its map.
# The deathmatch, which has no map of its name, is left out.
function(qx_write_mission_list file)
  get_property(plugins GLOBAL PROPERTY QX_PLUGINS)
  set(lines "")
  set(names "")
  foreach(plugin ${plugins})
    string(REGEX REPLACE "Editor$" "" base ${plugin})
    string(TOLOWER ${base} map)
    string(REGEX REPLACE "^training" "tran" map ${map})
    string(REGEX REPLACE "^sandbox01$" "playground01" map ${map})
    if(EXISTS ${CMAKE_SOURCE_DIR}/data/${map}/map.txt)
      string(APPEND lines "${plugin} $<TARGET_FILE:${plugin}> ${map}\n")
      list(APPEND names ${plugin})
      set_property(GLOBAL PROPERTY QX_MISSION_MAP_${plugin} ${map})
    endif()
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${lines}")
  set_property(GLOBAL PROPERTY QX_MISSION_MODULES ${names})
endfunction()
