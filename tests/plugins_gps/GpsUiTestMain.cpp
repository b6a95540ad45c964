#include <gtest/gtest.h>

#include <QApplication>

// The GPS windows' tests need a QApplication on the offscreen platform; no window is ever run
// modally, the tests feed the windows and read them.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
