#pragma once

namespace app {
// Program entry: builds the application object and runs its event loop.
int run(int argc, char **argv);
}
