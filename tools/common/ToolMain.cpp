// The one main of every tool: the tool's own Run does the work.
#include "tools/common/ToolMain.h"

int main(int argc, char** argv) {
    return talvex::tools::Run(argc, argv);
}
