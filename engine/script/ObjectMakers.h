#pragma once
// The global natives that make file, menu and spriteset objects; each lives
// with its object's class and methods in its own source.
#include "script/NativeSupport.h"

#include <string>

namespace talvex::script {

ScriptObject OpenFileObject(NativeCall& call, const std::string& name);      // FileObject.cpp
ScriptObject NewMenuObject(NativeCall& call);                                // MenuObject.cpp
ScriptObject LoadSpritesetObject(NativeCall& call, const std::string& name); // SpritesetObject.cpp

} // namespace talvex::script
