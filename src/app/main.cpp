#include "app/tapplication.h"
#include "app/unit1.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    TForm1 window;
    Form1 = &window;
    window.show();
    const int status = TApplication::exec();
    Form1 = nullptr;
    return status;
}
