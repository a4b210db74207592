// Menu objects: a Menu widget drawn with the game's font, window style and
// menu arrows.
#include "graphics/Menu.h"
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/ObjectMakers.h"

#include <memory>
#include <optional>

namespace talvex::script {

namespace {

const ResourceType MenuClass = ResourceClass<graphics::Menu>("menu");

// The binding has converted the text already; a foreign `this` makes the call do nothing.
void MenuAddItem(NativeCall& call, const std::u32string& text) {
    if (graphics::Menu* menu = ThisResource<graphics::Menu>(call, &MenuClass))
        menu->AddItem(text);
}

// Undefined when `this` is no menu.
std::optional<int> Execute(NativeCall& call, int x, int y, int width, int height, int step,
                           bool vertical) {
    graphics::Menu* menu = ThisResource<graphics::Menu>(call, &MenuClass);
    // Leaving before call.Return keeps the outcome undecided, so the binding falls back to a
    // method's usual true.
    if (!menu)
        return std::nullopt;
    graphics::MenuResources resources = Services().GetMenuResources();
    // The stop flag is read only after the menu has run, so a stop that comes up meanwhile still
    // ends the script.
    int chosen = vertical ? menu->ExecuteVertical(resources, x, y, width, height, step)
                          : menu->ExecuteHorizontal(resources, x, y, width, height, step);
    // True, as methods return, but while the game ends every script.
    call.Return(!ScriptsStopping());
    // The binding stores this number first and looks at the decided outcome afterwards.
    return chosen;
}

// The five ints after the NativeCall& make the binding require five arguments; the direction is
// fixed here and not open to scripts.
std::optional<int> MenuExecuteVertical(NativeCall& call, int x, int y, int width, int height,
                                       int step) {
    return Execute(call, x, y, width, height, step, true);
}

std::optional<int> MenuExecuteHorizontal(NativeCall& call, int x, int y, int width, int height,
                                         int step) {
    return Execute(call, x, y, width, height, step, false);
}

// Frame::Draws would not compile for the two execute methods, because the binding demands that
// drawing natives return nothing.
const NativeSpec MenuMethods[] = {
    TALVEX_METHOD("addItem", "tvMenuAddItem", MenuAddItem, Frame::Any),
    TALVEX_METHOD("executeVertical", "tvMenuExecuteVertical", MenuExecuteVertical, Frame::Any),
    TALVEX_METHOD("executeHorizontal", "tvMenuExecuteHorizontal", MenuExecuteHorizontal,
                  Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

// The new object owns the menu; a null result means out of memory.
ScriptObject NewMenuObject(NativeCall& call) {
    return NewResourceObject(call, &MenuClass, std::make_unique<graphics::Menu>(), MenuMethods);
}

} // namespace talvex::script
