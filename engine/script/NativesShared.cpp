// What the game script and the map scripts share: CallGameFunction, which
// calls a function of the game script with arguments from any script and
// gives its result back, and the object `Shared`, one for the whole game,
// which every script environment sees.
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"

#include <stdexcept>

namespace talvex::script {

namespace {

// CallGameFunction(name, arguments...): the function runs in the game
// script's environment (its natives act for the game script); arguments,
// the result and an exception it throws pass between the environments.
void CallGameFunction(NativeCall& call, const std::string& name) {
    ScriptHost* game = Services().GameScript();
    switch (game ? CallHostFunction(call, *game, name, 1) : HostCall::NoEnvironment) {
    case HostCall::NoEnvironment:
        throw std::runtime_error("there is no game script");
    case HostCall::NoFunction:
        throw std::runtime_error("the game script has no function '" + name + "'");
    case HostCall::Failed:
        return call.Fail();
    case HostCall::Done:
        return;
    }
}

const NativeSpec SharedNatives[] = {
    TALVEX_NATIVE("CallGameFunction", CallGameFunction, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

// `Shared` is an ordinary global: a script that declares its own keeps it.
bool DefineSharedNatives(NativeScope& scope) {
    return DefineNatives(scope, SharedNatives) && DefineSharedObject(scope, "Shared");
}

} // namespace talvex::script
