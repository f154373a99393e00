#include "editor/startup.h"

int main(int argc, char** argv) { return editor::RunVs6(argc, argv); }
