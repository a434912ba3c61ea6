#include <QApplication>
#include "device/ParameterImage.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initParameterImage();
    return 0;
}
