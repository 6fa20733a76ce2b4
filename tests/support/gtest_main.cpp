#include <QApplication>
#include <gtest/gtest.h>

// GoogleTest tests get a QApplication (offscreen) so they can use any layer.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
