#include "app/widgets/run_here.h"

int main(int argc, char** argv) { return app::RunOnThisMachine(argc, argv); }
