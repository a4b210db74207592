cmake_minimum_required(VERSION 3.20)
# Fails when a file under engine/ includes a header of a subsystem that its
# own subsystem may not use, or declares a name outside its subsystem's
# namespace. Run as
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

# Every name a subsystem declares is in its namespace, talvex::<folder>
# (start-up also holds the settings library's talvex::settings, graphics the
# engine's calls into the driver, talvex::video). A file may also open
# another talvex namespace for forward declarations only, and keep
# anonymous namespaces, main, and forward declarations of SDL, SDL_mixer and
# SpiderMonkey types at file scope. An anonymous namespace may sit in any
# talvex namespace: what it holds is the file's own. The check reads lines
# as clang-format leaves them: namespaces open at the start of a line and
# close with "} // namespace".
set(EXTRA_NAMESPACES_startup talvex::settings)
set(EXTRA_NAMESPACES_graphics talvex::video)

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

# Appends to `misplaced` each line of `file` (in `layer`) that declares a
# name outside the layer's namespace.
function(check_namespaces layer file)
    file(READ "${ENGINE_DIR}/${file}" content)
    # Semicolons and brackets would split or join the lines of a CMake list.
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "[" "<open>" content "${content}")
    string(REPLACE "]" "<close>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(own talvex::${layer} ${EXTRA_NAMESPACES_${layer}})
    set(stack "")
    set(found "")
    foreach(line IN LISTS lines)
        list(LENGTH stack depth)
        if(line MATCHES "^namespace ([A-Za-z0-9_:]*) ?{")
            set(name "${CMAKE_MATCH_1}")
            if(depth GREATER 0)
                list(GET stack -1 outer)
                if(name STREQUAL "")
                    # What an anonymous namespace holds is the file's own.
                    list(APPEND stack "own")
                else()
                    if(outer STREQUAL "foreign")
                        list(APPEND found "${file}: ${line}")
                    endif()
                    list(APPEND stack "${outer}")
                endif()
            elseif(name STREQUAL "" OR name IN_LIST own)
                list(APPEND stack "own")
            elseif(name MATCHES "^talvex(::|$)")
                list(APPEND stack "foreign")
            else()
                list(APPEND found "${file}: ${line}")
                list(APPEND stack "foreign")
            endif()
        elseif(line MATCHES "^} // namespace")
            if(depth GREATER 0)
                list(POP_BACK stack)
            endif()
        elseif(line MATCHES "^[A-Za-z_]")
            if(depth GREATER 0)
                list(GET stack -1 kind)
                if(kind STREQUAL "foreign" AND NOT line MATCHES "^(class|struct|union) [A-Za-z0-9_]+<semicolon>")
                    list(APPEND found "${file}: ${line}")
                endif()
            elseif(NOT line MATCHES "^(int main\\(|extern \"C\"|extern char\\*\\* environ<semicolon>)"
                   AND NOT line MATCHES "^(class|struct|union) (SDL_|Mix_|JS)[A-Za-z0-9_]*<semicolon>")
                list(APPEND found "${file}: ${line}")
            endif()
        endif()
    endforeach()
    set(misplaced ${misplaced} ${found} PARENT_SCOPE)
endfunction()

set(violations "")
set(used_pending "")
set(misplaced "")
foreach(layer ${LAYERS})
    file(GLOB_RECURSE files RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/${layer}/*.h"
         "${ENGINE_DIR}/${layer}/*.cpp")
    foreach(file ${files})
        check_namespaces(${layer} ${file})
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

if(violations OR stale OR misplaced)
    foreach(entry ${violations})
        message("include against the layers: ${entry}")
    endforeach()
    foreach(entry ${stale})
        message("allowed include no longer present, remove it from the list: ${entry}")
    endforeach()
    foreach(entry ${misplaced})
        string(REPLACE "<semicolon>" ";" entry "${entry}")
        string(REPLACE "<open>" "[" entry "${entry}")
        string(REPLACE "<close>" "]" entry "${entry}")
        message("outside the subsystem's namespace: ${entry}")
    endforeach()
    message(FATAL_ERROR "the engine's includes or namespaces do not follow the layers")
endif()
message("the engine's includes and namespaces follow the layers")
