// Entry of the GUI tests: one application object, the editor's own, on the offscreen platform
// for all of them.
#include <gtest/gtest.h>

#include "gui/app/VornletApplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    vornlet::VornletApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
