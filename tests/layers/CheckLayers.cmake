cmake_minimum_required(VERSION 3.20)
# Fails when a file under engine/ includes a header of a subsystem that its
# own subsystem may not use. Run as
#   cmake -DENGINE_DIR=<engine folder> -P CheckLayers.cmake
# Each subsystem may use the ones listed for it (all of them lower in the
# stack), plus common/ and the video driver interface, except the headers
# listed as NOT_FOR it. Any other quoted include of a folder below engine/ is
# an upward or sideways one.

set(LAYERS platform input audio graphics map script shell startup)
set(MAY_USE_platform "")
set(MAY_USE_input platform)
set(MAY_USE_audio platform)
set(MAY_USE_graphics platform input)
set(MAY_USE_map platform input audio graphics)
set(MAY_USE_script platform input audio graphics map)
set(MAY_USE_shell platform input audio graphics map script)
set(MAY_USE_startup platform input audio graphics map script shell)
# The map engine makes, draws and destroys driver images only through its
# host, never through the driver's calls.
set(NOT_FOR_map graphics/VideoDriver.h)

# Includes that still point the wrong way, as "file -> header". Each entry
# is work in progress; remove it together with the include.
set(PENDING
)
if(DEFINED PENDING_OVERRIDE)
    set(PENDING ${PENDING_OVERRIDE})
endif()

if(NOT ENGINE_DIR OR NOT IS_DIRECTORY "${ENGINE_DIR}")
    message(FATAL_ERROR "ENGINE_DIR must name the engine source folder")
endif()

set(violations "")
set(used_pending "")
foreach(layer ${LAYERS})
    file(GLOB_RECURSE files RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/${layer}/*.h"
         "${ENGINE_DIR}/${layer}/*.cpp")
    foreach(file ${files})
        file(STRINGS "${ENGINE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            string(REGEX MATCH "^[^/]*" folder "${header}")
            if(folder STREQUAL layer OR NOT folder IN_LIST LAYERS)
                continue()
            endif()
            if(folder IN_LIST MAY_USE_${layer} AND NOT header IN_LIST NOT_FOR_${layer})
                continue()
            endif()
            set(entry "${file} -> ${header}")
            if(entry IN_LIST PENDING)
                list(APPEND used_pending "${entry}")
                continue()
            endif()
            list(APPEND violations "${entry}")
        endforeach()
    endforeach()
endforeach()

# An allow-list entry whose include is gone must go too, so the list only shrinks.
set(stale "")
foreach(entry ${PENDING})
    if(NOT entry IN_LIST used_pending)
        list(APPEND stale "${entry}")
    endif()
endforeach()

if(violations OR stale)
    foreach(entry ${violations})
        message("include against the layers: ${entry}")
    endforeach()
    foreach(entry ${stale})
        message("allowed include no longer present, remove it from the list: ${entry}")
    endforeach()
    message(FATAL_ERROR "the engine's includes do not follow the layers")
endif()
message("the engine's includes follow the layers")
