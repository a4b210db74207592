#pragma once
// The global natives that make file, menu and spriteset objects; each lives
// with its object's class and methods in its own source.
#include <string>

class JSObject;

namespace talvex::script {

class NativeCall;

JSObject* OpenFileObject(NativeCall& call, const std::string& name);      // FileObjects.cpp
JSObject* NewMenuObject(NativeCall& call);                                // MenuObjects.cpp
JSObject* LoadSpritesetObject(NativeCall& call, const std::string& name); // SpritesetObjects.cpp

} // namespace talvex::script
